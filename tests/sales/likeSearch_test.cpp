// What a cashier types into a partial search is matched as it is: _ (and, in
// the held-sales box, [) never act as wildcards.
#include <gtest/gtest.h>

#include <set>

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

TEST(LikeLiteral, BracketsThePatternCharacters) {
    EXPECT_EQ("a[_]b[%]c[[]d]\\e", likeLiteral("a_b%c[d]\\e"));
    EXPECT_EQ("维生素[_]C", likeLiteral("维生素_C"));
    EXPECT_EQ("", likeLiteral(""));
}

}  // namespace
}  // namespace pos::test
