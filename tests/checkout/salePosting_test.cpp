#include "checkout/salePosting.h"

#include <gtest/gtest.h>

#include "checkout/payment.h"
#include "database/dbError.h"
#include "document/saleLine.h"
#include "sales/customerDisplay.h"
#include "sales/lineChecks.h"
#include "sales/saleScreen.h"
#include "support/memberOnStore.h"
#include "support/saleOnScreen.h"
#include "support/secondTill.h"
#include "support/testStore.h"

namespace pos::test {
namespace {

class SalePostingTest : public SaleOnScreen {
  protected:
    SaleToPost sale(double cash, double roundingOff = 0) {
        SaleToPost s;
        s.number = screen.saleNumber;
        s.amountDue = Money::fromText(screen.total);
        s.cash = Money::fromDouble(cash);
        s.roundingOff = Money::fromDouble(roundingOff);
        s.change = Money::fromText("0.00");
        s.warehouse = screen.warehouseCode();
        s.salesperson = getComboValue(screen.guides, screen.guide);
        return s;
    }
    std::string v(const std::string& sql) { return store.value(sql); }
    // Row counts of every table a posting writes.
    std::string counts() {
        std::string r;
        for (const char* t :
             {"jxc_posxsd", "jxc_posxssp", "jxc_lsxsd", "jxc_lsxssp", "jxc_xjyh", "jxc_ysyfk",
              "jxc_goodslist", "jxc_kcsp", "jxc_tkc", "jxc_log", "jxc_kcjs"})
            r += std::string(t) + "=" + v(std::string("select count(*) from ") + t) + " ";
        r += "stock=" + v("select sum(kc_sl) from jxc_kcsp") +
             " batches=" + v("select sum(t_sl) from jxc_tkc");
        return r;
    }
};

TEST_F(SalePostingTest, ASalePostsTheRecordTheDocumentAndTheLedgers) {
    scan("2001000000104");  // 血糖试纸 89, cost 52, batch T… stock 18
    scan("2001000000104");
    scan("2001000000128");  // 医用棉签 3
    const std::string n = screen.saleNumber;
    const std::string stockBefore =
        v("select kc_sl from jxc_kcsp where ck_sn='100001' and g_sn='10000010'");
    const std::string batchBefore =
        v("select t_sl from jxc_tkc where ck_sn='100001' and g_sn='10000010'");
    postSale(store.ctx, sale(200));

    const std::string w = " where gl_djh='" + n + "'";
    EXPECT_EQ("181", v("select pos_yfje from jxc_posxsd" + w));
    EXPECT_EQ("200", v("select pos_xj from jxc_posxsd" + w));
    EXPECT_EQ("5", v("select pos_zffs from jxc_posxsd" + w));
    EXPECT_EQ("100001", v("select kh_sn from jxc_posxsd" + w));
    EXPECT_EQ("2024-06-15 10:30:00", v("select pos_xsrq from jxc_posxsd" + w));
    EXPECT_EQ("3", v("select count(*) from jxc_posxssp" + w));
    EXPECT_EQ("181", v("select ls_yfje from jxc_lsxsd" + w));
    EXPECT_EQ("1", v("select ls_status from jxc_lsxsd" + w));
    EXPECT_EQ("2024-06-15", v("select ls_xsrq from jxc_lsxsd" + w));
    // Cash journal and customer account.
    EXPECT_EQ("181", v("select xj_je from jxc_xjyh" + w));
    EXPECT_EQ("商品销售", v("select xj_dlx from jxc_xjyh" + w));
    EXPECT_EQ("181", v("select k_sfje from jxc_ysyfk" + w));
    EXPECT_EQ("181", v("select k_yfje from jxc_ysyfk" + w));
    // Goods ledger: one row per line, running stock recomputed, marked as ours.
    EXPECT_EQ("3", v("select count(*) from jxc_goodslist" + w));
    EXPECT_EQ("99", v("select max(gl_fdmc) from jxc_goodslist" + w));
    EXPECT_EQ(std::to_string(std::stoi(stockBefore) - 2),
              v("select top 1 gl_kc from jxc_goodslist where g_sn='10000010' and ck_sn='100001' "
                "order by gl_kdrq desc, id desc"));
    // Stock of the warehouse and the batch.
    EXPECT_EQ(std::to_string(std::stoi(stockBefore) - 2),
              v("select kc_sl from jxc_kcsp where ck_sn='100001' and g_sn='10000010'"));
    EXPECT_EQ(std::to_string(std::stoi(batchBefore) - 2),
              v("select t_sl from jxc_tkc where ck_sn='100001' and g_sn='10000010'"));
    EXPECT_EQ("审核销售单" + n + "，共3种商品",
              v("select top 1 log_note from jxc_log order by id desc"));
    EXPECT_EQ("1", v("select count(*) from jxc_kcjs where js_rq='2024-06' and ck_sn='100001'"));
}

TEST_F(SalePostingTest, RoundingOffAsALine) {
    store.params.cs_xsjgts = "1";
    decodeSettings(store.params);
    scan("2001000000104");
    const std::string n = screen.saleNumber, w = " where gl_djh='" + n + "'";
    postSale(store.ctx, sale(88.7, 0.3));
    EXPECT_EQ("88.7", v("select pos_yfje from jxc_posxsd" + w));
    EXPECT_EQ("89", v("select ls_yfje from jxc_lsxsd" + w));
    EXPECT_EQ("88.7", v("select ls_sfje from jxc_lsxsd" + w));
    EXPECT_EQ("-0.3", v("select ls_zje from jxc_lsxssp" + w + " and g_sn='00000000'"));
    EXPECT_EQ("1", v("select count(*) from jxc_posxssp" + w));  // the POS record keeps its lines
}

TEST_F(SalePostingTest, RoundingOffSpreadOverTheLines) {
    store.params.cs_xsjgts = "0";
    decodeSettings(store.params);
    store.db.execSql("update jxc_goods set g_sj=10 where g_sn='10000012'");
    for (int i = 0; i < 4; ++i) scan("2001000000128");
    std::string n = screen.saleNumber, w = " where gl_djh='" + n + "'";
    postSale(store.ctx, sale(39, 1));
    EXPECT_EQ("9.75", v("select max(ls_zje) from jxc_lsxssp" + w));
    EXPECT_EQ("9.75", v("select min(ls_zje) from jxc_lsxssp" + w));
    EXPECT_EQ("39", v("select ls_yfje from jxc_lsxsd" + w));
    EXPECT_EQ("39", v("select ls_sfje from jxc_lsxsd" + w));
    EXPECT_EQ("10", v("select max(pos_zje) from jxc_posxssp" + w));

    // 0.30 is not spread: the lines stay, both amounts are D.
    screen.setInitValue("");
    for (int i = 0; i < 2; ++i) scan("2001000000128");
    n = screen.saleNumber;
    w = " where gl_djh='" + n + "'";
    postSale(store.ctx, sale(19.7, 0.3));
    EXPECT_EQ("10", v("select min(ls_zje) from jxc_lsxssp" + w));
    EXPECT_EQ("20", v("select ls_sfje from jxc_lsxsd" + w));
}

TEST_F(SalePostingTest, MergedLinesAndZeroQuantities) {
    store.params.cs_possk = "1";
    decodeSettings(store.params);
    scan("2001000000128");
    scan("2001000000128");
    scan("2001000000104");
    const std::string n = screen.saleNumber, w = " where gl_djh='" + n + "'";
    store.db.execSql("update jxc_lsxssp set ls_sl=0" + w + " and g_sn='10000010'");
    postSale(store.ctx, sale(6));
    EXPECT_EQ("1", v("select count(*) from jxc_posxssp" + w));
    EXPECT_EQ("2", v("select pos_sl from jxc_posxssp" + w));
    EXPECT_EQ("6", v("select pos_zje from jxc_posxssp" + w));
    EXPECT_EQ("2", v("select count(*) from jxc_lsxssp" + w));  // the document keeps both
    EXPECT_EQ("0", v("select count(*) from jxc_goodslist" + w + " and g_sn='10000010'"));
}

TEST_F(SalePostingTest, AFailureLateInThePostingLeavesNothing) {
    scan("2001000000104");
    scan("2001000000128");
    const std::string before = counts();
    // The month totals are the last step of the document: without their table it fails.
    store.db.execSql("alter table jxc_kcjs rename to jxc_kcjs_away");
    EXPECT_THROW(postSale(store.ctx, sale(100)), DbError);
    store.db.execSql("alter table jxc_kcjs_away rename to jxc_kcjs");
    EXPECT_EQ(before, counts());
    // The sale is still there to pay again, and then it posts once.
    EXPECT_EQ("2", v("select count(*) from jxc_lsxssp where gl_djh='" + screen.saleNumber + "'"));
    postSale(store.ctx, sale(100));
    EXPECT_EQ("1", v("select count(*) from jxc_posxsd where gl_djh='" + screen.saleNumber + "'"));
    EXPECT_EQ("2",
              v("select count(*) from jxc_goodslist where gl_djh='" + screen.saleNumber + "'"));
}

TEST_F(SalePostingTest, AHeaderWithoutSalespersonIsRefused) {
    scan("2001000000104");
    const std::string before = counts();
    SaleToPost s = sale(89);
    s.salesperson = "-1";  // none chosen
    EXPECT_THROW(postSale(store.ctx, s), Refusal);
    EXPECT_EQ(before, counts());
}

// The amount due comes from the sale's lines in the store: a payment for
// another amount (a screen that showed a stale total) is refused and writes
// nothing. With payment decimals "0" the due is the whole-yuan part.
TEST_F(SalePostingTest, APaymentThatDoesNotMatchTheLinesIsRefused) {
    store.db.execSql("update jxc_goods set g_sj=21.9 where g_sn='10000012'");
    scan("2001000000128");
    scan("2001000000128");  // 43.8
    struct Case {
        const char* decimals;
        const char* due;
        bool posts;
    } cases[] = {
        {"2", "0", false},
        {"2", "43.7", false},
        {"0", "44", false},
        {"0", "43", true},  // posted: nothing after it is tried
    };
    for (const Case& c : cases) {
        store.params.cs_posfkws = c.decimals;
        decodeSettings(store.params);
        SaleToPost s = sale(50);
        s.amountDue = Money::fromText(c.due);
        const std::string before = counts();
        if (c.posts) {
            EXPECT_EQ(screen.saleNumber, postSale(store.ctx, s));
            EXPECT_EQ("43", v("select pos_yfje from jxc_posxsd where gl_djh='" + screen.saleNumber +
                              "'"));
            continue;
        }
        try {
            postSale(store.ctx, s);
            ADD_FAILURE() << "posted for " << c.due;
        } catch (const Refusal& e) {
            EXPECT_STREQ(kDueMismatchMessage, e.what());
        }
        EXPECT_EQ(before, counts()) << c.due;
    }
}

// 张伟 pays 139 with 50 from his stored value and 89 in cash. The test strips
// earn their 5 fixed points; the two thermometers and 5 carried, 55, earn 5
// more and a reward of 1; the instalment releases 10; the card takes 50; 1005
// accumulated points make him a 银卡会员.
TEST_F(SalePostingTest, AMemberPayingPartlyByStoredValue) {
    setUpMember(store);
    scan("2001000000104");  // 血糖试纸 89, special goods: 5 points
    scan("2001000000111");  // 电子体温计 25
    scan("2001000000111");
    SaleToPost s = sale(89);
    s.card = Money::fromDouble(50);
    s.memberNumber = "8800001";
    const std::string n = postSale(store.ctx, s);
    const std::string w = " where gl_djh='" + n + "'";
    EXPECT_EQ("990|1005|12944.5|47|261|4|02", memberRow(store));
    EXPECT_EQ("10", v("select pos_bcjf from jxc_posxsd" + w));
    EXPECT_EQ("990", v("select pos_zjf from jxc_posxsd" + w));
    EXPECT_EQ("1", v("select pos_jfye from jxc_posxsd" + w));
    EXPECT_EQ("1", v("select pos_zftype from jxc_posxsd" + w));
    EXPECT_EQ("50", v("select pos_czk from jxc_posxsd" + w));
    EXPECT_EQ("100002", v("select hy_sn from jxc_posxsd" + w));
    EXPECT_EQ("100002", v("select hy_sn from jxc_lsxsd" + w));
    EXPECT_EQ("10", v("select xf_je from jxc_hyxf" + w));

    // A sale without a member leaves the points columns at 0.
    screen.setInitValue("");
    scan("2001000000104");
    const std::string walkIn = postSale(store.ctx, sale(89));
    EXPECT_EQ("0|0|0", v("select pos_bcjf from jxc_posxsd where gl_djh='" + walkIn + "'") + "|" +
                           v("select pos_zjf from jxc_posxsd where gl_djh='" + walkIn + "'") + "|" +
                           v("select pos_jfye from jxc_posxsd where gl_djh='" + walkIn + "'"));
    EXPECT_EQ("990|1005|12944.5|47|261|4|02", memberRow(store));
}

// The card pays from the stored value in the store at the moment of posting
// (another till may have spent it since the member was chosen); without a
// member, or with a negative amount, it pays nothing. A refusal writes nothing.
TEST_F(SalePostingTest, ACardPaymentTheStoredValueDoesNotCoverIsRefused) {
    setUpMember(store);
    store.db.execSql("update jxc_hyxx set hy_zhje=30,hh_sn='' where hy_sn='100002'");
    store.db.execSql("delete from jxc_hyxf");
    store.session.memberBalance = "300";  // as shown when the member was chosen
    scan("2001000000104");                // 89
    struct Case {
        const char* member;
        double card;
        std::string message;
    } cases[] = {
        {"8800001", 50,
         std::string(kCardBalanceShortMessage) + "\r\n\r\n卡内余额：30.00，储值卡付款：50.00"},
        {"8800001", 30.01,
         std::string(kCardBalanceShortMessage) + "\r\n\r\n卡内余额：30.00，储值卡付款：30.01"},
        {"", 30, kCardWithoutMemberMessage},
        {"no-such-card", 30, kCardWithoutMemberMessage},
        {"8800001", -5, kNegativeTenderMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " " + std::to_string(c.card));
        SaleToPost s = sale(89 - c.card);
        s.card = Money::fromDouble(c.card);
        s.memberNumber = c.member;
        const std::string before = counts() + memberRow(store);
        try {
            postSale(store.ctx, s);
            ADD_FAILURE() << "posted";
        } catch (const Refusal& e) {
            EXPECT_EQ(c.message, e.what());
        }
        EXPECT_EQ(before, counts() + memberRow(store));
    }
    EXPECT_EQ("30", store.session.memberBalance);  // what the window offers now

    SaleToPost s = sale(59);
    s.card = Money::fromDouble(30);  // all there is
    s.memberNumber = "8800001";
    postSale(store.ctx, s);
    EXPECT_EQ("0", v("select hy_zhje from jxc_hyxx where hy_sn='100002'"));
}

// A failure inside the member's account (here its bonus group table is gone)
// leaves nothing of the sale: no record, no document, no points, no release.
TEST_F(SalePostingTest, AFailureInTheMemberPostingLeavesNothing) {
    setUpMember(store);
    scan("2001000000104");
    scan("2001000000111");
    scan("2001000000111");
    SaleToPost s = sale(89);
    s.card = Money::fromDouble(50);
    s.memberNumber = "8800001";
    auto state = [&] {
        return counts() + memberRow(store) + " hyxf=" + v("select count(*) from jxc_hyxf") + "/" +
               v("select sum(hs_zsje) from jxc_hyxf");
    };
    const std::string before = state();
    store.db.execSql("alter table jxc_hyyh rename to jxc_hyyh_away");
    EXPECT_THROW(postSale(store.ctx, s), DbError);
    store.db.execSql("alter table jxc_hyyh_away rename to jxc_hyyh");
    EXPECT_EQ(before, state());
    postSale(store.ctx, s);
    EXPECT_EQ("990|1005|12944.5|47|261|4|02", memberRow(store));
}

// The line edit panel's total shows this till's lines only, whatever another
// till enters under the same number.
TEST_F(SalePostingTest, ThePanelsTotalCountsOnlyThisTillsLines) {
    Till b(store, "管理员");
    ASSERT_EQ(ResetOutcome::Ready, b.screen.setInitValue(""));
    ASSERT_EQ(screen.saleNumber, b.screen.saleNumber);
    scan("2001000000104");  // this till: 89
    // The other till writes under the same number before it sees this till's line.
    SaleLine other;
    other.number = screen.saleNumber;
    other.goods = "10000012";
    other.operatorName = "管理员";
    other.qty = 1;
    other.amount = 3;
    insertSaleLine(b.db, other);
    screen.updateBottomJe();
    EXPECT_EQ("89", screen.total);
    b.screen.updateBottomJe();
    EXPECT_EQ("3", b.screen.total);
}

// Two tills open with the same number. Each sale must stay whole and apart:
// scanning after the other till moves the sale on with its lines; lines both
// tills wrote under one number before either saw the other's are parted when
// the first of them pays; document numbers are unique in the store.
TEST_F(SalePostingTest, TwoTillsStartingTogetherPostTwoWholeSales) {
    Till b(store, "管理员");
    ASSERT_EQ(ResetOutcome::Ready, b.screen.setInitValue(""));
    const std::string n = screen.saleNumber;
    ASSERT_EQ(n, b.screen.saleNumber);
    auto stock = [&](const char* goods) {
        return v(std::string("select kc_sl from jxc_kcsp where ck_sn='100001' and g_sn='") + goods +
                 "'") +
               "/" +
               v(std::string("select sum(t_sl) from jxc_tkc where ck_sn='100001' and g_sn='") +
                 goods + "'");
    };
    const std::string stripsBefore = stock("10000010"), swabsBefore = stock("10000012");

    scan("2001000000104");  // this till: 89 under n
    ASSERT_EQ(LookupOutcome::Added, b.screen.setFilterGoods("2001000000128", b.prompt));
    const std::string bNumber = b.screen.saleNumber;
    EXPECT_NE(n, bNumber);  // the other till's line was there: B moved on
    // Both tills checked the number before either wrote: a line of B under n too.
    b.screen.setInitValue(n);
    store.db.execSql(
        "insert into jxc_lsxssp (gl_djh,g_sn,a_name,ls_dj,ls_dzl,ls_dhdj,ls_sl,ls_cksl,ls_zsl,"
        "g_zhxs,dw_name,ls_je,ls_zje,ls_zhje,ls_taxdj,ls_cbj,ls_cbj2,ls_zcb,t_yxq,t_ph,t_scrq,"
        "t_mjph,t_zp) select '" +
        n +
        "',g_sn,a_name,ls_dj,ls_dzl,ls_dhdj,ls_sl,ls_cksl,ls_zsl,g_zhxs,dw_name,ls_je,ls_zje,"
        "ls_zhje,ls_taxdj,ls_cbj,ls_cbj2,ls_zcb,t_yxq,t_ph,t_scrq,t_mjph,t_zp from jxc_lsxssp "
        "where gl_djh='" +
        bNumber + "'");
    b.screen.updateBottomHjje();
    ASSERT_EQ("3", b.screen.total);

    // This till pays first: n is in use by B's lines, so the sale moves.
    const std::string mine = postSale(store.ctx, sale(89));
    EXPECT_NE(n, mine);
    EXPECT_NE(bNumber, mine);
    // B pays its two sales: n, and the one it moved to.
    SaleToPost bSale = sale(3);
    bSale.number = n;
    bSale.amountDue = Money::fromText("3");
    bSale.salesperson = getComboValue(b.screen.guides, b.screen.guide);
    EXPECT_EQ(n, postSale(b.ctx, bSale));
    bSale.number = bNumber;
    EXPECT_EQ(bNumber, postSale(b.ctx, bSale));

    for (const std::string& number : {mine, n, bNumber}) {
        const std::string w = " where gl_djh='" + number + "'";
        EXPECT_EQ("1", v("select count(*) from jxc_posxsd" + w)) << number;
        EXPECT_EQ("1", v("select count(*) from jxc_posxssp" + w)) << number;
        EXPECT_EQ("1", v("select count(*) from jxc_lsxssp" + w)) << number;
        EXPECT_EQ("1", v("select count(*) from jxc_goodslist" + w)) << number;
        EXPECT_EQ("1", v("select count(*) from jxc_xjyh" + w)) << number;
        EXPECT_EQ(v("select pos_yfje from jxc_posxsd" + w),
                  v("select sum(pos_zje) from jxc_posxssp" + w))
            << number;
    }
    EXPECT_EQ("89", v("select pos_yfje from jxc_posxsd where gl_djh='" + mine + "'"));
    // Stock left once per posted line: one box of strips, two of swabs.
    auto less = [](const std::string& before, int taken) {
        const size_t slash = before.find('/');
        return std::to_string(std::stoi(before.substr(0, slash)) - taken) + "/" +
               std::to_string(std::stoi(before.substr(slash + 1)) - taken);
    };
    EXPECT_EQ(less(stripsBefore, 1), stock("10000010"));
    EXPECT_EQ(less(swabsBefore, 2), stock("10000012"));

    // A case missed anyway fails loudly instead of merging.
    EXPECT_THROW(store.db.execSql("insert into jxc_posxsd (gl_djh) values ('" + n + "')"), DbError);
    EXPECT_THROW(store.db.execSql("insert into jxc_lsxsd (gl_djh) values ('" + n + "')"), DbError);
}

}  // namespace
}  // namespace pos::test

#include "checkout/payment.h"
#include "login/supervisor.h"
#include "sales/lineEdit.h"

namespace pos::test {
namespace {

// The quantity key never asks a supervisor.
class NoSupervisor : public SupervisorPrompt {
  public:
    void ask(const std::string&) override {}
};

// The negative-stock setting has one meaning at the scan, in the line edit
// panel and before payment: empty counts as "not allowed", like "0".
TEST_F(SalePostingTest, TheNegativeStockSettingGivesOneAnswerEverywhere) {
    struct Case {
        const char* stored;
        bool allowed;
    } cases[] = {{"", false}, {"0", false}, {"False", false}, {"1", true}, {"True", true}};
    NoSupervisor nobody;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("cs_kc '") + c.stored + "'");
        store.db.execSql("delete from jxc_lsxssp");
        store.db.execSql("delete from jxc_tkc where g_sn='NS1'");
        store.db.execSql("delete from jxc_goods where g_sn='NS1'");
        store.db.execSql(
            "insert into jxc_goods (g_sn,g_name,g_sptm,g_sj,g_lsj,dw_name,g_jy,g_dzll,g_pjjj) "
            "values ('NS1','负库存测试','69NS1',10,10,'盒',0,1,2)");
        store.db.execSql(
            "insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_sl) values "
            "('NS1','100001','B1','2026-01','','',1),"
            "('NS1','100001','B2','2026-06','','',5)");
        store.db.execSql(std::string("update jxc_xtcs set cs_kc='") + c.stored + "'");
        loadSystemParameters(store.ctx, {});
        screen.setInitValue(screen.saleNumber);
        const std::string n = screen.saleNumber, w = screen.warehouseCode();

        // The scan: the second box comes from the batch that still has stock,
        // or again from the earliest when the shop sells into negative stock.
        scan("69NS1");
        scan("69NS1");
        Query& lines = store.db.Q_Posxs;
        lines.last();
        EXPECT_EQ(c.allowed ? "B1" : "B2", lines.fieldText("t_ph"));

        // The panel: three boxes on the first line split over the batches, or not.
        const long long before = lines.recordCount();
        LineEditPanel panel = *openLineEdit(store.ctx, screen, 0, LineEditMode::Quantity, nobody);
        panel.newQty = 3;
        EXPECT_EQ(LineEditOutcome::Saved, saveLineEdit(store.ctx, screen, panel));
        EXPECT_EQ(c.allowed ? before : before + 1, store.db.Q_Posxs.recordCount());

        // Before payment: a shortage refuses, or asks.
        store.db.execSql("update jxc_lsxssp set ls_sl=9, ls_zsl=9 where gl_djh='" + n + "'");
        store.messages.clear();
        if (c.allowed) store.messages.answer(Answer::No);
        EXPECT_FALSE(checkBeforePayment(store.ctx, n, w));
        ASSERT_EQ(1u, store.messages.shown().size());
        EXPECT_EQ(c.allowed ? "信息提醒" : "系统提示", store.messages.shown()[0].caption);
    }
}

// Before the payment window opens: the per-sale limit refuses, a batch shortage
// refuses or, when negative stock is allowed, asks.
TEST_F(SalePostingTest, ChecksBeforePayment) {
    scan("2001000000104");  // 血糖试纸, batch stock 18
    const std::string n = screen.saleNumber, w = screen.warehouseCode();
    EXPECT_TRUE(checkBeforePayment(store.ctx, n, w));
    EXPECT_TRUE(store.messages.shown().empty());

    store.db.execSql("update jxc_lsxssp set ls_sl=20, ls_zsl=20 where gl_djh='" + n + "'");
    EXPECT_FALSE(checkBeforePayment(store.ctx, n, w));
    EXPECT_NE(store.messages.shown().back().text.find("不能销售！"), std::string::npos);
    store.params.cs_kc = "1";
    decodeSettings(store.params);
    store.messages.answer(Answer::No);
    EXPECT_FALSE(checkBeforePayment(store.ctx, n, w));
    store.messages.answer(Answer::Yes);
    EXPECT_TRUE(checkBeforePayment(store.ctx, n, w));
    EXPECT_EQ("信息提醒", store.messages.shown().back().caption);

    store.db.execSql("update jxc_goods set g_xzsl=3 where g_sn='10000010'");
    store.messages.clear();
    EXPECT_FALSE(checkBeforePayment(store.ctx, n, w));  // the limit comes first
    ASSERT_EQ(1u, store.messages.shown().size());
    EXPECT_NE(store.messages.shown()[0].text.find("不能超过这个数量"), std::string::npos);
}

}  // namespace
}  // namespace pos::test
