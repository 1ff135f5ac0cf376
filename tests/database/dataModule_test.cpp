/*
 * Exercises TF_DataModule against stores built by TestStore. It covers reading single values as
 * text, editing rows through the module's one QuerySelect, writing while iterating, quoting,
 * nested transactions, reconnecting, and sorting store failures into a StoreErrorKind. Each test
 * builds its own TestStore, so the tables it creates (t_v, t_a, t_e) exist only there. QuerySelect
 * is opened with openSelect and closed before it is opened again. The failure table provokes each
 * error on real files and compares the kind carried by the thrown DbError; it skips cases this
 * machine cannot set up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "database/dbError.h"
#include "database/errorHandler.h"
#include "database/sqlText.h"
#include "support/testStore.h"

namespace pos::test {
namespace {

class DataModuleTest : public ::testing::Test {
  protected:
    // t_v has one column per kind of value (text, real, integer, boolean), so the text form that
    // getSqlValue gives can be checked for each type.
    void SetUp() override {
        store.db.execSql(
            "create table t_v (id integer primary key, txt text, amount real, qty integer, flag "
            "boolean)");
    }
    // store is declared before db, and members are built in declaration order, so the reference
    // below binds to a store that already exists.
    TestStore store{false};
    TF_DataModule& db = store.db;
};

// getSqlValue always answers with text. Reals lose trailing zeros (10, not 10.0), and booleans
// read as True and False. Null and a missing row both give the empty string. Results are cut to 15
// significant digits: 1.0/3 gives fifteen 3s, and 0.1+0.2 gives 0.3. Negative zero reads as "0".
TEST_F(DataModuleTest, ValuesReadInTheTerminalsTextForm) {
    db.execSql("insert into t_v (txt, amount, qty, flag) values ('', 10, 0, 1)");
    db.execSql("insert into t_v (txt, amount, qty, flag) values (null, 12.5, -3, 0)");
    struct Case {
        const char* sql;
        const char* text;
    } cases[] = {
        {"select amount from t_v where id=1", "10"},
        {"select amount from t_v where id=2", "12.5"},
        {"select 0.1+0.2", "0.3"},
        {"select qty from t_v where id=1", "0"},
        {"select qty from t_v where id=2", "-3"},
        {"select flag from t_v where id=1", "True"},
        {"select flag from t_v where id=2", "False"},
        {"select txt from t_v where id=1", ""},   // empty text
        {"select txt from t_v where id=2", ""},   // null
        {"select txt from t_v where id=99", ""},  // no row
        {"select 1.0/3", "0.333333333333333"},
        {"select -0.0", "0"},
    };
    // Streaming the statement after the check makes a failing case name the SQL that produced it.
    for (const Case& c : cases) EXPECT_EQ(c.text, db.getSqlValue(c.sql)) << c.sql;
}

TEST_F(DataModuleTest, QueryAppendsEditsAndLocatesRows) {
    Query& q = db.QuerySelect;
    // "where 1>2" opens a result with no rows but known columns, so append can add a row to it.
    db.openSelect("select * from t_v where 1>2");
    EXPECT_TRUE(q.isEmpty());
    q.append();
    // The apostrophe would end a pasted literal. Reading it back unchanged shows that setField
    // binds the value.
    q.setField("txt", Value::text("O'Neil"));  // stored as given: bound, not pasted
    q.setField("amount", Value::real(2.5));
    q.post();
    // The id is generated by the store on post and read back from the query.
    long long id = q.fieldInt("id");
    EXPECT_GT(id, 0);
    q.close();
    EXPECT_EQ("O'Neil", db.getSqlValue("select txt from t_v where id=" + std::to_string(id)));

    db.openSelect("select a.*, a.amount*2 as twice from t_v a order by a.id");
    // locate finds the row by its id in a result that also has a computed column. The alias twice
    // is found as TWICE, and 2.5*2 reads as "5".
    ASSERT_TRUE(q.locate(id));
    EXPECT_EQ("5", q.fieldText("TWICE"));  // names are case-insensitive
    q.edit();
    q.setField("qty", Value::integer(7));
    q.post();
    q.close();
    EXPECT_EQ("7", db.getSqlValue("select qty from t_v where id=" + std::to_string(id)));

    db.openSelect("select * from t_v");
    // An unknown column name throws DbError both when reading and when setting. cancel then drops
    // the appended row, so nothing is written.
    EXPECT_THROW(q.fieldText("no_such_column"), DbError);
    q.append();
    EXPECT_THROW(q.setField("no_such_column", Value::integer(1)), DbError);
    q.cancel();
    q.close();
}

// The three rows hold qty 0, 1 and 2. Each visit adds 10 to one of them (10+11+12 = 33), and
// qty<99 leaves out the rows inserted inside the loop. seen == 3 shows those inserted rows were
// never visited.
TEST_F(DataModuleTest, SnapshotsLetCallersRunStatementsWhileIterating) {
    for (int i = 0; i < 3; ++i)
        db.execSql("insert into t_v (qty) values (" + std::to_string(i) + ")");
    Query& q = db.QuerySelect;
    db.openSelect("select id, qty from t_v order by id");
    int seen = 0;
    for (q.first(); !q.eof(); q.next()) {
        db.execSql("update t_v set qty=qty+10 where id=" + q.fieldText("id"));
        db.execSql("insert into t_v (qty) values (99)");  // not seen by the open snapshot
        ++seen;
    }
    q.close();
    EXPECT_EQ(3, seen);
    EXPECT_EQ("33", db.getSqlValue("select sum(qty) from t_v where qty<99"));
}

// sqlQuote keeps the hostile text a single literal: the where clause matches one row, not all of
// them, and the text is stored as given. sqlNumber writes very small numbers in exponent form
// (1e-09) and keeps all digits of 1234567.25.
TEST_F(DataModuleTest, PastedTextCannotChangeAStatement) {
    const std::string hostile = "x' or '1'='1";
    db.execSql("insert into t_v (txt) values (" + sqlQuote(hostile) + ")");
    db.execSql("insert into t_v (txt) values ('other')");
    EXPECT_EQ("1", db.getSqlValue("select count(*) from t_v where txt=" + sqlQuote(hostile)));
    EXPECT_EQ(hostile, db.getSqlValue("select txt from t_v where id=1"));
    EXPECT_EQ("1e-09", sqlNumber(0.000000001));
    EXPECT_EQ("1234567.25", sqlNumber(1234567.25));
}

// The second insert throws, so tx is destroyed without commit and the first insert is rolled back,
// leaving count 0.
TEST_F(DataModuleTest, TransactionLeavesNothingHalfWritten) {
    try {
        TF_DataModule::Transaction tx(db);
        db.execSql("insert into t_v (qty) values (1)");
        db.execSql("insert into no_such_table (x) values (1)");
        tx.commit();
    } catch (const DbError&) {
    }
    EXPECT_EQ("0", db.getSqlValue("select count(*) from t_v"));

    {
        // The inner transaction commits into the outer one, and only the outer commit writes: 2 +
        // 3 gives the sum 5.
        TF_DataModule::Transaction outer(db);
        {
            TF_DataModule::Transaction inner(db);  // joins the outer one
            db.execSql("insert into t_v (qty) values (2)");
            inner.commit();
        }
        db.execSql("insert into t_v (qty) values (3)");
        outer.commit();
    }
    EXPECT_EQ("5", db.getSqlValue("select sum(qty) from t_v"));

    // An inner scope left by an error spoils the whole posting.
    try {
        // The inner transaction is destroyed uncommitted while the exception unwinds, which spoils
        // the outer one. outer.commit must then throw, and the 100 is rolled back, so the sum
        // stays 5.
        TF_DataModule::Transaction outer(db);
        db.execSql("insert into t_v (qty) values (100)");
        try {
            TF_DataModule::Transaction inner(db);
            throw DbError("inner failure");
        } catch (const DbError&) {
        }
        outer.commit();
        ADD_FAILURE() << "commit of a spoiled posting must fail";
    } catch (const DbError&) {
    }
    EXPECT_EQ("5", db.getSqlValue("select sum(qty) from t_v"));
}

TEST_F(DataModuleTest, ConnectReopensAndRejectsWhatIsNoStore) {
    db.execSql("insert into t_v (qty) values (4)");
    // other works in the same folder as the fixture's store and opens that store by its file name,
    // so it reads the row inserted through db.
    std::filesystem::path dir = std::filesystem::path(store.path()).parent_path();
    TF_DataModule other(store.clock, dir.string());
    other.connectDatabase(kStoreFileName);
    other.connectDatabase(kStoreFileName);  // already connected: closes and reopens
    EXPECT_EQ("4", other.getSqlValue("select qty from t_v"));

    // The file holds plain text only, so it exists and is not empty, unlike the missing-file case
    // below. The error must name the file.
    std::ofstream(dir / "junk.db")
        << "this is not a store file, just some text that is long enough" << std::string(200, 'x');
    try {
        other.connectDatabase("junk.db");
        ADD_FAILURE() << "a text file opened as a store";
    } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find("junk.db"), std::string::npos) << e.what();
    }
    try {
        other.connectDatabase(kStoreFileName + std::string(".missing"));
        ADD_FAILURE() << "a missing store opened";
    } catch (const DbError& e) {
        // A missing store ends the program.
        EXPECT_TRUE(reactToError(e).endProgram) << e.what();
    }
}

// A second module opens the same file while the first holds an uncommitted transaction. With the
// write-ahead journal, the second reads the old c_tele until the commit, then reads "1".
TEST(StoreFile, TwoTerminalsShareOneStore) {
    TestStore store;
    TF_DataModule second(store.clock, "");
    second.openPath(store.path());
    EXPECT_EQ("wal", store.value("pragma journal_mode"));
    TF_DataModule::Transaction tx(store.db);
    store.db.execSql("update jxc_company set c_tele='1'");
    // The second terminal still reads the last committed state while the first posts.
    EXPECT_NE("1", second.getSqlValue("select c_tele from jxc_company"));
    tx.commit();
    EXPECT_EQ("1", second.getSqlValue("select c_tele from jxc_company"));
}

}  // namespace
}  // namespace pos::test

namespace pos::test {
namespace {

// The column is added after a select * has been opened and closed. Reopening shows the new column
// with its default of 1 as "True", so the column list is not kept from the first open.
TEST(StoreFile, SelectStarFollowsAColumnAddedWhileRunning) {
    TestStore store(false);
    store.db.execSql("create table t_a (id integer primary key, x text)");
    store.db.execSql("insert into t_a (x) values ('a')");
    store.db.openSelect("select * from t_a");
    store.db.QuerySelect.close();
    store.db.execSql("alter table t_a add column ok boolean default 1");
    store.db.openSelect("select * from t_a");
    EXPECT_EQ("True", store.db.QuerySelect.fieldText("ok"));
    store.db.QuerySelect.close();
}

}  // namespace
}  // namespace pos::test

#include <clocale>

namespace pos::test {
namespace {

// The windows' toolkit sets the process locale from the environment; numbers
// in statements and read back must not follow it.
TEST(StoreFile, NumbersIgnoreTheProcessLocale) {
    // The test switches to a locale whose decimal point is a comma and skips when the machine
    // lacks one. SQL results, sqlNumber and parseNumber must still use a dot. The locale is set
    // back to "C" at the end.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma on this machine";
    ASSERT_EQ(',', *std::localeconv()->decimal_point);
    TestStore store(false);
    EXPECT_EQ("12.5", store.value("select 12.5"));
    EXPECT_EQ("3.75", store.value("select 1.25*3"));
    EXPECT_EQ("1234567.25", sqlNumber(1234567.25));
    double d = 0;
    EXPECT_TRUE(parseNumber("2.5", d));
    EXPECT_EQ(2.5, d);
    std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace pos::test

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <functional>
#include <iostream>

#include "database/sqliteBackend.h"
#include "database/storeFiles.h"

namespace pos::test {
namespace {

// Takes the right to write away from a file or folder for as long as it lives.
// The tests run as root, whom permissions do not stop: the immutable flag
// does, where the file system and the process's capabilities allow it; else
// the permissions are taken away, which stops anyone else.
class Unwritable {
  public:
    // The constructor tries the immutable flag first. If that fails, it removes the write bits for
    // owner, group and others instead.
    explicit Unwritable(std::filesystem::path path) : path_(std::move(path)) {
        immutable_ = setImmutable(true);
        if (!immutable_)
            std::filesystem::permissions(path_,
                                         std::filesystem::perms::owner_write |
                                             std::filesystem::perms::group_write |
                                             std::filesystem::perms::others_write,
                                         std::filesystem::perm_options::remove);
    }
    // The destructor clears the flag only if it was set, then adds owner write back. It uses the
    // error_code overload, so a failure there does not throw from the destructor.
    ~Unwritable() {
        if (immutable_) setImmutable(false);
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ec);
    }
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;

    // True when this process is refused write access, that is, when the chosen method took effect.
    bool holds() const { return ::access(path_.c_str(), W_OK) != 0; }

  private:
    // Reads the inode flags, sets or clears FS_IMMUTABLE_FL, and writes them back. It returns
    // false if the open or either ioctl fails. The descriptor is closed either way.
    bool setImmutable(bool on) {
        int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    std::filesystem::path path_;
    // Records which method the constructor used, so the destructor clears the flag only when it
    // set it.
    bool immutable_ = false;
};

// Every way the store fails, provoked on real files, and the kind it is given.
TEST(StoreFile, FailuresAreClassifiedByWhatWentWrong) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        StoreErrorKind kind;
        // Provokes the failure in a fresh schema-only store; `skip` is set when
        // this machine cannot set the scene.
        std::function<void(TestStore&, const fs::path& dir, std::string& skip)> provoke;
    };
    // Opens the path in a throwaway module. Any DbError reaches the loop below.
    auto openAt = [](TestStore& s, const fs::path& path) {
        TF_DataModule other(s.clock, "");
        other.openPath(path.string());
    };
    // Overwrites bytes in place at the given offset without truncating the file.
    auto corrupt = [](const fs::path& path, std::streamoff at, const std::string& bytes) {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(at);
        f << bytes;
    };
    const Case cases[] = {
        {"missing file", StoreErrorKind::Missing,
         [&](TestStore& s, const fs::path& dir, std::string&) { openAt(s, dir / "nothing.db"); }},
        {"empty file", StoreErrorKind::NotAStore,
         [&](TestStore& s, const fs::path& dir, std::string&) {
             std::ofstream(dir / "empty.db");
             openAt(s, dir / "empty.db");
         }},
        {"text file", StoreErrorKind::NotAStore,
         [&](TestStore& s, const fs::path& dir, std::string&) {
             std::ofstream(dir / "text.db") << "not a store, only text" << std::string(500, 'x');
             openAt(s, dir / "text.db");
         }},
        {"damaged store", StoreErrorKind::NotAStore,
         [&](TestStore& s, const fs::path& dir, std::string&) {
             createEmptyStore((dir / "damaged.db").string());
             corrupt(dir / "damaged.db", 100, std::string(200, '\xff'));
             openAt(s, dir / "damaged.db");
         }},
        {"store file not writable", StoreErrorKind::ReadOnly,
         [&](TestStore& s, const fs::path& dir, std::string& skip) {
             createEmptyStore((dir / "locked.db").string());
             // The lock lives until the lambda returns, so openAt runs while writing is refused.
             // When holds() is false the open still runs, but the loop ignores its outcome.
             Unwritable lock(dir / "locked.db");
             if (!lock.holds()) skip = "cannot take the right to write away here";
             openAt(s, dir / "locked.db");
         }},
        {"folder not writable", StoreErrorKind::ReadOnly,
         [&](TestStore& s, const fs::path& dir, std::string& skip) {
             fs::create_directory(dir / "locked");
             createEmptyStore((dir / "locked" / "jxc.db").string());
             Unwritable lock(dir / "locked");
             if (!lock.holds()) skip = "cannot take the right to write away here";
             openAt(s, dir / "locked" / "jxc.db");
         }},
        {"write on a read-only connection", StoreErrorKind::ReadOnly,
         [&](TestStore& s, const fs::path&, std::string&) {
             // query_only makes this connection refuse every write, so the insert fails.
             dynamic_cast<SqliteBackend&>(s.db.backend()).runScript("PRAGMA query_only=1");
             s.db.execSql("insert into t_e (txt) values ('a')");
         }},
        {"disk full", StoreErrorKind::DiskFull,
         [&](TestStore& s, const fs::path&, std::string&) {
             // The store may not grow: as good as a full disk.
             dynamic_cast<SqliteBackend&>(s.db.backend()).runScript("PRAGMA max_page_count=1");
             // With max_page_count=1 the file cannot take a 20000-character text, so the insert
             // must fail.
             s.db.execSql("insert into t_e (txt) values (" + sqlQuote(std::string(20000, 'x')) +
                          ")");
         }},
        {"busy past the timeout", StoreErrorKind::Busy,
         [&](TestStore& s, const fs::path&, std::string&) {
             SqliteBackend other(s.clock);
             other.open(s.path());
             other.runScript("PRAGMA busy_timeout=50");
             // posting holds this terminal's transaction, so other.begin is expected to give up
             // after its 50 ms busy timeout.
             TF_DataModule::Transaction posting(s.db);
             other.begin();
         }},
        {"missing table", StoreErrorKind::Statement,
         [&](TestStore& s, const fs::path&, std::string&) {
             s.db.getSqlValue("select x from no_such_table");
         }},
        {"syntax", StoreErrorKind::Statement,
         [&](TestStore& s, const fs::path&, std::string&) { s.db.execSql("delete jxc_goods"); }},
        {"constraint", StoreErrorKind::Statement,
         [&](TestStore& s, const fs::path&, std::string&) {
             s.db.execSql("insert into t_e (id, txt) values (1, 'a')");
             // The second insert repeats primary key 1.
             s.db.execSql("insert into t_e (id, txt) values (1, 'b')");
         }},
    };
    // Each case gets a fresh store with t_e. A case that throws nothing fails, unless it set skip.
    // Kinds are compared as ints, so a mismatch prints both numbers.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestStore store(false);
        store.db.execSql("create table t_e (id integer primary key, txt text)");
        const fs::path dir = fs::path(store.path()).parent_path();
        std::string skip;
        try {
            c.provoke(store, dir, skip);
            if (skip.empty()) ADD_FAILURE() << "nothing failed";
        } catch (const DbError& e) {
            if (skip.empty()) {
                EXPECT_EQ(static_cast<int>(c.kind), static_cast<int>(e.kind())) << e.what();
            }
        }
        if (!skip.empty()) std::cout << "not tested here: " << c.what << ": " << skip << "\n";
    }
    // Opening never made a store of what was not one.
    TestStore store(false);
    // A failed connect must not touch the files: empty.db stays at 0 bytes, and nothing.db is not
    // created.
    const fs::path dir = fs::path(store.path()).parent_path();
    std::ofstream(dir / "empty.db");
    EXPECT_THROW(TF_DataModule(store.clock, dir.string()).connectDatabase("empty.db"), DbError);
    EXPECT_EQ(0u, fs::file_size(dir / "empty.db"));
    EXPECT_THROW(TF_DataModule(store.clock, dir.string()).connectDatabase("nothing.db"), DbError);
    EXPECT_FALSE(fs::exists(dir / "nothing.db"));
}

}  // namespace
}  // namespace pos::test
