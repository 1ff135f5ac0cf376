/*
 * Exercises the member top-up flow on a test store: the tender check and change, reading the
 * member and group for the window, the amount and bonus credited per group rule, the fee and
 * cash-journal rows, points and class, refusals, the notice values and the slip at two paper
 * widths. The TopUpTest fixture reseeds the class, group, bonus-rule and member tables. It then
 * replaces the fee window and the slip printer with TopUpSteps callbacks that record what they
 * were asked. Tests call inGroup before topUp, so the member row carries the group each case
 * names.
 */
#include "members/memberTopUp.h"

#include <gtest/gtest.h>

#include <vector>

#include "database/sqlText.h"
#include "support/memberOnStore.h"
#include "support/reportGoldenCheck.h"
#include "support/testStore.h"

namespace pos::test {
namespace {

// Change is the four tenders summed minus the amount due, e.g. 50+10+30+20-100 = 10. A short total
// gives a negative change and the short-payment refusal, while a negative tender is refused even
// when the sum matches exactly.
TEST(FeeTenders, TheChangeMayBeZeroButNotShort) {
    const Money due = Money::fromText("100");
    struct Case {
        const char *cash, *card, *alipay, *wechat;
        const char* change;
        const char* refusal;
    } cases[] = {
        {"100", "0", "0", "0", "0", nullptr},
        {"50", "0", "30", "20", "0", nullptr},
        {"50", "10", "30", "20", "10", nullptr},
        {"99.99", "0", "0", "0", "-0.01", kShortPaymentMessage},
        {"0", "0", "0", "0", "-100", kShortPaymentMessage},
        // A negative tender would take money out of the drawer behind the others.
        {"150", "0", "0", "-50", "0", kNegativeTenderMessage},
    };
    for (const Case& c : cases) {
        const FeeTenders t{Money::fromText(c.cash), Money::fromText(c.card),
                           Money::fromText(c.alipay), Money::fromText(c.wechat)};
        // Change is computed even for refused tenders, so the negative values appear here as
        // written.
        EXPECT_EQ(c.change, feeChange(t, due).toText()) << c.cash;
        // A null refusal means no message is expected, compared as the empty string.
        EXPECT_EQ(c.refusal ? c.refusal : "", messageOf(checkFeeTenders(t, due))) << c.cash;
    }
}

// A member of the fixture's own in a group chosen by the test, bonus rules
// for several amounts and modes, and a fee window that takes the tenders the
// test sets (or is cancelled).
class TopUpTest : public ::testing::Test {
  protected:
    // Parameters load first with no overrides; each table is then emptied and reseeded so the
    // store's demo rows cannot shift the expected balances and records.
    void SetUp() override {
        loadSystemParameters(store.ctx, {});
        store.session.operatorName = "收银员";
        exec("delete from jxc_hyfl");
        // Class 01 spans 0 to 999 points and class 02 spans 1000 to 4999, which the points test
        // crosses from 995.
        exec(
            "insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx) values "
            "('01','普通',1,0,999),('02','银卡',0.95,1000,4999)");
        exec("delete from jxc_hyyh");
        // hh_zl becomes the group kind: G1 (kind 0) credits by its 1.1 factor, G2 (kind 2) takes
        // its bonus from the jxc_hyczzs rows below, and G0 (kind 1) credits no bonus in these
        // cases despite its 1.2 factor.
        exec(
            "insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1) values "
            "('G0','无优惠',1,1.2),('G1','充值赠送10%',0,1.1),('G2','满额赠送',2,1)");
        exec("delete from jxc_hyxf");
        exec("delete from jxc_xjyh");
        exec("delete from jxc_hyczzs");
        // One rule for each amount from 500 to 4000, one per mode 0 to 4; only mode 0 credits its
        // bonus at once, and an amount without a row (such as 300) gets no bonus.
        exec(
            "insert into jxc_hyczzs (hs_sn,hs_czje,hs_zsje,hs_zsfs,hs_myje,hs_txt,hs_note) values "
            "('1',500,100,0,0,'充值后立即全额赠送','不用'),"
            "('2',1000,120,1,10,'按月赠送','每月到账10元'),"
            "('3',2000,100,2,5,'按月扣减','每月扣减5元'),"
            "('4',3000,300,3,1,'按天赠送','每天到账1元'),"
            "('5',4000,400,4,2,'按天扣减','每天扣减2元')");
        // The member starts with balance 50 and 995 total points in class 01 with hy_sj 1, so a G1
        // top-up of 100 ends at 160 and 9 points move the class.
        exec(
            "insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hl_sn,hh_sn,hy_jf,hy_zjf,hy_zhje,hy_status,"
            "hy_sj,hy_sr) values ('900001','T900001','测试会员','01','G1',0,995,50,1,1,"
            "'1990-01-20')");
        // Records every fee request, then returns nullopt to act as a cancelled window, or pays
        // with the test's tenders, defaulting to the whole due amount in cash.
        steps.collectFee = [this](const FeeDue& due) -> std::optional<FeePayment> {
            dues.push_back(due);
            if (cancelFee) return std::nullopt;
            FeePayment p;
            p.tenders = tenders ? *tenders : FeeTenders{due.amount, {}, {}, {}};
            p.change = feeChange(p.tenders, due.amount);
            return p;
        };
        // Records each slip as number x copies instead of printing it.
        steps.printSlip = [this](const std::string& number, int copies) {
            slips.push_back(number + "x" + std::to_string(copies));
        };
    }

    void exec(const std::string& sql) { store.db.execSql(sql); }
    std::string v(const std::string& sql) { return store.value(sql); }
    std::string member(const std::string& columns) {
        return memberColumns(store, "900001", columns);
    }
    std::string balance() { return v("select hy_zhje from jxc_hyxx where hy_sn='900001'"); }
    // Joins the named columns of the jxc_hyxf row for this document number with '|', one query per
    // column.
    std::string record(const std::string& number, std::initializer_list<const char*> columns) {
        std::string r;
        for (const char* c : columns)
            r += (r.empty() ? "" : "|") +
                 v(std::string("select ") + c + " from jxc_hyxf where gl_djh=" + sqlQuote(number));
        return r;
    }
    // Moves the member to the group first and then rereads it, so the result carries that group's
    // row; the dereference assumes member 900001 exists.
    TopUpMember inGroup(const std::string& group) {
        exec("update jxc_hyxx set hh_sn=" + sqlQuote(group) + " where hy_sn='900001'");
        return *readTopUpMember(store.ctx, "900001");
    }
    std::optional<std::string> topUp(const TopUpMember& m, const char* amount,
                                     const char* actual = nullptr, const char* note = "") {
        TopUpRequest r;
        r.amount = Money::fromText(amount);
        // Without a typed actual amount, the group's factor derives it, e.g. 100 in G1 gives 110.
        r.actual = actual ? Money::fromText(actual) : actualTopUp(m.group, r.amount);
        r.note = note;
        r.printSlip = printSlip;
        // Yields the new document number, or nullopt when the top-up is refused or cancelled.
        return topUpMember(store.ctx, m, r, steps);
    }

    TestStore store;
    TopUpSteps steps;
    // Every FeeDue passed to the fee window, in call order.
    std::vector<FeeDue> dues;
    std::vector<std::string> slips;
    // Empty means the due amount is paid in cash.
    std::optional<FeeTenders> tenders;
    bool cancelFee = false;
    // Copied into each request's printSlip.
    bool printSlip = false;
};

TEST_F(TopUpTest, TheWindowShowsTheMemberAndTheGroup) {
    const TopUpMember m = inGroup("G1");
    EXPECT_EQ("T900001|测试会员|50|充值赠送10%|0", m.card + "|" + m.name + "|" + m.balance + "|" +
                                                       m.group.name + "|" +
                                                       std::to_string(m.group.kind));
    // 100 times G1's factor 1.1.
    EXPECT_EQ("110", actualTopUp(m.group, Money::fromText("100")).toText());
    // A group without its row: factor 1, no bonus.
    const TopUpMember none = inGroup("GONE");
    // A group code with no row reads as an empty name and kind -1, and its factor acts as 1.
    EXPECT_EQ("", none.group.name);
    EXPECT_EQ(-1, none.group.kind);
    EXPECT_EQ("100", actualTopUp(none.group, Money::fromText("100")).toText());
    // An unknown member yields no TopUpMember at all.
    EXPECT_FALSE(readTopUpMember(store.ctx, "999999"));
}

// The balance takes the amount and the bonus credited now; a deferred bonus
// waits in the record for the login-time release.
TEST_F(TopUpTest, TheBonusComesFromTheGroup) {
    struct Case {
        const char* group;
        const char* amount;
        const char* actual;  // typed; null: as the factor makes it
        const char* added;
        const char* record;  // xf_je|xf_yhje|hs_zsfs|hs_myje|hs_zsje|xf_zsrq|xf_note
    } cases[] = {
        {"G1", "100", nullptr, "110", "100|10|0|0|10||备注"},
        {"G1", "100", "125", "125", "100|25|0|0|25||备注"},  // the cashier's actual top-up
        {"G1", "33.33", nullptr, "36.66", "33.33|3.33|0|0|3.33||备注"},  // to the cent
        {"G2", "500", nullptr, "600", "500|100|0|0|100|2024-06-15|备注"},
        {"G2", "1000", nullptr, "1000", "1000|0|1|10|120|2024-06-15|每月到账10元"},
        {"G2", "2000", nullptr, "2000", "2000|0|2|5|100|2024-06-15|每月扣减5元"},
        {"G2", "3000", nullptr, "3000", "3000|0|3|1|300|2024-06-15|每天到账1元"},
        {"G2", "4000", nullptr, "4000", "4000|0|4|2|400|2024-06-15|每天扣减2元"},
        {"G2", "300", nullptr, "300", "300|0|0|0|0||备注"},  // no rule for the amount
        {"G0", "100", nullptr, "100", "100|0|0|0|0||备注"},  // a group without a top-up bonus
        {"GONE", "100", nullptr, "100", "100|0|0|0|0||备注"},
    };
    // Cases run in turn on the same member, so the balance is read before each top-up and only the
    // difference is compared.
    for (const Case& c : cases) {
        const TopUpMember m = inGroup(c.group);
        const Money before = Money::fromText(balance());
        // The note goes in padded with blanks and is stored trimmed, except where a deferred
        // rule's hs_note replaces it.
        const std::optional<std::string> number = topUp(m, c.amount, c.actual, " 备注 ");
        ASSERT_TRUE(number) << c.group << c.amount;
        // G1 with 100 adds 110 (amount plus a 10 bonus); 33.33 adds 36.66, with the bonus 3.33
        // kept to the cent.
        EXPECT_EQ(c.added, (Money::fromText(balance()) - before).toText()) << c.group << c.amount;
        EXPECT_EQ(c.record, record(*number, {"xf_je", "xf_yhje", "hs_zsfs", "hs_myje", "hs_zsje",
                                             "xf_zsrq", "xf_note"}))
            << c.group << c.amount;
        // Every record gets the same kind, operator, member and the fixture clock's time.
        EXPECT_EQ("储值卡续费|收银员|900001|2024-06-15 10:30:00",
                  record(*number, {"xf_zt", "a_name", "hy_sn", "xf_rq"}));
    }
    // The successful top-ups leave the session's dialog result at Ok.
    EXPECT_EQ(DialogResult::Ok, store.session.dialogResult);
    // The fee window was asked for the amount only, without its print box.
    ASSERT_FALSE(dues.empty());
    // The first case asked for 100, with no member serial and printing off.
    EXPECT_EQ("100", dues.front().amount.toText());
    EXPECT_EQ("", dues.front().memberSn);
    EXPECT_FALSE(dues.front().printable);
}

// The fee record keeps the tenders; the cash journal books the whole amount
// under 现金 with the running balance of the account.
TEST_F(TopUpTest, ASplitPaymentIsKeptWhileTheCashJournalBooksTheWhole) {
    // A prior cash line with a running balance of 40 to continue from.
    exec(
        "insert into jxc_xjyh (xj_kmmc,xj_rq,gl_djh,xj_dlx,xj_je,xj_ljje,xj_chk) values "
        "('现金','2024-06-14','XS2406140001','商品销售',40,40,'1')");
    // 50+0+30+25 = 105 against 100 due, leaving change of 5.
    tenders = FeeTenders{Money::fromText("50"), Money::fromText("0"), Money::fromText("30"),
                         Money::fromText("25")};
    const std::optional<std::string> number = topUp(inGroup("G0"), "100", nullptr, " 转账 ");
    ASSERT_TRUE(number);
    EXPECT_EQ("50|0|30|25|5",
              record(*number, {"xf_xj", "xf_xyk", "xf_zfbje", "xf_wxje", "xf_zlje"}));
    // One journal line per top-up, however many tenders were used.
    EXPECT_EQ("1", v("select count(*) from jxc_xjyh where gl_djh=" + sqlQuote(*number)));
    const std::string where = " from jxc_xjyh where gl_djh=" + sqlQuote(*number);
    EXPECT_EQ(
        "现金|2024-06-15|储值卡续费|测试会员|900001|转账|收银员",
        v("select xj_kmmc+'|'+xj_rq+'|'+xj_dlx+'|'+ghs_name+'|'+ghs_sn+'|'+xj_note+'|'+a_name" +
          where));
    // The line books the full 100 and raises the running balance from 40 to 140.
    EXPECT_EQ("100|140", v("select xj_je" + where) + "|" + v("select xj_ljje" + where));
}

// Points for the money when stored-value payments earn none at the till; the
// class follows the points when the member's class may.
TEST_F(TopUpTest, TheMoneyEarnsPointsAndTheClass) {
    // With jf_jfgz "0" and jf_mfje "10", every 10 of money earns a point once decodeSettings
    // applies the parameters.
    store.params.jf_jfgz = "0";
    store.params.jf_mfje = "10";
    decodeSettings(store.params);
    ASSERT_TRUE(topUp(inGroup("G0"), "95"));
    // 95 earns 9 points, with the remaining 5 earning none; 995 + 9 = 1004 total points reaches
    // class 02's lower bound of 1000.
    EXPECT_EQ("9|1004|02", member("hy_jf,hy_zjf,hl_sn"));
    // With hy_sj 0, the class must stay 01 even after the total passes 1000 again.
    exec("update jxc_hyxx set hy_sj=0,hy_zjf=995,hl_sn='01' where hy_sn='900001'");
    ASSERT_TRUE(topUp(inGroup("G0"), "95"));
    EXPECT_EQ("01", v("select hl_sn from jxc_hyxx where hy_sn='900001'"));
    // Stored value earning points when it is spent: none now.
    store.params.jf_jfgz = "1";
    decodeSettings(store.params);
    ASSERT_TRUE(topUp(inGroup("G0"), "95"));
    // hy_jf stays at 9 + 9 = 18 from the first two top-ups, so the third earned nothing.
    EXPECT_EQ("18", v("select hy_jf from jxc_hyxx where hy_sn='900001'"));
}

// Refused amounts and a cancelled fee window write nothing.
TEST_F(TopUpTest, RefusalsAndACancelledFeeWindowWriteNothing) {
    const TopUpMember m = inGroup("G1");
    struct Case {
        const char* amount;
        const char* actual;
        const char* message;
    } cases[] = {{"0", "0", kZeroTopUpMessage},
                 {"-50", "-55", kNegativeTopUpMessage},
                 {"50", "-1", kNegativeTopUpMessage}};
    // Each refusal shows exactly one message and opens no fee window.
    for (const Case& c : cases) {
        store.messages.clear();
        // Cases are a zero amount, a negative amount, and a positive amount with a negative
        // actual.
        EXPECT_FALSE(topUp(m, c.amount, c.actual)) << c.amount;
        EXPECT_EQ(std::vector<std::string>{c.message}, store.messages.texts());
    }
    EXPECT_TRUE(dues.empty());
    store.messages.clear();
    // Cancelling writes nothing and shows no message, although the window was asked once.
    cancelFee = true;
    EXPECT_FALSE(topUp(m, "100"));
    EXPECT_EQ(1u, dues.size());
    EXPECT_TRUE(store.messages.texts().empty());
    // A member removed while the window was open.
    cancelFee = false;
    // m was read before the delete, so topUp must find the member again when it commits.
    exec("delete from jxc_hyxx where hy_sn='900001'");
    EXPECT_FALSE(topUp(m, "100"));
    EXPECT_EQ(std::vector<std::string>{kUnknownTopUpMemberMessage}, store.messages.texts());

    // No case above left a fee row or a journal row.
    EXPECT_EQ("0", v("select count(*) from jxc_hyxf"));
    EXPECT_EQ("0", v("select count(*) from jxc_xjyh"));
    // Nothing committed, so the dialog result stays None.
    EXPECT_EQ(DialogResult::None, store.session.dialogResult);
    EXPECT_TRUE(slips.empty());
}

// The notice tells the new balance and points; the slip prints the committed
// record once.
TEST_F(TopUpTest, TheNoticeAndTheSlipFollowTheCommit) {
    // Same points rule as above, so 100 earns 10 points.
    store.params.jf_jfgz = "0";
    store.params.jf_mfje = "10";
    decodeSettings(store.params);
    printSlip = true;
    std::string seen;
    // The replacement printer opens a second connection to the store file, so seeing xf_je proves
    // the record was committed before the slip prints.
    steps.printSlip = [&](const std::string& number, int copies) {
        TF_DataModule other(store.clock, "");
        other.openPath(store.path());
        seen = other.getSqlValue("select xf_je from jxc_hyxf where gl_djh=" + sqlQuote(number)) +
               "x" + std::to_string(copies);
        other.backend().close();
    };
    ASSERT_TRUE(topUp(inGroup("G1"), "100"));
    // One copy, showing the 100 record.
    EXPECT_EQ("100x1", seen);
    const SmsValues expected = {{"{hyname}", "测试会员"}, {"{hybh}", "T900001"},
                                {"{hysr}", "1990-01-20"}, {"{czje}", "100"},
                                {"{bcjf}", "10"},         {"{czkje}", "160"},
                                {"{zjf}", "10"}};
    // The values read the member after the commit: balance 50 + 110 = 160, with 10 points earned
    // now and 10 in total.
    EXPECT_EQ(expected, storedValueNoticeValues(store.ctx, "900001", Money::fromText("100"), 10));
}

// The slip at both paper widths (pp_kd "0" is 58 mm).
TEST_F(TopUpTest, TheSlipTakesThePaperWidth) {
    // 60+0+30+20 = 110 against 100, giving change of 10.
    tenders = FeeTenders{Money::fromText("60"), Money::fromText("0"), Money::fromText("30"),
                         Money::fromText("20")};
    const std::string number = *topUp(inGroup("G1"), "100", nullptr, "微信转账");
    struct Case {
        const char* kd;
        const char* templateName;
        const char* folder;
    } cases[] = {{"0", "hyxf58", "topup_58"}, {"1", "hyxf", "topup_80"}};
    for (const Case& c : cases) {
        // Every jxc_posprint row gets the width; pp_kd 0 selects the hyxf58 template and 1 selects
        // hyxf.
        exec(std::string("update jxc_posprint set pp_kd=") + c.kd);
        // The same committed record is rendered at each width.
        const TopUpSlip slip = topUpSlip(store.ctx, number, kTemplateDir);
        EXPECT_EQ(c.templateName, slip.templateName);
        // The balance is 50 + 110, and the bonus is G1's 10.
        EXPECT_EQ("160", slip.variables.at("hy_zhje"));
        EXPECT_EQ("10", slip.variables.at("xf_yhje"));
        // Compares the slip's layout with the stored golden case in the folder for that width.
        expectGoldenCase(c.folder, {slip.templateName, slip.width, false, slip.variables, {}},
                         slip.layout);
    }
}

}  // namespace
}  // namespace pos::test
