#include "shift/handover.h"

#include <gtest/gtest.h>

#include "database/dbError.h"
#include "returns/saleToReturn.h"
#include "sales/heldSales.h"
#include "sales/salesWindowFlow.h"
#include "support/reportGolden.h"

namespace pos::test {
namespace {

constexpr const char* kStart = "2024-06-15 00:00:00";
constexpr const char* kEnd = "2024-06-15 23:59:59";

class HandoverTest : public SaleReturnTest {
  protected:
    ShiftFigures figures(const char* start = kStart) {
        return shiftFigures(store.ctx, store.session.operatorName, start, kEnd);
    }
    // Cash in ('r') or out ('c') of the operator at the test's time.
    void cashInOut(const char* flag, const char* amount) {
        store.db.execSql(std::string("insert into jxc_crk (gl_djh,crk_rq,crk_je,crk_flag,a_name) "
                                     "values ('") +
                         flag + std::to_string(++cashRows) + "','2024-06-15 10:30:00'," + amount +
                         ",'" + flag + "','" + store.session.operatorName + "')");
    }
    void topUp(const char* amount) {
        store.db.execSql(std::string("insert into jxc_hyxf (gl_djh,hy_sn,xf_rq,xf_je,xf_xj,a_name) "
                                     "values ('','8800001','2024-06-15 10:30:00',") +
                         amount + "," + amount + ",'" + store.session.operatorName + "')");
    }
    // Ten cotton swabs at 3, paid in cash: a sale of 30.
    std::string sellThirty() {
        for (int i = 0; i < 10; ++i) scan("2001000000128");
        return sell();
    }
    // A sale of one test strip (89) rung up by `name`.
    void sellAs(const char* name) {
        const std::string me = store.session.operatorName;
        store.session.operatorName = name;
        EXPECT_EQ(ResetOutcome::Ready, screen.setInitValue(""));
        scan("2001000000104");
        sell();
        store.session.operatorName = me;
        EXPECT_EQ(ResetOutcome::Ready, screen.setInitValue(""));
    }
    int cashRows = 0;
    long long handOver(Money actual, const char* note = "") {
        store.messages.answer(Answer::Yes);
        return confirmHandover(store.ctx, {kStart, kEnd, figures(), actual, note});
    }
};

// Each figure moves the expected amount its own way: cash in and top-ups
// raise it, returns and cash out lower it.
TEST_F(HandoverTest, TheExpectedAmountFollowsEachFigure) {
    ShiftFigures f = figures();
    EXPECT_EQ(0, f.salesCount);
    EXPECT_EQ("0", f.sales.toText());
    EXPECT_EQ("0", f.returns.toText());
    EXPECT_EQ("0", f.expected().toText());

    cashInOut("r", "100");
    topUp("200");
    f = figures();
    EXPECT_EQ("100", f.cashIn.toText());
    EXPECT_EQ("200", f.topUps.toText());
    EXPECT_EQ("200", f.topUpCash.toText());
    EXPECT_EQ(1, f.topUpCount);
    EXPECT_EQ("300", f.expected().toText());

    const std::string sale = sellThirty();
    f = figures();
    EXPECT_EQ(1, f.salesCount);
    EXPECT_EQ("30", f.sales.toText());
    EXPECT_EQ("30", f.cash.toText());
    EXPECT_EQ("330", f.expected().toText());

    ASSERT_FALSE(ret.setPosxsd(sale));
    ret.confirm(refund(ret.refundTotal()));
    f = figures();
    EXPECT_EQ("-30", f.returns.toText());
    EXPECT_EQ("30", f.sales.toText());
    EXPECT_EQ("300", f.expected().toText());

    cashInOut("c", "50");
    f = figures();
    EXPECT_EQ("50", f.cashOut.toText());
    EXPECT_EQ("250", f.expected().toText());
}

// Held sales are not takings, wherever their date falls; another operator's
// sales are theirs.
TEST_F(HandoverTest, HeldSalesAndOtherOperatorsAreLeftOut) {
    sellAs("管理员");
    scan("2001000000104");
    ASSERT_TRUE(posGD(store.ctx, screen));
    // A window from yesterday puts the hold's bare date inside it by text order.
    for (const char* start : {kStart, "2024-06-14 10:00:00"}) {
        const ShiftFigures f = figures(start);
        EXPECT_EQ(0, f.salesCount) << start;
        EXPECT_EQ("0", f.sales.toText()) << start;
        EXPECT_EQ("0", f.expected().toText()) << start;
    }
}

// The shift starts at the operator's first record after another operator's
// last one; held sales never start it; with no record of their own it is now.
TEST_F(HandoverTest, TheShiftStartsAtTheFirstOwnRecordAfterAnotherOperator) {
    EXPECT_EQ("2024-06-15 10:30:00", computeShiftStart(store.ctx));
    store.clock.set({2024, 6, 15, 8, 0, 0});
    sellAs("收银员");
    EXPECT_EQ("2024-06-15 08:00:00", computeShiftStart(store.ctx));
    store.clock.set({2024, 6, 15, 9, 0, 0});
    sellAs("管理员");
    store.clock.set({2024, 6, 15, 9, 10, 0});
    scan("2001000000104");
    ASSERT_TRUE(posGD(store.ctx, screen));
    EXPECT_EQ(ResetOutcome::Ready, screen.setInitValue(""));
    EXPECT_EQ("2024-06-15 09:10:00", computeShiftStart(store.ctx));  // now: only a hold since
    store.clock.set({2024, 6, 15, 9, 30, 0});
    sellThirty();
    store.clock.set({2024, 6, 15, 10, 30, 0});
    EXPECT_EQ("2024-06-15 09:30:00", computeShiftStart(store.ctx));
}

// 0.1 + 0.2 is 0.3 in the figures, the record and the slip, not float noise.
TEST_F(HandoverTest, MoneyFiguresAreExact) {
    cashInOut("r", "0.1");
    cashInOut("r", "0.2");
    const ShiftFigures f = figures();
    EXPECT_EQ("0.3", f.cashIn.toText());
    EXPECT_EQ(Money::fromText("0.3"), f.expected());
    const long long id = handOver(f.expected());
    EXPECT_EQ("0.3", v("select jb_rkje from jxc_poshb where id=" + std::to_string(id)));
    EXPECT_EQ("0.3", v("select jb_yjje from jxc_poshb where id=" + std::to_string(id)));
    EXPECT_EQ("0.3", handoverSlip(store.ctx, id).variables.at("rkje"));
}

// The confirm asks first, writes one row of the shown figures and only then
// says the handover is done; a failing store leaves nothing and not done.
TEST_F(HandoverTest, TheConfirmWritesTheRowThenEndsTheShift) {
    cashInOut("r", "100");
    sellThirty();
    store.messages.answer(Answer::No);
    EXPECT_EQ(0, confirmHandover(store.ctx, {kStart, kEnd, figures(), Money::yuan(130), ""}));
    EXPECT_EQ("您确认要换班吗？", store.messages.texts().back());
    EXPECT_EQ("0", v("select count(*) from jxc_poshb"));
    EXPECT_FALSE(store.session.handoverDone);

    const long long id = handOver(Money::fromText("128.5"), "  少两元五角 ");
    EXPECT_TRUE(store.session.handoverDone);
    std::string row;
    for (const char* c :
         {"jb_begintime", "jb_endtime", "a_name",   "jb_xsje",  "jb_xjje",  "jb_czkje",
          "jb_yhkje",     "jb_djqje",   "jb_wxje",  "jb_zfbje", "jb_mlje",  "jb_zlje",
          "jb_thje",      "jb_rkje",    "jb_ckje",  "jb_xfje",  "jb_xjje2", "jb_yhkje2",
          "jb_wxje2",     "jb_zfbje2",  "jb_zlje2", "jb_yjje",  "jb_sjje",  "jb_note"})
        row +=
            v(std::string("select ") + c + " from jxc_poshb where id=" + std::to_string(id)) + "|";
    EXPECT_EQ(
        "2024-06-15 00:00:00|2024-06-15 23:59:59|收银员|30|30|0|0|0|0|0|0|0|0|100|0|0|0|0|0|0|0|"
        "130|128.5|少两元五角|",
        row);

    store.session.handoverDone = false;
    store.db.execSql("drop table jxc_poshb");
    store.messages.answer(Answer::Yes);
    EXPECT_THROW(confirmHandover(store.ctx, {kStart, kEnd, figures(), Money::yuan(1), ""}),
                 DbError);
    EXPECT_FALSE(store.session.handoverDone);
}

// Only the administrator role sees other operators' handovers.
TEST_F(HandoverTest, TheHistoryShowsOthersOnlyToTheAdministrator) {
    store.session.operatorName = "管理员";
    handOver(Money::yuan(0));
    store.session.operatorName = "收银员";
    handOver(Money::yuan(0));
    auto listed = [&](const char* who) {
        searchHandovers(store.ctx, "2024-06-15", "2024-06-15", who);
        std::string r;
        Query& q = store.db.Q_Jbgl;
        for (q.first(); !q.eof(); q.next()) r += q.fieldText("a_name") + " ";
        return r;
    };
    ASSERT_EQ(1u, handoverOperators(store.ctx).size());
    EXPECT_EQ("收银员", handoverOperators(store.ctx)[0].text);
    EXPECT_EQ("收银员 ", listed(kAllOperators));
    EXPECT_EQ("收银员 ", listed("管理员"));

    store.session.roleCode = kAdministratorRole;
    const ComboItems ops = handoverOperators(store.ctx);
    ASSERT_EQ(4u, ops.size());
    EXPECT_EQ(kAllOperators, ops[0].text);
    EXPECT_EQ("管理员 收银员 ", listed(kAllOperators));
    EXPECT_EQ("管理员 ", listed("管理员"));
    // The end date takes its whole day; the day before has none.
    searchHandovers(store.ctx, "2024-06-14", "2024-06-14", kAllOperators);
    EXPECT_EQ(0, store.db.Q_Jbgl.recordCount());
}

TEST(DrawerCount, DenominationsAddUpExactly) {
    EXPECT_EQ("0", countedAmount({}).toText());
    EXPECT_EQ("186.6", countedAmount({1, 1, 1, 1, 1, 1, 1, 1}).toText());
    EXPECT_EQ("0.3", countedAmount({0, 0, 0, 0, 0, 0, 0, 3}).toText());
    EXPECT_EQ("长款", differenceLabel(Money::yuan(101), Money::yuan(100)));
    EXPECT_EQ("短款", differenceLabel(Money::yuan(99), Money::yuan(100)));
    EXPECT_EQ("", differenceLabel(Money::yuan(100), Money::yuan(100)));
}

// The slip at both paper widths (pp_kd "0" is 58 mm; any other, also empty,
// 80 mm), with the shortfall line when the drawer came up short.
TEST_F(HandoverTest, TheSlipTakesThePaperWidthAndShowsTheDifference) {
    cashInOut("r", "100");
    topUp("200");
    sellThirty();
    const long long id = handOver(Money::fromText("325.5"), "备用金100");
    struct Case {
        const char* kd;
        const char* templateName;
        const char* folder;
    } cases[] = {{"0", "jbxp58", "handover_58"}, {"''", "jbxp", ""}, {"1", "jbxp", "handover_80"}};
    for (const Case& c : cases) {
        store.db.execSql(std::string("update jxc_posprint set pp_kd=") + c.kd);
        const HandoverSlip slip = handoverSlip(store.ctx, id, kTemplateDir);
        EXPECT_EQ(c.templateName, slip.templateName) << c.kd;
        EXPECT_EQ("短款", slip.variables.at("cylx"));
        EXPECT_EQ("4.5", slip.variables.at("cyje"));
        if (!*c.folder) continue;
        const ReportCase input{slip.templateName, slip.width, false, slip.variables, {}};
        const std::filesystem::path dir = kReportGoldenDir / c.folder;
        if (updatingGoldens()) {
            writeGolden(dir / "input.txt", formatCase(input));
            writeGolden(dir / "expected.txt", layoutText(slip.layout));
            continue;
        }
        EXPECT_EQ(readGolden(dir / "input.txt"), formatCase(input)) << c.folder;
        EXPECT_EQ(readGolden(dir / "expected.txt"), layoutText(slip.layout)) << c.folder;
    }
}

}  // namespace
}  // namespace pos::test
