/*
 * Tests the reprint search. searchReprints fills Q_PosDyxp with the records between two whole
 * days, and openReprintLines loads the current record's lines into Q_PosDyxp2 and returns its
 * number. The fixture sets the clock for three posted sales and one held sale across two days, so
 * that order, member columns and day boundaries can be checked. Both dates must be real yyyy-mm-dd
 * text; a refused search leaves an open list exactly as it was.
 */
#include "checkout/reprint.h"

#include <gtest/gtest.h>

#include "checkout/salePosting.h"
#include "common/docNumbers.h"
#include "database/value.h"
#include "sales/customerDisplay.h"
#include "sales/heldSales.h"
#include "sales/lineChecks.h"
#include "sales/saleScreen.h"
#include "support/saleOnScreen.h"
#include "support/testStore.h"

namespace pos::test {
namespace {

constexpr const char* kTestStrips = "2001000000104";   // 血糖试纸 89.00
constexpr const char* kThermometer = "2001000000111";  // 电子体温计 25.00
constexpr const char* kSwabs = "2001000000128";        // 医用棉签 3.00
// attachMember takes this code, while the list shows the member number 8800002.
constexpr const char* kLiNa = "100003";                // member 8800002, 金卡会员 at 0.9

// Records on two days: yesterday's last sale at 23:59:59, then today a sale
// without member, a held sale and a sale to 李娜.
class ReprintTest : public ::testing::Test {
  protected:
    // Parameters are loaded before any sale is started. Each post or hold sets the clock first,
    // which gives the records the times checked below, and the held sale comes between the two
    // posted ones of the day.
    void SetUp() override {
        loadSystemParameters(store.ctx, {});
        yesterday = post({2024, 6, 14, 23, 59, 59}, {kSwabs});
        plain = post({2024, 6, 15, 9, 0, 0}, {kThermometer, kSwabs});
        held = hold({2024, 6, 15, 9, 30, 0}, {kSwabs});
        member = post({2024, 6, 15, 10, 30, 0}, {kTestStrips}, kLiNa);
    }

    // The clock is set before the sale starts, so the record carries that time. Every scan must
    // add a line, or the fixture stops.
    void start(const LocalDateTime& at, const std::vector<std::string>& codes,
               const std::string& memberCode) {
        store.clock.set(at);
        ASSERT_EQ(ResetOutcome::Ready, screen.setInitValue(""));
        if (!memberCode.empty()) screen.attachMember(memberCode);
        for (const std::string& c : codes)
            ASSERT_EQ(LookupOutcome::Added, screen.setFilterGoods(c, prompt)) << c;
    }
    std::string post(const LocalDateTime& at, const std::vector<std::string>& codes,
                     const std::string& memberCode = "") {
        start(at, codes, memberCode);
        SaleToPost s;
        s.number = screen.saleNumber;
        s.amountDue = Money::fromText(screen.total);
        // Cash equals the screen total with change 0, so each posting pays exactly its due.
        s.cash = Money::fromDouble(numberOrZero(screen.total));
        s.change = Money::fromText("0");
        s.warehouse = screen.warehouseCode();
        s.salesperson = screen.salespersonCode();
        s.memberNumber = screen.member.number;
        return postSale(store.ctx, s);
    }
    // Takes the number before posGD, so the held sale's own number is returned whatever the screen
    // shows afterwards.
    std::string hold(const LocalDateTime& at, const std::vector<std::string>& codes) {
        start(at, codes, "");
        const std::string number = screen.saleNumber;
        EXPECT_TRUE(posGD(store.ctx, screen));
        return number;
    }

    // Walks the whole list, then rewinds with first() so that the current record, which
    // openReprintLines reads, is the top one again.
    std::vector<std::string> listed(const char* field = "gl_djh") {
        std::vector<std::string> v;
        Query& q = store.db.Q_PosDyxp;
        for (q.first(); !q.eof(); q.next()) v.push_back(q.fieldText(field));
        q.first();
        return v;
    }
    // The lines of the current record, "name dhdj" joined by ','.
    std::string lines() {
        std::string v;
        Query& q = store.db.Q_PosDyxp2;
        for (q.first(); !q.eof(); q.next())
            v += (v.empty() ? "" : ",") + q.fieldText("g_name") + " " + q.fieldText("dhdj");
        q.first();
        return v;
    }

    TestStore store;
    NoCustomerDisplay display;
    NoRegistration prompt;
    SaleScreen screen{store.ctx, display};
    std::string yesterday, plain, held, member;
};

TEST_F(ReprintTest, TodaysRecordsListNewestFirstWithMemberAndLines) {
    ASSERT_TRUE(searchReprints(store.ctx, "2024-06-15", "2024-06-15"));
    EXPECT_EQ((std::vector<std::string>{member, held, plain}), listed());
    Query& list = store.db.Q_PosDyxp;
    EXPECT_EQ("8800002", list.fieldText("hy_bh"));
    EXPECT_EQ("李娜", list.fieldText("hy_name"));
    EXPECT_EQ("2024-06-15 10:30:00", list.fieldText("pos_xsrq"));

    // The current record's lines: the member's discounted price.
    EXPECT_EQ(member, openReprintLines(store.ctx));
    // 80.1 is the 89 price at the gold card's 0.9.
    EXPECT_EQ("血糖试纸 80.1", lines());
    EXPECT_EQ("单据 " + member + " 的详细信息", documentLinesCaption(member));

    // The name carries the barcode note and the gift mark of the line.
    store.db.execSql(
        "update jxc_posxssp set g_tmbz='(大包)',t_zp='(赠品)',pos_dzl=0.5 where gl_djh='" + plain +
        "' and g_sn='10000012'");
    // Row 2 is plain, because the list runs member, held, plain.
    list.moveTo(2);
    EXPECT_EQ(plain, openReprintLines(store.ctx));
    // The swab's name gains g_tmbz and then t_zp, and its dhdj falls to 3 × 0.5 = 1.5 once pos_dzl
    // is 0.5.
    EXPECT_EQ("电子体温计 25,医用棉签(大包)(赠品) 1.5", lines());

    list.moveTo(1);  // a held sale lists with its lines too
    EXPECT_EQ(held, openReprintLines(store.ctx));
    EXPECT_EQ("医用棉签 3", lines());
}

// 14 to 15 still includes the 23:59:59 sale. An empty or reversed range lists nothing, and
// openReprintLines then returns "" and leaves Q_PosDyxp2 closed.
TEST_F(ReprintTest, BothEndsOfTheRangeAreWholeDays) {
    const struct {
        const char* from;
        const char* to;
        std::vector<std::string> expected;
    } cases[] = {
        {"2024-06-14", "2024-06-14", {yesterday}},
        {"2024-06-14", "2024-06-15", {member, held, plain, yesterday}},
        {"2024-06-16", "2024-06-30", {}},
        {"2024-06-15", "2024-06-14", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.to);
        ASSERT_TRUE(searchReprints(store.ctx, c.from, c.to));
        EXPECT_EQ(c.expected, listed());
        const std::string number = openReprintLines(store.ctx);
        EXPECT_EQ(c.expected.empty() ? "" : c.expected.front(), number);
        EXPECT_EQ(!c.expected.empty(), store.db.Q_PosDyxp2.active());
    }
}

// Each bad text is tried at either end of the range. "2024-02-30" shows the date must exist, not
// just match the pattern.
TEST_F(ReprintTest, ADateThatIsNotYyyyMmDdIsRefusedAndChangesNothing) {
    const char* bad[] = {"",           "2024-6-15",   "2024/06/15",          "15-06-2024",
                         "2024-02-30", "2024-06-15 ", "2024-06-15 10:00:00", "2024-06-15' or ''='"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(searchReprints(store.ctx, text, "2024-06-15"));
        EXPECT_FALSE(searchReprints(store.ctx, "2024-06-15", text));
        EXPECT_FALSE(store.db.Q_PosDyxp.active());
    }
    // An open list stays as it was.
    ASSERT_TRUE(searchReprints(store.ctx, "2024-06-14", "2024-06-14"));
    // The SQL text is kept so the later checks can show a refused search did not reopen or change
    // the list.
    const std::string sql = store.db.Q_PosDyxp.sql();
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(searchReprints(store.ctx, "2024-06-15", text));
        EXPECT_EQ(sql, store.db.Q_PosDyxp.sql());
        EXPECT_EQ(std::vector<std::string>{yesterday}, listed());
    }
}

TEST_F(ReprintTest, ANumberWithAQuoteStillFindsItsLines) {
    // Header and lines are both renamed to XS'01, with the quote doubled in the literal, so
    // finding the lines must cope with a quote in the number.
    store.db.execSql("update jxc_posxsd set gl_djh='XS''01' where gl_djh='" + member + "'");
    store.db.execSql("update jxc_posxssp set gl_djh='XS''01' where gl_djh='" + member + "'");
    ASSERT_TRUE(searchReprints(store.ctx, "2024-06-15", "2024-06-15"));
    EXPECT_EQ("XS'01", openReprintLines(store.ctx));
    EXPECT_EQ("血糖试纸 80.1", lines());
}

}  // namespace
}  // namespace pos::test
