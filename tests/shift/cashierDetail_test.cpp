#include "shift/cashierDetail.h"

#include <gtest/gtest.h>

#include <vector>

#include "database/dataModule.h"
#include "returns/saleToReturn.h"
#include "sales/heldSales.h"
#include "support/reportGoldenCheck.h"

namespace pos::test {
namespace {

class CashierDetailTest : public SaleReturnTest {
  protected:
    // "code:quantity:amount" per goods of the operator's detail over the period.
    std::string detail(const std::string& from, const std::string& to) {
        searchCashierDetail(store.ctx, from, to);
        std::string r;
        Query& q = store.db.Q_PosxsSyy;
        for (q.first(); !q.eof(); q.next())
            r += (r.empty() ? "" : " ") + q.fieldText("g_sn") + ":" + q.fieldText("sl") + ":" +
                 q.fieldText("zje");
        return r;
    }
    // A new sale of the goods scanned, posted in cash.
    std::string sellScanned(std::initializer_list<const char*> codes) {
        for (const char* code : codes) scan(code);
        return sell();
    }
};

// Two strips and a thermometer sold, one strip returned: the strips net to
// one, the thermometer stays.
TEST_F(CashierDetailTest, AReturnNetsAgainstTheSalesOfTheGoods) {
    const std::string sale = sellScanned({"2001000000104", "2001000000104", "2001000000111"});
    ASSERT_FALSE(ret.setPosxsd(sale));
    store.messages.answer(Answer::Yes);
    ASSERT_TRUE(ret.delCurrRec(line("10000011")));  // the thermometer stays sold
    store.messages.answer(Answer::Yes);
    ASSERT_TRUE(ret.delCurrRec(line("10000010")));  // one of the two strip lines
    ret.confirm(refund(ret.refundTotal()));

    EXPECT_EQ("10000011:1:25 10000010:1:89", detail("2024-06-15", "2024-06-15"));
    EXPECT_EQ("", detail("2024-06-14", "2024-06-14"));
}

// Sales of 0.1 and 0.2 returned whole sum to nothing, not to a float's remainder.
TEST_F(CashierDetailTest, AWholeReturnLeavesExactlyNothing) {
    std::vector<std::string> sales;
    for (const char* price : {"0.1", "0.2"}) {
        store.db.execSql(std::string("update jxc_goods set g_sj=") + price +
                         " where g_sn='10000012'");
        sales.push_back(sellScanned({"2001000000128"}));
    }
    for (const std::string& sale : sales) {
        ASSERT_FALSE(ret.setPosxsd(sale));
        ret.confirm(refund(ret.refundTotal()));
    }
    EXPECT_EQ("10000012:0:0", detail("2024-06-15", "2024-06-15"));
}

// Only what this operator sold counts: another operator's sale and a held
// sale (not a sale until it is recalled and paid) stay out.
TEST_F(CashierDetailTest, OnlyTheOperatorsPostedSalesCount) {
    sellScanned({"2001000000128"});
    store.session.operatorName = "店长";
    ASSERT_EQ(ResetOutcome::Ready, screen.setInitValue(""));
    sellScanned({"2001000000111"});
    store.session.operatorName = "收银员";
    ASSERT_EQ(ResetOutcome::Ready, screen.setInitValue(""));
    scan("2001000000104");
    ASSERT_TRUE(posGD(store.ctx, screen));
    ASSERT_EQ("1", store.value("select count(*) from jxc_posxsd where pos_note='gd'"));

    EXPECT_EQ("10000012:1:3", detail("2024-06-15", "2024-06-15"));
    store.session.operatorName = "店长";
    EXPECT_EQ("10000011:1:25", detail("2024-06-15", "2024-06-15"));
}

// The period ends with the last second of its end day.
TEST_F(CashierDetailTest, TheEndDayCountsWhole) {
    store.clock.set({2024, 6, 15, 23, 59, 59});
    sellScanned({"2001000000128"});
    store.clock.set({2024, 6, 16, 0, 0, 0});
    ASSERT_EQ(ResetOutcome::Ready, screen.setInitValue(""));
    sellScanned({"2001000000111"});

    EXPECT_EQ("10000012:1:3", detail("2024-06-15", "2024-06-15"));
    EXPECT_EQ("10000012:1:3 10000011:1:25", detail("2024-06-15", "2024-06-16"));
    EXPECT_EQ("", detail("2024-06-14", "2024-06-14"));
}

// The printed detail at both paper widths against the golden files; 58 mm
// paper (pp_kd "0") takes the narrow template.
TEST_F(CashierDetailTest, PrintedDetail) {
    const std::string sale =
        sellScanned({"2001000000104", "2001000000128", "2001000000128", "2001000000111"});
    ASSERT_FALSE(ret.setPosxsd(sale));
    for (const char* kept : {"10000010", "10000011"}) {
        store.messages.answer(Answer::Yes);
        ASSERT_TRUE(ret.delCurrRec(line(kept)));
    }
    store.messages.answer(Answer::Yes);
    ASSERT_TRUE(ret.delCurrRec(line("10000012")));  // one of the two swab lines
    ret.confirm(refund(ret.refundTotal()));

    const struct {
        const char* folder;
        const char* width;
        const char* templateName;
        int cells;
    } cases[] = {{"cashier_detail_80", "1", "possyymx", kCells80mm},
                 {"cashier_detail_58", "0", "possyymx58", kCells58mm}};
    for (const auto& c : cases) {
        store.db.execSql(std::string("update jxc_posprint set pp_kd=") + c.width);
        const CashierDetailDocument doc =
            cashierDetailReport(store.ctx, "2024-06-01", "2024-06-15", kTemplateDir);
        EXPECT_EQ(c.templateName, doc.templateName);
        EXPECT_EQ(c.cells, doc.width);
        EXPECT_EQ("当前收银员“收银员”明细", doc.variables.at("title"));
        EXPECT_EQ("2024-06-15 23:59:59", doc.variables.at("date2"));
        ASSERT_FALSE(doc.layout.lines.empty()) << c.folder;
        for (const ReportLine& l : doc.layout.lines)
            EXPECT_LE(textCells(l.text), doc.width) << c.folder << ": " << l.text;
        ReportCase input{doc.templateName, doc.width, false, doc.variables, {}};
        input.dataSets[kDataSet1] = doc.lines;
        expectGoldenCase(c.folder, input, doc.layout);
    }
}

}  // namespace
}  // namespace pos::test
