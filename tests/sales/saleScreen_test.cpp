/*
 * Tests the sale screen against a test store: a SaleScreen is built on the store's context and a
 * recording customer display, reset with setInitValue, and then driven by scans through
 * setFilterGoods. Each test checks the sale's lines in the store's Q_Posxs query, the screen's
 * total, status and warehouse lock, and the messages the store recorded. Helpers insert goods and
 * batches straight into the tables to set up batch, stock and cost cases. The fixture's SetUp
 * requires a Ready reset, so every test starts from a new sale with a number and no lines.
 */
#include "sales/saleScreen.h"

#include <gtest/gtest.h>

#include "common/textGuards.h"
#include "document/linePrice.h"
#include "sales/customerDisplay.h"
#include "sales/lineChecks.h"
#include "support/testStore.h"

namespace pos::test {
namespace {

// Registration stub: each ask() is counted and answered with a fixed buyer name and five empty
// fields, so restricted goods can be scanned without a window.
class NoRegistration : public RegistrationPrompt {
  public:
    int asked = 0;
    BuyerRegistration ask() override {
        ++asked;
        return {"张三", "", "", "", "", ""};
    }
};

// Customer display stub that keeps every total it is given, in order: front() is the reset's
// amount and back() is the latest one.
class RecordingDisplay : public CustomerDisplay {
  public:
    std::vector<std::string> shown;
    void showTotal(const std::string& a) override { shown.push_back(a); }
};

class SaleScreenTest : public ::testing::Test {
  protected:
    // Starts from default SystemParameters, then loads the stored settings over them, so each test
    // sees the store's settings and nothing set by hand.
    void SetUp() override {
        store.params = SystemParameters{};
        loadSystemParameters(store.ctx, {});
        ASSERT_EQ(ResetOutcome::Ready, screen.setInitValue(""));
    }
    // A goods of our own with batches in the counter's warehouse 100001.
    void goods(const std::string& code, double price, const std::string& extra = "") {
        // Inserts goods with both prices equal to price, the unit 盒, g_jy 0, g_dzll 1 and g_pjjj
        // 2; the barcode is "69" plus the code, so scan("69T1") finds T1. An extra of the form
        // "column=value" adds one column: the text before '=' joins the column list and the text
        // after it joins the values. For example, "g_jj=6" adds ",g_jj" and ",6". An empty extra
        // adds nothing to either list.
        store.db.execSql(
            "insert into jxc_goods (g_sn,g_name,g_sptm,g_sj,g_lsj,dw_name,g_jy,g_dzll," +
            std::string("g_pjjj") + (extra.empty() ? "" : "," + extra.substr(0, extra.find('='))) +
            ") values ('" + code + "','测试" + code + "','69" + code + "'," +
            std::to_string(price) + "," + std::to_string(price) + ",'盒',0,1,2" +
            (extra.empty() ? "" : "," + extra.substr(extra.find('=') + 1)) + ")");
    }
    // Adds one batch of the goods in warehouse 100001 with the given expiry and quantity; the
    // production date and the other batch field are left empty.
    void batch(const std::string& code, const std::string& no, const std::string& expiry,
               double qty) {
        store.db.execSql(
            "insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_sl) values ('" + code +
            "','100001','" + no + "','" + expiry + "','','','" + std::to_string(qty) + "')");
    }
    // With the default row of -1, it reads the last line, which is the one the latest scan added;
    // otherwise it reads the given row. Either way, it moves the query's cursor.
    std::string line(const std::string& field, int row = -1) {
        Query& q = store.db.Q_Posxs;
        if (row < 0)
            q.last();
        else
            q.moveTo(row);
        return q.fieldText(field);
    }
    // Returns Added, Choose or NotFound, which tells a line added apart from a pick list offered
    // and from nothing found.
    LookupOutcome scan(const std::string& key) { return screen.setFilterGoods(key, prompt); }

    TestStore store;
    RecordingDisplay display;
    NoRegistration prompt;
    // Declared after store, display and prompt, which are built first because members are
    // constructed in declaration order, so the screen can take store.ctx and display at
    // construction.
    SaleScreen screen{store.ctx, display};
};

TEST_F(SaleScreenTest, ANewSaleHasANumberTheListsAndNoLines) {
    EXPECT_EQ("XS24061510001", screen.saleNumber);
    EXPECT_EQ("门店药房", screen.warehouses[static_cast<size_t>(screen.warehouse)].text);
    EXPECT_EQ("100001", screen.warehouseCode());
    EXPECT_GE(screen.guide, 0);
    EXPECT_EQ(10, screen.gridFontSize);  // the demo's grid font
    // With no font rows stored, a reset with the current number falls back to the size 14 and
    // keeps the same number.
    store.db.execSql("delete from jxc_posfont");
    screen.setInitValue(screen.saleNumber);
    EXPECT_EQ(14, screen.gridFontSize);  // none stored
    EXPECT_EQ("XS24061510001", screen.saleNumber);
    EXPECT_EQ("待销售状态", screen.status);
    EXPECT_FALSE(screen.hasLines());
    // The reset pushes "0.00" to the display before any scan.
    EXPECT_EQ("0.00", display.shown.front());
}

TEST_F(SaleScreenTest, AScanAddsALineWithPriceCostAndTotals) {
    EXPECT_EQ(LookupOutcome::Added, scan("2001000000104"));  // 血糖试纸 89.00
    ASSERT_EQ(1, store.db.Q_Posxs.recordCount());
    EXPECT_EQ("10000010", line("g_sn"));
    EXPECT_EQ("89", line("ls_dj"));
    // ls_dzl is the line's rate and ls_zsl its quantity in base units; a single-unit goods gives 1
    // for each.
    EXPECT_EQ("1", line("ls_dzl"));
    EXPECT_EQ("1", line("ls_sl"));
    EXPECT_EQ("1", line("ls_zsl"));
    EXPECT_EQ("52", line("ls_cbj"));  // average cost of the ledger
    EXPECT_EQ("血糖试纸", line("g_name"));
    EXPECT_EQ("收银员", line("a_name"));
    EXPECT_EQ("89", screen.total);
    EXPECT_EQ("销售状态", screen.status);
    // Once a line exists, the warehouse can no longer be changed.
    EXPECT_FALSE(screen.warehouseEnabled);
    EXPECT_EQ("89", display.shown.back());
    // Scanning again adds a second line; lines are never merged.
    EXPECT_EQ(LookupOutcome::Added, scan("10000010"));
    EXPECT_EQ(2, store.db.Q_Posxs.recordCount());
    EXPECT_EQ("178", screen.total);
}

// The terminal ended with a sale on the screen (power cut, kill): started
// again, the same number shows the lines, and the total, the status and the
// warehouse lock follow them, not the reset's "0".
TEST_F(SaleScreenTest, ASaleLeftFromAnEarlierRunShowsItsTotal) {
    scan("2001000000104");  // 89
    scan("2001000000128");  // 3
    const std::string number = screen.saleNumber;

    // A second screen on the same store stands for the restarted terminal; its own display shows
    // that the reset pushes the restored total 89 + 3 = 92.
    RecordingDisplay poleAgain;
    SaleScreen again{store.ctx, poleAgain};
    ASSERT_EQ(ResetOutcome::Ready, again.setInitValue(""));
    EXPECT_EQ(number, again.saleNumber);
    EXPECT_EQ(2, store.db.Q_Posxs.recordCount());
    EXPECT_EQ("92", again.total);
    EXPECT_EQ("销售状态", again.status);
    EXPECT_FALSE(again.warehouseEnabled);
    EXPECT_EQ("92", poleAgain.shown.back());
}

// The menu's top-up: the window gets the attached member's code, and only a
// top-up it reports brings the new balance to the panel.
TEST_F(SaleScreenTest, ATopUpShowsTheNewBalance) {
    // Without a member, runTopUp returns false and never runs the window callback; ADD_FAILURE
    // fails the test if it does.
    EXPECT_FALSE(screen.runTopUp([] { ADD_FAILURE() << "no window without a member"; }));
    screen.attachMember("100002");  // 张伟, balance 300
    int notices = 0;
    screen.changed = [&] { ++notices; };
    std::string handed;
    // The callback leaves dialogResult alone, so the top-up counts as not done: the result is
    // false, the balance stays 300 and no notice is sent, but the member code was still handed
    // over in session.memberSnArg.
    EXPECT_FALSE(screen.runTopUp([&] { handed = store.session.memberSnArg; }));  // left
    EXPECT_EQ("100002", handed);
    EXPECT_EQ("300", screen.member.balance);
    EXPECT_EQ(0, notices);

    store.messages.clear();
    // Stands in for a top-up window that adds 110 and reports Ok: the balance is read back as 300
    // + 110 = 410 into both the screen and the session, one notice and the success message follow,
    // and memberSnArg and dialogResult are cleared for the next top-up.
    EXPECT_TRUE(screen.runTopUp([&] {
        store.db.execSql("update jxc_hyxx set hy_zhje=hy_zhje+110 where hy_sn='100002'");
        store.session.dialogResult = DialogResult::Ok;
    }));
    EXPECT_EQ("410", screen.member.balance);
    EXPECT_EQ("410", store.session.memberBalance);
    EXPECT_EQ(1, notices);
    EXPECT_EQ(std::vector<std::string>{"会员充值成功！"}, store.messages.texts());
    EXPECT_TRUE(store.session.memberSnArg.empty());
    EXPECT_EQ(DialogResult::None, store.session.dialogResult);
}

// The menu's guards: a top-up needs a member, the handover an empty sale; and
// the window hears once from each operation, however many steps it took.
TEST_F(SaleScreenTest, GuardsAndOneNoticePerOperation) {
    int notices = 0;
    screen.changed = [&] { ++notices; };
    // The refusal is both the false result and the message shown.
    EXPECT_FALSE(screen.mayTopUp());
    EXPECT_EQ("请先选中会员，然后才能充值！", store.messages.shown().back().text);
    EXPECT_TRUE(screen.mayHandOver());
    screen.attachMember("100002");  // 张伟, balance 300
    EXPECT_TRUE(screen.hasMember());
    EXPECT_EQ("300", store.session.memberBalance);
    EXPECT_TRUE(screen.mayTopUp());
    // Attaching a member sets the session balance and sends one notice.
    EXPECT_EQ(1, notices);

    scan("2001000000104");  // lookup, line, totals, grid: one notice
    EXPECT_EQ(2, notices);
    store.messages.clear();
    EXPECT_FALSE(screen.mayHandOver());
    EXPECT_EQ("系统处于销售状态，不能换班！", store.messages.shown().back().text);
    // An empty code detaches the member and clears the session balance.
    screen.attachMember("");
    EXPECT_FALSE(screen.hasMember());
    EXPECT_EQ("", store.session.memberBalance);
}

// B1 expires first but holds 1, and B2 holds 5. The first scan takes B1. The second scan finds
// B1's single unit already held by this sale, so it takes B2.
TEST_F(SaleScreenTest, BatchesGoByEarliestExpiryWithinTheStockRule) {
    goods("T1", 10);
    batch("T1", "B2", "2025-03-31", 5);
    batch("T1", "B1", "2025-01-31", 1);
    EXPECT_EQ(LookupOutcome::Added, scan("69T1"));
    EXPECT_EQ("B1", line("t_ph"));
    EXPECT_EQ(LookupOutcome::Added, scan("69T1"));  // B1 has no stock left for this sale
    EXPECT_EQ("B2", line("t_ph"));

    // Negative stock allowed: the earliest batch again.
    store.params.cs_kc = "1";
    // The changed parameter takes effect only after decodeSettings. With negative stock allowed,
    // the earliest batch B1 is taken again even though it has nothing left.
    decodeSettings(store.params);
    EXPECT_EQ(LookupOutcome::Added, scan("69T1"));
    EXPECT_EQ("B1", line("t_ph"));
}

TEST_F(SaleScreenTest, TiesOnTheEarliestExpiryAreOfferedForAPick) {
    goods("T2", 10);
    batch("T2", "X1", "2025-06-30", 5);
    batch("T2", "X2", "2025-06-30", 5);
    batch("T2", "X3", "2026-06-30", 5);
    // X1 and X2 share the earliest expiry, so only those two are offered and X3 is not. No line is
    // added until a pick is made.
    EXPECT_EQ(LookupOutcome::Choose, scan("T2"));
    EXPECT_EQ(2, store.db.Q_PosGoods.recordCount());
    EXPECT_FALSE(screen.hasLines());
    store.db.Q_PosGoods.moveTo(1);
    std::string picked = store.db.Q_PosGoods.fieldText("t_ph");
    // selectGoods adds the batch in the given row of Q_PosGoods.
    EXPECT_TRUE(screen.selectGoods(1, prompt));
    EXPECT_EQ(picked, line("t_ph"));
}

TEST_F(SaleScreenTest, APartOfANameListsEveryBatchOfEveryMatchingGoods) {
    EXPECT_EQ(LookupOutcome::Choose, scan("布洛芬"));
    // Three batches in the warehouse; the expired one has stock and is listed too.
    EXPECT_EQ(3, store.db.Q_PosGoods.recordCount());
    // A letter code matches goods just as a part of the name does.
    EXPECT_EQ(LookupOutcome::Choose, scan("MXL"));  // letter code 阿莫西林: two batches
    EXPECT_EQ(LookupOutcome::NotFound, scan("没有这种商品"));
    EXPECT_EQ("仓库里没有所查询的商品信息，请重新输入！", store.messages.shown().back().text);
    EXPECT_EQ(LookupOutcome::NotFound, scan("10000016"));  // off sale
}

TEST_F(SaleScreenTest, BoxUnitAndExtraBarcode) {
    // A box counts as 1 in ls_sl and 10 in ls_zsl. ls_dj is the box price 95, ls_lsj is 100, and
    // the cost is 10 × 5.2 = 52, with the base cost kept in ls_cbj2.
    EXPECT_EQ(LookupOutcome::Added, scan("2002000000019"));  // 口罩 box of 10
    EXPECT_EQ("盒", line("dw_name"));
    EXPECT_EQ("1", line("ls_sl"));
    EXPECT_EQ("10", line("ls_zsl"));
    EXPECT_EQ("95", line("ls_dj"));  // the box price
    EXPECT_EQ("100", line("ls_lsj"));
    EXPECT_EQ("52", line("ls_cbj"));  // ten times the base cost 5.2
    EXPECT_EQ("5.2", line("ls_cbj2"));

    // The extra barcode's note goes into g_tmbz and is appended to the name.
    EXPECT_EQ(LookupOutcome::Added, scan("2003000000016"));  // 维生素C, old packaging
    EXPECT_EQ(" 旧包装", line("g_tmbz"));
    EXPECT_EQ("维生素C片 旧包装", line("g_name"));
}

TEST_F(SaleScreenTest, TheStockRuleCountsWhatTheSaleHoldsInBaseUnitsAndTheGridFollows) {
    // The warehouse holds 15. The first box holds 10; a second box would bring it to 20 and is
    // refused; a single unit brings it to 11; and deleting row 0, the first box, brings the held
    // amount back to 1, so a box fits again.
    store.db.execSql("update jxc_tkc set t_sl=15 where g_sn='10000008' and ck_sn='100001'");
    EXPECT_EQ(LookupOutcome::Added, scan("2002000000019"));     // a box of 10: 10 of 15 held
    EXPECT_EQ(LookupOutcome::NotFound, scan("2002000000019"));  // a second box needs 20
    EXPECT_EQ(LookupOutcome::Added, scan("2001000000081"));     // one more: 11 of 15
    EXPECT_EQ(LookupOutcome::Added, scan("2001000000128"));
    // A line deleted gives its quantity back.
    screen.delCurrRec(0);
    EXPECT_EQ(LookupOutcome::Added, scan("2002000000019"));

    // The grid as the scans left it is the grid read again from the store.
    Query& q = store.db.Q_Posxs;
    // Copies every cell as text so it can be compared after the grid is read again.
    std::vector<std::vector<std::string>> shown;
    for (int r = 0; r < q.recordCount(); ++r) {
        shown.emplace_back();
        for (int c = 0; c < static_cast<int>(q.columns().size()); ++c)
            shown.back().push_back(q.valueAt(r, c).asText());
    }
    const std::vector<std::string> columns = q.columns();
    // Re-reading the sale from the store must give the same columns and cells as the lines built
    // up by the scans and the deletion.
    screen.openGridViewData(screen.saleNumber);
    EXPECT_EQ(columns, q.columns());
    ASSERT_EQ(shown.size(), static_cast<size_t>(q.recordCount()));
    for (int r = 0; r < q.recordCount(); ++r)
        for (int c = 0; c < static_cast<int>(q.columns().size()); ++c)
            EXPECT_EQ(shown[r][c], q.valueAt(r, c).asText()) << q.columns()[c] << " of row " << r;
}

// Each case sets the member day, the member number and the member's rate label straight on the
// screen, then checks the new line's price ls_dj and rate ls_dzl. Lines pile up across the cases,
// and line() reads the last one.
TEST_F(SaleScreenTest, PricingPrecedence) {
    struct Case {
        const char* what;
        const char* memberDay;
        const char* member;      // hy_bh, empty for none
        const char* memberRate;  // hl_zk label
        const char* key;
        const char* price;
        const char* rate;
    } cases[] = {
        {"special price, non-member", "", "", "", "2001000000203", "7.5", "1"},
        {"special member price", "", "8800002", "0.9", "2001000000203", "7", "1"},
        {"level discount beats special and level rate", "", "8800002", "0.9", "2001000000098",
         "199", "0.85"},
        {"member level rate", "", "8800001", "0.95", "2001000000104", "89", "0.95"},
        {"goods' own rate for a non-member", "", "", "", "2001000000340", "45", "0.9"},
        {"goods' own rate gives way to the member's", "", "8800001", "0.95", "2001000000340", "45",
         "0.95"},
        {"member day, member", "1", "8800004", "0.85", "2001000000104", "89", "0.95"},
        {"member day, non-member pays the full price", "1", "", "", "2001000000340", "45", "1"},
    };
    // The member is set directly, so no lookup runs; an empty number stands for a non-member.
    for (const Case& c : cases) {
        store.params.memberDay = c.memberDay;
        screen.member.number = c.member;
        screen.member.discount = c.memberRate;
        ASSERT_EQ(LookupOutcome::Added, scan(c.key)) << c.what;
        EXPECT_EQ(c.price, line("ls_dj")) << c.what;
        EXPECT_EQ(c.rate, line("ls_dzl")) << c.what;
    }
}

// Against the test store's clock of 2024-06-15 10:30, a period that ended at 10:00 gives the list
// price 8. Moving the end to 23:59:59 brings back the special price 6.5.
TEST_F(SaleScreenTest, SpecialPriceOnlyWithinItsPeriod) {
    // 维生素C: special 6.5 limited to a period.
    store.db.execSql(
        "update jxc_goods set g_ks='2024-06-01 00:00:00', g_js='2024-06-15 10:00:00' "
        "where g_sn='10000007'");
    scan("2001000000074");
    EXPECT_EQ("8", line("ls_dj"));  // the period ended this morning
    store.db.execSql("update jxc_goods set g_js='2024-06-15 23:59:59' where g_sn='10000007'");
    scan("2001000000074");
    EXPECT_EQ("6.5", line("ls_dj"));
}

TEST_F(SaleScreenTest, CustomerPriceTypesAndQuotations) {
    // With both settings on and decoded, customer 100001's price type 1002 takes g_sj2. A
    // quotation stored for the customer and goods wins over it, rounded to two decimals: 77.456
    // becomes 77.46.
    store.params.cs_xsdj = "1";
    store.params.cs_cs013 = "1";
    decodeSettings(store.params);
    store.db.execSql("update jxc_khxx set kt_sn='1002' where kh_sn='100001'");
    store.db.execSql("update jxc_goods set g_sj2=80 where g_sn='10000010'");
    EXPECT_EQ("80", getPrice(store.ctx, "100001", "10000010"));
    EXPECT_EQ("85.5", getUnitPrice(store.ctx, "100001", "10000008", "盒"));  // g_sj2 of the box
    store.db.execSql("insert into jxc_khbj (kh_sn,g_sn,kb_bj) values ('100001','10000010',77.456)");
    EXPECT_EQ("77.46", getPrice(store.ctx, "100001", "10000010"));  // newest quotation, rounded
    // 盒 gives that goods' factor of 10, while 包 gives 1.
    EXPECT_EQ(10, getUnitFactor(store.ctx, "10000008", "盒"));
    EXPECT_EQ(1, getUnitFactor(store.ctx, "10000008", "包"));
}

// The cost is checked as each source is added. Goods only gives g_pjjj 2. A stock row gives 3. A
// ledger entry dated after the sale date gives 4.444, shown as 4.44. An entry on or before the
// date gives 5. Finally, the fixed-cost flag makes g_jj 6 win over all of them.
TEST_F(SaleScreenTest, CostFallsBackFromLedgerToStockToGoods) {
    goods("T3", 10);
    EXPECT_EQ("2", getCostPrice(store.ctx, "T3", "100001", "2024-06-15"));  // g_pjjj
    store.db.execSql("insert into jxc_kcsp (ck_sn,g_sn,kc_cbj,kc_sl) values ('100001','T3',3,0)");
    EXPECT_EQ("3", getCostPrice(store.ctx, "T3", "100001", "2024-06-15"));
    store.db.execSql(
        "insert into jxc_goodslist (g_sn,ck_sn,gl_kdrq,gl_pjjj) values "
        "('T3','100001','2024-06-20',4.444)");
    EXPECT_EQ("4.44",
              getCostPrice(store.ctx, "T3", "100001", "2024-06-15"));  // first after the date
    store.db.execSql(
        "insert into jxc_goodslist (g_sn,ck_sn,gl_kdrq,gl_pjjj) values "
        "('T3','100001','2024-06-10',5)");
    EXPECT_EQ("5", getCostPrice(store.ctx, "T3", "100001", "2024-06-15"));
    store.db.execSql("update jxc_goods set g_gdcbj=1, g_jj=6 where g_sn='T3'");
    EXPECT_EQ("6", getCostPrice(store.ctx, "T3", "100001", "2024-06-15"));  // fixed cost
}

TEST_F(SaleScreenTest, EntryKeysAndRefusedCharacters) {
    // The spaces around the text are trimmed, the part from a full-width comma onward is dropped,
    // and inner spaces are kept; a key of only blanks becomes empty.
    EXPECT_EQ("ABC", SaleScreen::entryKey("  ABC，123 "));
    EXPECT_EQ("", SaleScreen::entryKey("   "));
    EXPECT_EQ("A B", SaleScreen::entryKey(" A B "));
    for (char c : std::string("!%&',=?@[\\]^\"")) EXPECT_TRUE(isRefusedInputCharacter(c));
    for (char c : std::string("aZ09-./ ")) EXPECT_FALSE(isRefusedInputCharacter(c));
}

TEST_F(SaleScreenTest, DeletingLinesAndTheRegistration) {
    scan("2001000000104");
    scan("2001000000128");
    store.session.buyerName = "张三";
    // Deleting one line keeps the buyer's registration while a line is left.
    screen.delCurrRec(0);
    EXPECT_EQ(1, store.db.Q_Posxs.recordCount());
    EXPECT_EQ("10000012", line("g_sn"));
    EXPECT_EQ("张三", store.session.buyerName);  // a line is left
    store.messages.answer(Answer::No);
    // Deleting all lines asks first: No keeps the line, while Yes clears the lines and the buyer
    // name.
    screen.delAllRec();
    EXPECT_EQ(1, store.db.Q_Posxs.recordCount());
    store.messages.answer(Answer::Yes);
    screen.delAllRec();
    EXPECT_EQ("您确定要删除所有信息吗！", store.messages.shown().back().text);
    EXPECT_FALSE(screen.hasLines());
    EXPECT_EQ("", store.session.buyerName);
    // After the lines are gone, the refreshed total is 0, the status is back to waiting and the
    // warehouse is unlocked.
    screen.updateBottomHjje();
    EXPECT_EQ("0", screen.total);
    EXPECT_EQ("待销售状态", screen.status);
    EXPECT_TRUE(screen.warehouseEnabled);
}

TEST_F(SaleScreenTest, AmountsAreRoundedToTheirDecimalsAndTheNumberMovesOnWhenTaken) {
    // The price 10.005 is kept in ls_dj, while the amount is rounded to two decimals: 10.01.
    store.db.execSql("update jxc_goods set g_sj=10.005 where g_sn='10000012'");
    scan("2001000000128");
    EXPECT_EQ("10.01", line("ls_zje"));  // cs_zjews on, two amount decimals
    EXPECT_EQ("10.005", line("ls_dj"));
    // Another operator used the number meanwhile: the sale goes on under a fresh
    // one, and the line already scanned moves with it.
    store.db.execSql("insert into jxc_lsxssp (gl_djh,a_name,g_sn) values ('" + screen.saleNumber +
                     "','管理员','10000012')");
    std::string old = screen.saleNumber;
    // The row that another operator put in makes the number count as taken. The scan moves this
    // sale and its first line to a new number, giving 2 lines and 10.01 × 2 = 20.02, and none of
    // this operator's lines remain under the old number.
    scan("2001000000128");
    EXPECT_NE(old, screen.saleNumber);
    EXPECT_EQ(2, store.db.Q_Posxs.recordCount());
    EXPECT_EQ("20.02", screen.total);
    EXPECT_EQ("0", store.value("select count(*) from jxc_lsxssp where gl_djh='" + old +
                               "' and a_name='" + store.session.operatorName + "'"));
}

TEST_F(SaleScreenTest, TheMemberIsReleasedOnlyWithoutLines) {
    // The member is set directly on the screen and in the session.
    screen.member.number = "8800001";
    screen.member.discount = "0.95";
    store.session.memberBalance = "100";
    scan("2001000000104");
    // The member can't be released while a line exists, and it stays attached.
    EXPECT_FALSE(screen.releaseMember());
    EXPECT_EQ("正在销售商品，不能隐藏会员信息！", store.messages.shown().back().text);
    EXPECT_EQ("8800001", screen.member.number);
    screen.delCurrRec(0);
    // With no lines, releasing clears the number, the rate label and the session balance.
    EXPECT_TRUE(screen.releaseMember());
    EXPECT_EQ("", screen.member.number);
    EXPECT_EQ("", screen.member.discount);
    EXPECT_EQ("", store.session.memberBalance);
}

TEST_F(SaleScreenTest, ResetKeepsTheGuideAndStopsWithoutWarehouses) {
    // Chooses the last guide so that keeping it is not just the default.
    screen.guide = static_cast<int>(screen.guides.size()) - 1;
    std::string chosen = screen.guides.back().text;
    screen.setInitValue("");
    EXPECT_EQ(chosen, screen.guides[static_cast<size_t>(screen.guide)].text);

    store.db.execSql("delete from jxc_ckxx");
    // A reset without any warehouse stops with NoWarehouse and asks for one.
    EXPECT_EQ(ResetOutcome::NoWarehouse, screen.setInitValue(""));
    EXPECT_EQ("请添加仓库信息！", store.messages.shown().back().text);
}

}  // namespace
}  // namespace pos::test
