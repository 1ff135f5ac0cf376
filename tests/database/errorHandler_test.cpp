/*
 * Checks how store failures reach the cashier. reactToError turns a DbError's kind, not its
 * wording, into the text shown and whether the program ends. handleApplicationError shows that
 * text through a messages object and returns the end flag. ScriptedMessages records each message,
 * so the tests read text, caption and icon back. The last two tests raise real failures from a
 * TestStore and a second SqliteBackend connection.
 */
#include "database/errorHandler.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "database/dbError.h"
#include "database/sqliteBackend.h"
#include "platform/messages.h"
#include "support/testStore.h"

namespace pos {
namespace {

TEST(ErrorHandler, EndsOnlyWhenTheStoreCannotBeUsed) {
    ScriptedMessages messages;
    // A DbError built from a message alone is treated as a rejected statement: it is shown
    // lower-cased under the usual caption with no icon, and it returns false. The NotAStore error
    // returns true.
    EXPECT_FALSE(handleApplicationError(messages, DbError("No Such Column: G_XYZ")));
    EXPECT_TRUE(handleApplicationError(
        messages, DbError(StoreErrorKind::NotAStore, "file is not a database: /opt/pos/data/JXC.DB",
                          "/opt/pos/data/JXC.DB")));
    ASSERT_EQ(2u, messages.shown().size());
    EXPECT_EQ("no such column: g_xyz", messages.shown()[0].text);
    EXPECT_EQ("系统提示", messages.shown()[0].caption);
    EXPECT_EQ(MessageIcon::None, messages.shown()[0].icon);
    EXPECT_EQ("数据库格式不可识别！\r\n\r\n系统将退出！", messages.shown()[1].text);
}

// The kind decides, never the words: a rejected statement naming the store
// file goes on, a missing store is not called an unrecognised format.
TEST(ErrorHandler, EachKindHasItsMessageAndReaction) {
    const std::string file = "/opt/pos/data/jxc.db";
    struct Case {
        StoreErrorKind kind;
        const char* message;
        const char* shown;
        bool ends;
    } cases[] = {
        {StoreErrorKind::Missing, "cannot find the store file /opt/pos/data/jxc.db",
         "找不到数据库文件：/opt/pos/data/jxc.db\r\n\r\n系统将退出！", true},
        {StoreErrorKind::NotAStore, "database disk image is malformed: /opt/pos/data/jxc.db",
         "数据库格式不可识别！\r\n\r\n系统将退出！", true},
        {StoreErrorKind::ReadOnly, "attempt to write a readonly database",
         "数据库文件只读，不能保存数据！\r\n/opt/pos/data/jxc.db\r\n\r\n系统将退出！", true},
        {StoreErrorKind::Io, "disk I/O error",
         "读写数据库文件出错：/opt/pos/data/jxc.db\r\n\r\n系统将退出！", true},
        {StoreErrorKind::DiskFull, "database or disk is full",
         "磁盘空间不足，数据没有保存！\r\n\r\n请清理磁盘后再试。", false},
        {StoreErrorKind::Busy, "database is locked", "数据库正被其他收银台使用，请稍后再试。",
         false},
        {StoreErrorKind::Statement, "no such table: JXC.DB_OLD (see jxc.db)",
         "no such table: jxc.db_old (see jxc.db)", false},
    };
    for (const Case& c : cases) {
        // The file name is passed apart from the message. The Missing, ReadOnly and Io texts show
        // it, while the other kinds keep to their fixed text or the lower-cased message.
        ErrorReaction r = reactToError(DbError(c.kind, c.message, file));
        EXPECT_EQ(c.shown, r.text) << c.message;
        EXPECT_EQ(c.ends, r.endProgram) << c.message;
    }

    // Not the store's: shown lower-cased, the terminal goes on, whatever it names.
    ErrorReaction other = reactToError(std::runtime_error("Cannot Print To /opt/pos/data/jxc.db"));
    EXPECT_EQ("cannot print to /opt/pos/data/jxc.db", other.text);
    EXPECT_FALSE(other.endProgram);
}

// What the cashier reads when the real store fails.
TEST(ErrorHandler, AMissingStoreSaysItIsMissingAndEndsTheProgram) {
    test::TestStore store(false);
    const std::filesystem::path dir = std::filesystem::path(store.path()).parent_path();
    // The module is pointed at a folder that does not exist. The message shows the full path of
    // jxc.db inside it.
    TF_DataModule db(store.clock, (dir / "gone").string());
    try {
        db.connectDatabase(kStoreFileName);
        FAIL() << "a missing store opened";
    } catch (const DbError& e) {
        ScriptedMessages messages;
        EXPECT_TRUE(handleApplicationError(messages, e));
        ASSERT_EQ(1u, messages.shown().size());
        EXPECT_EQ(
            "找不到数据库文件：" + (dir / "gone" / "jxc.db").string() + "\r\n\r\n系统将退出！",
            messages.shown()[0].text);
    }
    // The failed connect did not create the folder.
    EXPECT_FALSE(std::filesystem::exists(dir / "gone"));
}

TEST(ErrorHandler, ABusyStoreOrARejectedStatementLetsTheCashierGoOn) {
    test::TestStore store(false);
    SqliteBackend other(store.clock);
    other.open(store.path());
    other.runScript("PRAGMA busy_timeout=50");

    // The transaction holds the write lock, so other.begin is refused once its 50 ms timeout runs
    // out. That Busy error, and then the rejected statement, both return false. The statement's
    // text is the store's own message, lower-cased.
    TF_DataModule::Transaction posting(store.db);  // this terminal holds the write lock
    store.db.execSql("create table t_b (x integer)");
    ScriptedMessages messages;
    try {
        other.begin();
        FAIL() << "two terminals wrote at once";
    } catch (const DbError& e) {
        EXPECT_FALSE(handleApplicationError(messages, e));
    }
    try {
        store.db.execSql("insert into t_b (no_such_column) values (1)");
        FAIL() << "a statement naming a missing column ran";
    } catch (const DbError& e) {
        EXPECT_FALSE(handleApplicationError(messages, e));
    }
    ASSERT_EQ(2u, messages.shown().size());
    EXPECT_EQ("数据库正被其他收银台使用，请稍后再试。", messages.shown()[0].text);
    EXPECT_EQ("table t_b has no column named no_such_column", messages.shown()[1].text);
}

}  // namespace
}  // namespace pos
