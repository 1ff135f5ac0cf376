// What a cashier types into a partial search is matched as it is: _ (and, in
// the held-sales box, [) never act as wildcards.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "database/sqlText.h"
#include "sales/customerDisplay.h"
#include "sales/heldSales.h"
#include "sales/lineChecks.h"
#include "sales/saleScreen.h"
#include "support/testStore.h"

namespace pos::test {
namespace {

class NoRegistration : public RegistrationPrompt {
  public:
    BuyerRegistration ask() override { return {}; }
};

class QuietDisplay : public CustomerDisplay {
  public:
    void showTotal(const std::string&) override {}
};

class LikeSearchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        loadSystemParameters(store.ctx, {});
        ASSERT_EQ(ResetOutcome::Ready, screen.setInitValue(""));
    }
    // A goods with two batches in the counter's warehouse, so that any match
    // is offered as a pick list.
    void goods(const std::string& code, const std::string& name, const std::string& letters,
               const std::string& barcode) {
        store.db.execSql(
            "insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,g_sj,g_lsj,dw_name,g_jy,g_dzll,g_pjjj) "
            "values (" +
            sqlQuote(code) + "," + sqlQuote(name) + "," + sqlQuote(letters) + "," +
            sqlQuote(barcode) + ",10,10,'盒',0,1,5)");
        for (const char* no : {"B1", "B2"})
            store.db.execSql(
                "insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_sl) values (" +
                sqlQuote(code) + ",'100001'," + sqlQuote(no) + ",'2026-01-31','','',5)");
    }
    // The goods a partial search offers.
    std::set<std::string> offered(const std::string& key) {
        std::set<std::string> codes;
        LookupOutcome found = screen.setFilterGoods(key, prompt);
        if (found == LookupOutcome::NotFound) return codes;
        EXPECT_EQ(LookupOutcome::Choose, found) << key;
        Query& q = store.db.Q_PosGoods;
        for (q.first(); !q.eof(); q.next()) codes.insert(q.fieldText("g_sn"));
        return codes;
    }

    TestStore store;
    QuietDisplay display;
    NoRegistration prompt;
    SaleScreen screen{store.ctx, display};
};

TEST_F(LikeSearchTest, AnUnderscoreInTheGoodsSearchIsMatchedAsItIs) {
    goods("U_01", "测试一", "CSY", "6901");        // in the code
    goods("U002", "维C_泡腾片", "WCPTP", "6902");  // in the name
    goods("U003", "测试三", "CS_S", "6903");       // in the letter code
    goods("U004", "测试四", "CSS", "69_04");       // in the barcode
    goods("U005", "测试五", "CSW", "6905");        // nowhere

    using S = std::set<std::string>;
    struct Case {
        const char* key;
        S found;
    } cases[] = {
        {"_", {"U_01", "U002", "U003", "U004"}},
        {"U_0", {"U_01"}},
        {"_0", {"U_01", "U004"}},
        {"c_", {"U002"}},  // the case of Latin letters still does not matter
        {"s_S", {"U003"}},
        {"9_0", {"U004"}},
        {"U0_", {}},
        {"测试_", {}},
        {"U00", {"U002", "U003", "U004", "U005"}},  // an ordinary fragment as before
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(k.found, offered(k.key));
    }
}

TEST_F(LikeSearchTest, TheHeldSalesSearchMatchesUnderscoresAndBracketsAsTheyAre) {
    const std::string today = store.clock.now().date();
    auto hold = [&](const char* member) {
        screen.member.number = member;
        EXPECT_EQ(LookupOutcome::Added, screen.setFilterGoods("2001000000128", prompt));
        const std::string number = screen.saleNumber;
        EXPECT_TRUE(posGD(store.ctx, screen));
        return number;
    };
    const std::string a = hold("8800002");
    const std::string b = hold("8800001");
    store.db.execSql("update jxc_hyxx set hy_name='李_娜[1]' where hy_bh='8800002'");

    // 张伟 (8800001) and the member numbers hold no underscore; a typed % is
    // guarded into the full-width ％ before the search.
    using L = std::vector<std::string>;
    struct Case {
        const char* key;
        L found;
    } cases[] = {
        {"", {a, b}}, {"_", {a}},    {"李_", {a}},     {"_娜[1]", {a}},  {"[1]", {a}},
        {"[", {a}},   {"8800_", {}}, {"_8800001", {}}, {"8800001", {b}}, {"%", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        searchHeldSales(store.ctx, k.key, today, today);
        L listed;
        Query& q = store.db.Q_PosJg;
        for (q.first(); !q.eof(); q.next()) listed.push_back(q.fieldText("gl_djh"));
        EXPECT_EQ(k.found, listed);
    }
}

// Goods "批量0000" … "批量5099" (codes P0000 …), written in a shuffled order,
// each with two batches in the counter's warehouse (the later expiry written
// first) and, for every third, one in the other warehouse; from P1000 on every
// seventh is off sale. Every twentieth has the letter code PLX, the others PL. What a fragment
// should list: the batches of the goods holding it, by code and expiry.
class PickListTest : public LikeSearchTest {
  protected:
    static constexpr int kGoods = 5100;
    static bool onSale(int n) { return n < 1000 || n % 7 != 0; }
    static std::string code(int n) {
        std::string digits = std::to_string(n);
        return "P" + std::string(4 - digits.size(), '0') + digits;
    }
    void SetUp() override {
        LikeSearchTest::SetUp();
        std::vector<int> order(kGoods);
        for (int n = 0; n < kGoods; ++n) order[n] = (n * 2027) % kGoods;  // 2027 is prime
        TF_DataModule::Transaction t(store.db);
        for (int n : order) {
            const std::string c = sqlQuote(code(n));
            store.db.execSql(
                "insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,g_sj,g_lsj,dw_name,g_jy,g_dzll,"
                "g_pjjj) values (" +
                c + "," + sqlQuote("批量" + code(n).substr(1)) + "," +
                (n % 20 == 0 ? "'PLX'" : "'PL'") + ",''," + "10,10,'盒'," +
                (onSale(n) ? "0" : "1") + ",1,5)");
            auto batch = [&](const char* warehouse, const char* expiry) {
                store.db.execSql(
                    "insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_sl) values (" + c +
                    "," + sqlQuote(warehouse) + ",'B'," + sqlQuote(expiry) + ",'','',5)");
            };
            batch("100001", "2027-03-31");
            batch("100001", "2026-09-30");
            if (n % 3 == 0) batch("100002", "2026-01-31");
        }
        t.commit();
    }
    // The batches listed for a fragment held by the goods `holds` picks.
    static std::vector<std::string> expected(const std::function<bool(int)>& holds) {
        std::vector<std::string> rows;
        for (int n = 0; n < kGoods; ++n) {
            if (!onSale(n) || !holds(n)) continue;
            rows.push_back(code(n) + " 2026-09-30");
            rows.push_back(code(n) + " 2027-03-31");
        }
        return rows;
    }
    std::vector<std::string> listed(const std::string& key) {
        EXPECT_EQ(LookupOutcome::Choose, screen.setFilterGoods(key, prompt)) << key;
        std::vector<std::string> rows;
        Query& q = store.db.Q_PosGoods;
        for (q.first(); !q.eof(); q.next())
            rows.push_back(q.fieldText("g_sn") + " " + q.fieldText("t_yxq"));
        return rows;
    }
};

TEST_F(PickListTest, AFragmentListsTheFirstBatchesInOrderAndSaysWhenMoreMatch) {
    constexpr int kShown = SaleScreen::kPickListRows;
    auto between = [](int from, int to) { return [=](int n) { return n >= from && n < to; }; };
    struct Case {
        const char* key;
        std::function<bool(int)> holds;
        bool more;
    } cases[] = {
        // Most goods: read in code order until the list is full.
        {"批量", between(0, kGoods), true},
        // Many: read in code order, passing over those the index does not name.
        {"批量4", between(4000, 5000), true},  // off-sale goods among them
        {"plx", [](int n) { return n % 20 == 0; }, true},
        // Few: read one by one as the index names them.
        {"批量01", between(100, 200), false},  // just the list's length
        {"量012", between(120, 130), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::vector<std::string> all = expected(c.holds);
        // One row beyond the list tells that more match.
        if (all.size() > kShown) all.resize(kShown + 1);
        EXPECT_EQ(all, listed(c.key));
        EXPECT_EQ(c.more, screen.moreGoods);
    }
    // An exact code still finds its one goods, and a miss is told as before.
    EXPECT_EQ(LookupOutcome::Added, screen.setFilterGoods("P0100", prompt));
    EXPECT_FALSE(screen.moreGoods);
    EXPECT_EQ(LookupOutcome::NotFound, screen.setFilterGoods("批量9", prompt));
    EXPECT_EQ("仓库里没有所查询的商品信息，请重新输入！", store.messages.texts().back());
}

TEST(LikeLiteral, BracketsThePatternCharacters) {
    EXPECT_EQ("a[_]b[%]c[[]d]\\e", likeLiteral("a_b%c[d]\\e"));
    EXPECT_EQ("维生素[_]C", likeLiteral("维生素_C"));
    EXPECT_EQ("", likeLiteral(""));
}

}  // namespace
}  // namespace pos::test
