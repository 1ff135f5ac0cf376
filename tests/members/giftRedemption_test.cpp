#include "members/giftRedemption.h"

#include <gtest/gtest.h>

#include <memory>

#include "database/dbError.h"
#include "members/memberSelection.h"
#include "support/testStore.h"

namespace pos::test {
namespace {

// Demo gifts in the counter warehouse 门店药房 (100001).
constexpr const char* kSwabs = "10000012";  // 医用棉签: 50 points, stock 80, cost 1.2
constexpr const char* kBag = "10000013";    // 环保购物袋: 0 points, stock 300, cost 0.4
constexpr const char* kCup = "10000014";    // 保温杯: 500 points, stock 10, cost 25
// 张伟: member 100002, card 8800001, 980 points; 李娜: 100003, 8800002, 6500 points.
constexpr const char* kFirstNumber = "DH24061510001";

// The columns of the first row of `sql`, joined by '|'.
std::string row(TestStore& store, const std::string& sql) {
    Query& q = store.db.QuerySelect;
    store.db.openSelect(sql);
    std::string r;
    for (size_t i = 0; i < q.columns().size(); ++i)
        r += (i ? "|" : "") + q.value(static_cast<int>(i)).asText();
    q.close();
    return r;
}

class GiftRedemptionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        loadSystemParameters(store.ctx, {});
        redemption.activate();
    }

    // Picks the gift `code` in the picker and adds it.
    AddOutcome add(const std::string& code) {
        redemption.searchGifts(code);
        return redemption.addGift(0);
    }
    void lookUp(const std::string& card) { ASSERT_TRUE(redemption.lookUpMember(card)); }
    std::string value(const std::string& sql) { return row(store, sql); }
    std::string lastMessage() const {
        return store.messages.shown().empty() ? std::string() : store.messages.shown().back().text;
    }
    // What a confirm writes, to tell that a refused or failed one wrote nothing.
    std::string footprint() {
        return value("select count(*) from jxc_dhd") + "|" +
               value("select count(*) from jxc_yyfy") + "|" +
               value("select count(*) from jxc_goodslist where gl_flag='dh'") + "|" +
               value("select count(*) from jxc_log") + "|" +
               value("select sum(hy_jf) from jxc_hyxx") + "|" +
               value("select sum(kc_sl) from jxc_kcsp") + "|" +
               value("select sum(g_kc) from jxc_goods") + "|" +
               value("select count(*) from jxc_kcsp");
    }

    TestStore store;
    GiftRedemption redemption{store.ctx};
};

TEST_F(GiftRedemptionTest, ConfirmBooksTheDocumentPointsCostLedgerStockAndLog) {
    EXPECT_EQ(kFirstNumber, redemption.number);
    EXPECT_EQ("100001", redemption.warehouseCode());
    lookUp("8800001");
    EXPECT_EQ("张伟", redemption.member.name);
    EXPECT_EQ("银卡会员", redemption.member.level);
    EXPECT_EQ("980", redemption.member.points);
    ASSERT_EQ(AddOutcome::Added, add(kSwabs));
    EXPECT_FALSE(redemption.warehouseEnabled());
    ASSERT_EQ(AddOutcome::Added, add(kCup));
    // The same gift again is one more of its line.
    ASSERT_EQ(AddOutcome::Added, add(kSwabs));
    EXPECT_EQ(2, store.db.Q_Dhzp.recordCount());
    EXPECT_EQ("2|100", value("select dh_sl,dh_jf from jxc_dhzp where g_sn='10000012'"));

    ASSERT_TRUE(redemption.confirm());
    EXPECT_EQ("赠品兑换成功！", lastMessage());

    const std::string n = std::string("='") + kFirstNumber + "'";
    EXPECT_EQ("100002|2024-06-15 10:30:00|3|600|收银员|100001|兑换",
              value("select hy_sn,dh_dhrq,dh_sl,dh_jf,a_name,ck_sn,dh_note "
                    "from jxc_dhd where gl_djh" +
                    n));
    // Spendable points go, the points earned in total stay.
    EXPECT_EQ("380|1280", value("select hy_jf,hy_zjf from jxc_hyxx where hy_sn='100002'"));
    EXPECT_EQ("2024-06-15|费用|-27.4|100001|兑换赠品数量 3 的成本费用|收银员|费用|1|100001|现金|1",
              value("select fy_rq,fy_lx,fy_je,u_sn,fy_note,a_name,fy_sc,"
                    "fy_flag,de_sn,fy_kmmc,fy_chk from jxc_yyfy where gl_djh" +
                    n));
    // One ledger row per line, at the warehouse cost, the member as counterpart,
    // with the running stock and value after it.
    EXPECT_EQ("10000012|2|1.2|2.4|100002|张伟|门店药房|78|93.6",
              value("select g_sn,gl_sl,gl_dj,gl_je,ghs_sn,ghs_name,ck_name,"
                    "gl_kc,gl_kczje from jxc_goodslist where gl_flag='dh' and "
                    "g_sn='10000012' and gl_djh" +
                    n));
    EXPECT_EQ("2", value("select count(*) from jxc_goodslist where gl_djh" + n));
    EXPECT_EQ("78|78|9|9",
              value("select a.kc_sl,a.kc_zsl,b.kc_sl,b.kc_zsl from jxc_kcsp a,jxc_kcsp "
                    "b where a.ck_sn='100001' and b.ck_sn='100001' and a.g_sn='10000012' and "
                    "b.g_sn='10000014'"));
    EXPECT_EQ("78|9", value("select a.g_kc,b.g_kc from jxc_goods a,jxc_goods b where "
                            "a.g_sn='10000012' and b.g_sn='10000014'"));
    EXPECT_EQ(std::string("增加赠品兑换单") + kFirstNumber + "，共2种商品",
              value("select top 1 log_note from jxc_log order by id desc"));
    EXPECT_EQ(value("select sum(kc_sl) from jxc_kcsp where ck_sn='100001'"),
              value("select js_sl from jxc_kcjs where js_rq='2024-06' and ck_sn='100001'"));

    // Ready for the next document.
    EXPECT_EQ("DH24061510002", redemption.number);
    EXPECT_FALSE(redemption.hasLines());
    EXPECT_TRUE(redemption.member.code.empty());
}

// The member's points against the lines' points, compared as numbers.
TEST(GiftRedemptionPoints, RedeemsUpToThePointsHeld) {
    struct Case {
        const char* held;
        const char* giftPoints;  // of 医用棉签, two of them
        bool redeemed;
    } cases[] = {
        {"100", "50", true},       // exactly the points
        {"100", "50.5", false},    // one over
        {"100.5", "50.4", false},  // 100.8: below the next whole point is still short
        {"0", "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.held) + " points, gifts of " + c.giftPoints);
        TestStore store;
        loadSystemParameters(store.ctx, {});
        store.db.execSql(std::string("update jxc_hyxx set hy_jf=") + c.held +
                         " where hy_sn='100002'");
        store.db.execSql(std::string("update jxc_goods set g_zpjf=") + c.giftPoints +
                         " where g_sn='10000012'");
        GiftRedemption r(store.ctx);
        r.activate();
        ASSERT_TRUE(r.lookUpMember("8800001"));
        r.searchGifts(kSwabs);
        ASSERT_EQ(AddOutcome::Added, r.addGift(0));
        ASSERT_EQ(AddOutcome::Added, r.addGift(0));

        EXPECT_EQ(c.redeemed, r.confirm());
        const double left =
            std::stod(row(store, "select hy_jf from jxc_hyxx where hy_sn='100002'"));
        if (c.redeemed) {
            EXPECT_NEAR(std::stod(c.held) - 2 * std::stod(c.giftPoints), left, 1e-9);
            EXPECT_EQ("1", row(store, "select count(*) from jxc_dhd"));
        } else {
            EXPECT_EQ("积分不足，不能兑换！", store.messages.shown().back().text);
            EXPECT_NEAR(std::stod(c.held), left, 1e-9);
            EXPECT_EQ("0", row(store, "select count(*) from jxc_dhd"));
            EXPECT_TRUE(r.hasLines());
        }
    }
}

TEST_F(GiftRedemptionTest, PointsAreCheckedAsTheStoreHoldsThemAtConfirm) {
    lookUp("8800001");
    ASSERT_EQ(AddOutcome::Added, add(kCup));
    // Another till spends points after the lookup showed 980.
    store.db.execSql("update jxc_hyxx set hy_jf=400 where hy_sn='100002'");
    const std::string before = footprint();
    EXPECT_FALSE(redemption.confirm());
    EXPECT_EQ("积分不足，不能兑换！", lastMessage());
    EXPECT_EQ(before, footprint());
}

// A walk-in takes only 0-point gifts, and the gifts leave stock whether or not
// a member row stands for walk-ins.
TEST(GiftRedemptionWalkIn, TakesOnlyFreeGiftsAndMovesTheirStock) {
    for (bool walkInRow : {true, false}) {
        SCOPED_TRACE(walkInRow ? "with member 100001" : "without member 100001");
        TestStore store;
        loadSystemParameters(store.ctx, {});
        if (!walkInRow) store.db.execSql("delete from jxc_hyxx where hy_sn='100001'");
        GiftRedemption r(store.ctx);
        r.activate();
        const std::string points = row(store, "select sum(hy_jf) from jxc_hyxx");

        // Lines taken for a member do not pass as a walk-in's.
        ASSERT_TRUE(r.lookUpMember("8800001"));
        r.searchGifts(kSwabs);
        ASSERT_EQ(AddOutcome::Added, r.addGift(0));
        r.setWalkIn(true);
        EXPECT_TRUE(r.member.code.empty());
        EXPECT_FALSE(r.confirm());
        EXPECT_EQ("您只能兑换积分为0的商品！", store.messages.shown().back().text);
        store.db.execSql("delete from jxc_dhzp");
        r.openLines();

        EXPECT_EQ(AddOutcome::Refused, r.addGift(0));
        EXPECT_EQ("普通顾客只能兑换积分为0的商品！", store.messages.shown().back().text);
        EXPECT_FALSE(r.hasLines());
        r.searchGifts(kBag);
        ASSERT_EQ(AddOutcome::Added, r.addGift(0));
        ASSERT_TRUE(r.confirm());

        EXPECT_EQ("100001|0|1", row(store, "select hy_sn,dh_jf,dh_sl from jxc_dhd"));
        EXPECT_EQ(points, row(store, "select sum(hy_jf) from jxc_hyxx"));
        EXPECT_EQ("299", row(store,
                             "select kc_sl from jxc_kcsp where ck_sn='100001' and "
                             "g_sn='10000013'"));
        EXPECT_EQ("299", row(store, "select g_kc from jxc_goods where g_sn='10000013'"));
        EXPECT_EQ("100001|普通顾客|299",
                  row(store,
                      "select ghs_sn,ghs_name,gl_kc from jxc_goodslist where "
                      "gl_flag='dh'"));
        EXPECT_EQ("-0.4", row(store, "select fy_je from jxc_yyfy"));
    }
}

TEST_F(GiftRedemptionTest, AGiftWithoutCostWritesNoExpense) {
    store.db.execSql("update jxc_kcsp set kc_cbj=0 where g_sn='10000013'");
    redemption.setWalkIn(true);
    ASSERT_EQ(AddOutcome::Added, add(kBag));
    ASSERT_TRUE(redemption.confirm());
    EXPECT_EQ("1", value("select count(*) from jxc_dhd"));
    EXPECT_EQ("0", value("select count(*) from jxc_yyfy"));
    EXPECT_EQ("299", value("select kc_sl from jxc_kcsp where ck_sn='100001' and g_sn='10000013'"));
}

TEST_F(GiftRedemptionTest, AddingNeedsAMemberAndAWholeUnitInStock) {
    EXPECT_EQ(AddOutcome::NoMember, add(kCup));
    EXPECT_EQ("请先选择会员！", lastMessage());
    lookUp("8800002");
    store.db.execSql("update jxc_kcsp set kc_sl=0.5 where ck_sn='100001' and g_sn='10000014'");
    EXPECT_EQ(AddOutcome::Refused, add(kCup));
    EXPECT_EQ("该赠品数量不足，不能兑换！", lastMessage());
    EXPECT_FALSE(redemption.hasLines());
    EXPECT_EQ("0", value("select count(*) from jxc_dhzp"));
    // Nothing picked: nothing happens.
    redemption.searchGifts("没有这种赠品");
    EXPECT_EQ(AddOutcome::Nothing, redemption.addGift(0));
}

// F4 may raise a quantity beyond the stock; the confirm refuses it unless the
// shop allows negative stock.
TEST(GiftRedemptionStock, AQuantityAboveTheStockIsRefusedUnlessNegativeStockIsAllowed) {
    for (bool negativeAllowed : {false, true}) {
        SCOPED_TRACE(negativeAllowed ? "negative stock allowed" : "no negative stock");
        TestStore store;
        loadSystemParameters(store.ctx, {});
        store.params.cs_kc = negativeAllowed ? "1" : "0";
        decodeSettings(store.params);
        GiftRedemption r(store.ctx);
        r.activate();
        ASSERT_TRUE(r.lookUpMember("8800002"));
        r.searchGifts(kCup);
        ASSERT_EQ(AddOutcome::Added, r.addGift(0));
        EXPECT_FALSE(r.setQuantity(0, 0));
        EXPECT_EQ("数量必须大于0！", store.messages.shown().back().text);
        ASSERT_TRUE(r.setQuantity(0, 11));
        EXPECT_EQ("11|5500", row(store, "select dh_sl,dh_jf from jxc_dhzp"));

        EXPECT_EQ(negativeAllowed, r.confirm());
        const std::string stock =
            row(store, "select kc_sl from jxc_kcsp where ck_sn='100001' and g_sn='10000014'");
        if (negativeAllowed) {
            EXPECT_EQ("-1", stock);
            EXPECT_EQ("1000", row(store, "select hy_jf from jxc_hyxx where hy_sn='100003'"));
        } else {
            EXPECT_EQ("赠品“保温杯”库存不足，不能兑换！", store.messages.shown().back().text);
            EXPECT_EQ("10", stock);
            EXPECT_EQ("0", row(store, "select count(*) from jxc_dhd"));
            EXPECT_EQ("6500", row(store, "select hy_jf from jxc_hyxx where hy_sn='100003'"));
        }
    }
}

// A store error late in the confirm leaves nothing of it: no header, no points
// taken, no stock moved, the lines still there to try again.
TEST_F(GiftRedemptionTest, AFailureInTheConfirmLeavesNothingOfIt) {
    lookUp("8800001");
    ASSERT_EQ(AddOutcome::Added, add(kCup));
    ASSERT_EQ(AddOutcome::Added, add(kSwabs));
    const std::string before = footprint();
    store.db.execSql("drop table jxc_log");  // the log is written after the stock moved

    EXPECT_THROW(redemption.confirm(), DbError);
    store.db.execSql(
        "create table jxc_log (id INTEGER PRIMARY KEY,log_time TEXT,a_name TEXT,"
        "log_note TEXT)");
    EXPECT_EQ(before, footprint());
    EXPECT_EQ("2", value("select count(*) from jxc_dhzp where gl_djh='DH24061510001'"));
    EXPECT_EQ(kFirstNumber, redemption.number);

    // Once the store is sound again the same lines go through.
    ASSERT_TRUE(redemption.confirm());
    EXPECT_EQ("430", value("select hy_jf from jxc_hyxx where hy_sn='100002'"));
}

// Another till took the number: by its own lines in progress or by a posted
// document. This till's document moves to a free number with its lines; the
// other's lines are neither counted nor touched.
TEST(GiftRedemptionNumbers, AnotherTillsDocumentUnderTheSameNumberIsLeftAlone) {
    for (bool posted : {false, true}) {
        SCOPED_TRACE(posted ? "a posted document" : "lines in progress");
        TestStore store;
        loadSystemParameters(store.ctx, {});
        GiftRedemption r(store.ctx);
        r.activate();
        const std::string n = r.number;
        ASSERT_TRUE(r.lookUpMember("8800002"));
        r.searchGifts(kCup);
        ASSERT_EQ(AddOutcome::Added, r.addGift(0));

        store.db.execSql("insert into jxc_dhzp (gl_djh,g_sn,dh_zpjf,dh_sl,dh_jf,a_name) values ('" +
                         n + "','10000012',50,3,150,'管理员')");
        if (posted)
            store.db.execSql(
                "insert into jxc_dhd (gl_djh,hy_sn,dh_dhrq,dh_sl,dh_jf,a_name,ck_sn,dh_note) "
                "values ('" +
                n + "','100002','2024-06-15 10:29:00',3,150,'管理员','100001','兑换')");

        // A refusal keeps the lines where the window finds them.
        store.db.execSql("update jxc_hyxx set hy_jf=499 where hy_sn='100003'");
        EXPECT_FALSE(r.confirm());
        r.openLines();
        EXPECT_TRUE(r.hasLines());
        store.db.execSql("update jxc_hyxx set hy_jf=6500 where hy_sn='100003'");

        ASSERT_TRUE(r.confirm());
        const std::string mine = row(store, "select gl_djh from jxc_dhd where a_name='收银员'");
        EXPECT_NE(n, mine);
        EXPECT_EQ("1|500",
                  row(store, "select dh_sl,dh_jf from jxc_dhd where gl_djh='" + mine + "'"));
        EXPECT_EQ("10000014", row(store, "select g_sn from jxc_dhzp where gl_djh='" + mine + "'"));
        EXPECT_EQ("管理员|3",
                  row(store, "select a_name,dh_sl from jxc_dhzp where gl_djh='" + n + "'"));
        EXPECT_EQ("1", row(store, "select count(*) from jxc_goodslist where gl_flag='dh'"));
        EXPECT_EQ("80", row(store,
                            "select kc_sl from jxc_kcsp where ck_sn='100001' and "
                            "g_sn='10000012'"));
        EXPECT_EQ("6000", row(store, "select hy_jf from jxc_hyxx where hy_sn='100003'"));
    }
}

TEST_F(GiftRedemptionTest, AddingUnderATakenNumberTakesTheEarlierLinesAlong) {
    const std::string n = redemption.number;
    lookUp("8800002");
    ASSERT_EQ(AddOutcome::Added, add(kCup));
    store.db.execSql("insert into jxc_dhzp (gl_djh,g_sn,dh_zpjf,dh_sl,dh_jf,a_name) values ('" + n +
                     "','10000012',50,3,150,'管理员')");
    ASSERT_EQ(AddOutcome::Added, add(kSwabs));
    EXPECT_NE(n, redemption.number);
    EXPECT_EQ(2, store.db.Q_Dhzp.recordCount());
    EXPECT_EQ("2", value("select count(*) from jxc_dhzp where a_name='收银员' and gl_djh='" +
                         redemption.number + "'"));
    EXPECT_EQ("管理员", value("select a_name from jxc_dhzp where gl_djh='" + n + "'"));
}

TEST_F(GiftRedemptionTest, MemberLookupByCardOrTelephoneWithoutPassword) {
    const struct {
        const char* typed;
        const char* card;  // empty: not found
    } cases[] = {
        {"8800002", "8800002"},        // 李娜 has a password; none is asked
        {" 13800000001 ", "8800001"},  // mobile, trimmed
        {"057186001111", "8800002"},   // telephone
        {"8800006", ""},               // disabled card
        {"ZW", ""},                    // letter codes are not looked up here
        {"", ""},                      // would match every member without a telephone
        {"8800001' or '1'='1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        store.messages.clear();
        EXPECT_EQ(*c.card != 0, redemption.lookUpMember(c.typed));
        EXPECT_EQ(c.card, redemption.member.card);
        if (*c.card == 0) {
            EXPECT_EQ("该会员信息不存在，请重新输入！", lastMessage());
            EXPECT_TRUE(redemption.member.code.empty());
        }
    }
}

// The redemption finds a member as the till's member selection does: a card
// with characters the registration keeps ("VIP-0008") and a member whose
// level row is missing are found by both, as the same member.
TEST_F(GiftRedemptionTest, FindsAMemberAsTheTillsSelectionDoes) {
    store.db.execSql("update jxc_hyxx set hy_bh='VIP-0008',hy_mm='' where hy_sn='100009'");
    store.db.execSql("update jxc_hyxx set hl_sn='GONE' where hy_sn='100004'");  // 8800003
    for (const char* card : {"VIP-0008", " VIP-0008 ", "8800003"}) {
        SCOPED_TRACE(card);
        MemberPanel panel;
        ASSERT_EQ(MemberChoice::Attached,
                  selectMember(store.ctx, panel, card, "", "XS24061510001", "收银员"));
        ASSERT_TRUE(redemption.lookUpMember(card));
        EXPECT_EQ(panel.number, redemption.member.card);
        EXPECT_EQ(panel.name, redemption.member.name);
        EXPECT_EQ(panel.level, redemption.member.level);
        EXPECT_EQ(panel.points, redemption.member.points);
    }
    EXPECT_EQ("", redemption.member.level);  // no level row: none shown
}

TEST_F(GiftRedemptionTest, ThePickerListsGiftsInUseWithStockRowsOfTheWarehouse) {
    auto listed = [&] {
        std::string v;
        Query& q = store.db.Q_GoodsCX;
        for (q.first(); !q.eof(); q.next()) v += (v.empty() ? "" : ",") + q.fieldText("g_sn");
        return v;
    };
    redemption.searchGifts("");
    EXPECT_EQ("10000012,10000013,10000014", listed());
    redemption.searchGifts(" bwb ");  // letter code, any case
    EXPECT_EQ("10000014", listed());
    redemption.searchGifts("棉签");
    EXPECT_EQ("10000012", listed());
    redemption.searchGifts("%");  // typed text matches literally
    EXPECT_EQ("", listed());
    store.db.execSql("update jxc_goods set g_sy=0 where g_sn='10000013'");
    redemption.searchGifts("");
    EXPECT_EQ("10000012,10000014", listed());
    redemption.warehouse = 1;  // 中心仓库 keeps no gifts
    redemption.searchGifts("");
    EXPECT_EQ("", listed());
}

TEST_F(GiftRedemptionTest, DeletingALineAsksFirst) {
    lookUp("8800002");
    ASSERT_EQ(AddOutcome::Added, add(kCup));
    store.messages.answer(Answer::No);
    EXPECT_FALSE(redemption.deleteLine(0));
    EXPECT_TRUE(redemption.hasLines());
    store.messages.answer(Answer::Yes);
    EXPECT_TRUE(redemption.deleteLine(0));
    EXPECT_EQ("您确定要删除赠品信息吗！", lastMessage());
    EXPECT_FALSE(redemption.hasLines());
    EXPECT_TRUE(redemption.warehouseEnabled());
}

// Closing with lines: Yes saves, No drops this operator's lines, Cancel stays.
TEST(GiftRedemptionClose, ClosingWithLinesAsksWhetherToSave) {
    const struct {
        Answer answer;
        RedemptionClose outcome;
        const char* headers;
        const char* ownLines;
    } cases[] = {
        {Answer::Yes, RedemptionClose::Close, "1", "1"},
        {Answer::No, RedemptionClose::Close, "0", "0"},
        {Answer::Cancel, RedemptionClose::Stay, "0", "1"},
    };
    for (const auto& c : cases) {
        TestStore store;
        loadSystemParameters(store.ctx, {});
        GiftRedemption r(store.ctx);
        r.activate();
        ASSERT_TRUE(r.lookUpMember("8800002"));
        r.searchGifts(kCup);
        ASSERT_EQ(AddOutcome::Added, r.addGift(0));
        store.db.execSql(
            "insert into jxc_dhzp (gl_djh,g_sn,dh_zpjf,dh_sl,dh_jf,a_name) values "
            "('DH24061510099','10000012',50,1,50,'管理员')");
        store.messages.answer(c.answer);
        EXPECT_EQ(c.outcome, r.close());
        EXPECT_EQ("当前单据还未保存，是否保存？", store.messages.shown().front().text);
        EXPECT_EQ(c.headers, row(store, "select count(*) from jxc_dhd"));
        EXPECT_EQ(c.ownLines, row(store, "select count(*) from jxc_dhzp where a_name='收银员'"));
        EXPECT_EQ("1", row(store, "select count(*) from jxc_dhzp where a_name='管理员'"));
        EXPECT_EQ(c.outcome == RedemptionClose::Stay, store.db.Q_Dhzp.active());
    }
}

}  // namespace
}  // namespace pos::test
