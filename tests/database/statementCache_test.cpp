// Statements remembered by their text and by their shape, and the columns a
// result shares with every other result of its statement.
#include <gtest/gtest.h>

#include <string>

#include "database/dbError.h"
#include "database/sqliteBackend.h"
#include "support/testStore.h"

namespace pos::test {
namespace {

class StatementCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        db.execSql("create table t_c (id integer primary key, code text, qty integer)");
        TF_DataModule::Transaction tx(db);
        for (int i = 0; i < kRows; ++i)
            db.execSql("insert into t_c (code, qty) values ('C" + std::to_string(i) + "', " +
                       std::to_string(i) + ")");
        tx.commit();
    }
    std::string qtyOf(int i) {
        return db.getSqlValue("select qty from t_c where code='C" + std::to_string(i) + "'");
    }

    static constexpr int kRows = static_cast<int>(SqliteBackend::kTextCacheEntries) + 300;
    TestStore store{false};
    TF_DataModule& db = store.db;
};

// More texts of one shape than are remembered, early ones coming back after
// they were let go and recent ones while they are still remembered: each runs
// with its own literals.
TEST_F(StatementCacheTest, EveryTextRunsWithItsOwnLiterals) {
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < kRows; ++i) {
            ASSERT_EQ(std::to_string(i), qtyOf(i)) << "round " << round;
            if (i >= 7) {
                ASSERT_EQ(std::to_string(i - 7), qtyOf(i - 7));
            }
        }
    }
    // A text too long to remember, run twice among remembered ones.
    std::string list = "'C5'";
    while (list.size() <= SqliteBackend::kLongestCachedText) list += ",'none'";
    const std::string longText = "select sum(qty) from t_c where code in (" + list + ")";
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ("5", db.getSqlValue(longText));
        EXPECT_EQ("3", qtyOf(3));
    }
}

// Once more shapes were prepared than the store keeps, the remembered texts
// pointing at them are let go too: an early text runs again, prepared anew.
TEST_F(StatementCacheTest, ATextOutlivesThePreparedShapesItWasRememberedWith) {
    EXPECT_EQ("12", qtyOf(12));
    for (int i = 0; i < 2100; ++i)
        ASSERT_EQ(std::to_string(i), db.getSqlValue("select " + std::to_string(i) + " as n" +
                                                    std::to_string(i) + " from t_c where id=1"));
    EXPECT_EQ("12", qtyOf(12));
}

// The same text on another store reads that store.
TEST_F(StatementCacheTest, ReopeningForgetsTheStatementsOfTheStoreBefore) {
    TestStore other(false);
    other.db.execSql("create table t_c (id integer primary key, qty integer, code text)");
    other.db.execSql("insert into t_c (code, qty) values ('C1', 41)");
    EXPECT_EQ("1", qtyOf(1));
    db.openPath(other.path());
    EXPECT_EQ("41", qtyOf(1));
    db.openSelect("select * from t_c where code='C1'");
    EXPECT_EQ("41", db.QuerySelect.fieldText("qty"));
    EXPECT_EQ(1, db.QuerySelect.columnIndex("qty"));
    db.QuerySelect.close();
}

// A remembered statement whose table changed reads the table as it is now:
// SQLite prepares it again, and its columns are read again.
TEST_F(StatementCacheTest, ColumnsFollowATableChangedUnderARememberedStatement) {
    const std::string sql = "select * from t_c where code='C2'";
    Query& q = db.QuerySelect;
    db.openSelect(sql);
    EXPECT_EQ(2, q.fieldInt("qty"));
    q.close();
    db.execSql("alter table t_c rename column qty to amount");  // as many columns as before
    db.openSelect(sql);
    EXPECT_EQ(2, q.fieldInt("amount"));
    EXPECT_EQ(-1, q.columnIndex("qty"));
    EXPECT_THROW(q.field("qty"), DbError);
    q.close();
}

TEST_F(StatementCacheTest, FieldNamesIgnoreTheCaseOfLatinLettersOnly) {
    Query& q = db.QuerySelect;
    db.openSelect(
        "select a.*, b.id, a.qty*2 as Twice_Qty, a.code as 编码A, a.qty as Äq from t_c a, t_c b "
        "where a.id=3 and b.id=5");  // a is C2, the third row
    struct Case {
        const char* name;
        const char* text;  // nullptr: no such field
    } cases[] = {
        {"id", "3"},  // the first of two columns of one name
        {"ID", "3"},           {"twice_qty", "4"},      {"TWICE_QTY", "4"},
        {"编码a", "C2"},       {"编码A", "C2"},         {"twice-qty", nullptr},
        {"twice_qt", nullptr}, {"Twice_Qty ", nullptr}, {"", nullptr},
        {"Äq", "2"},           {"äq", nullptr},         {"ÄQ", "2"},
    };
    for (const Case& c : cases) {
        if (c.text)
            EXPECT_EQ(c.text, q.fieldText(c.name)) << c.name;
        else
            EXPECT_EQ(-1, q.columnIndex(c.name)) << c.name;
    }
    q.close();
    EXPECT_TRUE(q.columns().empty());
    EXPECT_EQ(-1, q.columnIndex("id"));
}

// Field writes find their column whatever case the caller writes, a field
// set twice keeps its last value, and a query set to another statement writes
// to that statement's table.
TEST_F(StatementCacheTest, FieldWritesGoToTheirColumnsAndTable) {
    db.execSql("create table t_d (id integer primary key, code text, qty integer)");
    Query& q = db.QuerySelect;
    db.openSelect("select * from t_c where 1>2");
    q.append();
    q.setField("QTY", Value::integer(1));
    q.setField("code", Value::text("N1"));
    q.setField("qty", Value::integer(2));
    q.post();
    EXPECT_EQ("2", q.fieldText("qty"));
    EXPECT_EQ("N1", q.fieldText("Code"));
    q.close();
    db.openSelect("select * from t_d");
    q.append();
    q.setField("Code", Value::text("N2"));
    q.post();
    q.edit();
    q.setField("qTy", Value::integer(9));
    q.post();
    q.close();
    EXPECT_EQ("2", db.getSqlValue("select qty from t_c where code='N1'"));
    EXPECT_EQ("0", db.getSqlValue("select count(*) from t_c where code='N2'"));
    EXPECT_EQ("9", db.getSqlValue("select qty from t_d where code='N2'"));
}

}  // namespace
}  // namespace pos::test
