/*
 * Tests saving cash put into or taken out of the till through a TestStore whose clock reads
 * 2024-06-15. A record's number is a per-kind prefix, the date as yymmdd and a counter that starts
 * at 10001. Each test reads the saved row back from jxc_crk as text. Between them, the tests cover
 * numbering, stored fields, refusal of negative amounts and skipping a number another till has
 * already used.
 */
#include "shift/cashInOut.h"

#include <gtest/gtest.h>

#include "support/testStore.h"

namespace pos::test {
namespace {

class CashInOut : public ::testing::Test {
  protected:
    TestStore store;
    PosContext& ctx = store.ctx;

    std::string save(const CashKind& kind, const char* amount) {
        // A refused save yields an empty optional, which becomes "" here, so a failed save
        // compares unequal to any number.
        return saveCash(ctx, kind, Money::fromText(amount)).value_or("");
    }
    std::string column(const std::string& number, const std::string& name) {
        // Reads one column of the row with this number. The cell comes back as text, so amounts
        // compare as strings such as "100.5".
        return store.value("select " + name + " from jxc_crk where gl_djh='" + number + "'");
    }
    // Counts every row of the table, so "0" proves that a refused save wrote nothing.
    std::string rows() { return store.value("select count(*) from jxc_crk"); }
};

TEST_F(CashInOut, NumbersRunPerPrefixAndDay) {
    // The store's clock says 2024-06-15.
    EXPECT_EQ("RK24061510001", nextCashNumber(ctx, kCashIn));
    // Peeking with nextCashNumber does not use the number up, so the first save still takes 10001.
    EXPECT_EQ("RK24061510001", save(kCashIn, "100"));
    EXPECT_EQ("RK24061510002", save(kCashIn, "50"));
    // Cash out keeps its own counter, so it starts at 10001 even after two cash-in records.
    EXPECT_EQ("CK24061510001", nextCashNumber(ctx, kCashOut));
    EXPECT_EQ("CK24061510001", save(kCashOut, "30"));
    // The cash-out save did not advance the cash-in counter, which continues at 10003.
    EXPECT_EQ("RK24061510003", nextCashNumber(ctx, kCashIn));
}

TEST_F(CashInOut, ARecordHoldsTheOperatorTimeAmountAndFlag) {
    // A fixed clock lets crk_rq be compared to the second.
    store.clock.set({2024, 6, 15, 14, 5, 9});
    struct Case {
        const CashKind& kind;
        const char* amount;
        const char* number;
        const char* je;
        const char* flag;
    };
    // The cases cover a fractional amount, the smallest fraction and zero. Zero is saved, not
    // refused, and becomes the second cash-out record, CK…10002.
    for (const Case& c : {Case{kCashIn, "100.5", "RK24061510001", "100.5", "r"},
                          Case{kCashOut, "0.1", "CK24061510001", "0.1", "c"},
                          Case{kCashOut, "0", "CK24061510002", "0", "c"}}) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(c.number, save(c.kind, c.amount));
        EXPECT_EQ("2024-06-15 14:05:09", column(c.number, "crk_rq"));
        EXPECT_EQ(c.je, column(c.number, "crk_je"));
        EXPECT_EQ(c.flag, column(c.number, "crk_flag"));
        // A save made through saveCash leaves the note empty.
        EXPECT_EQ("", column(c.number, "crk_note"));
        EXPECT_EQ("收银员", column(c.number, "a_name"));
    }
    // A successful save shows no message.
    EXPECT_TRUE(store.messages.texts().empty());
}

TEST_F(CashInOut, ANegativeAmountIsRefusedAndNothingWritten) {
    for (const CashKind* kind : {&kCashIn, &kCashOut}) {
        // -0.01 is one cent below zero, and both kinds refuse it with an empty optional.
        EXPECT_FALSE(saveCash(ctx, *kind, Money::fromText("-0.01")));
    }
    EXPECT_EQ("0", rows());
    // Each refusal shows the same message once, so two attempts give two entries.
    EXPECT_EQ((std::vector<std::string>{kNegativeCashMessage, kNegativeCashMessage}),
              store.messages.texts());
    EXPECT_EQ("系统提示", store.messages.shown()[0].caption);
}

TEST_F(CashInOut, ANumberAnotherTillSavedMeanwhileIsSkipped) {
    // The number is shown first, then another till inserts a row with it. The save must move on to
    // 10002, and the other row keeps its operator, which makes two rows in all.
    const std::string shown = nextCashNumber(ctx, kCashIn);
    store.db.execSql(
        "insert into jxc_crk (gl_djh,crk_rq,crk_je,crk_flag,crk_note,a_name) values "
        "('" +
        shown + "','2024-06-15 10:29:00',20,'r','','店长')");
    EXPECT_EQ("RK24061510002", save(kCashIn, "100"));
    EXPECT_EQ("店长", column(shown, "a_name"));
    EXPECT_EQ("2", rows());
}

}  // namespace
}  // namespace pos::test
