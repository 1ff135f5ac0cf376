// One price rule: a line scanned for a customer and a line re-priced when that
// customer is chosen after the scan cost the same.
#include <gtest/gtest.h>

#include "document/linePrice.h"
#include "members/memberSelection.h"
#include "sales/customerDisplay.h"
#include "sales/lineChecks.h"
#include "sales/saleScreen.h"
#include "support/testStore.h"

namespace pos::test {
namespace {

// Every registration prompt gets a buyer name with the other details left empty, so scans needing
// a registration can go ahead.
class NoPrompt : public RegistrationPrompt {
  public:
    BuyerRegistration ask() override { return {"张三", "", "", "", "", ""}; }
};

// Price and rate are kept as the text read from the database, so expected values must match its
// number formatting exactly.
struct Priced {
    std::string price, rate;
    bool operator==(const Priced&) const = default;
};

// Lets gtest print a Priced value when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Priced& p) {
    return os << p.price << " at " << p.rate;
}

class PriceRuleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        loadSystemParameters(store.ctx, {});
        ASSERT_EQ(ResetOutcome::Ready, screen.setInitValue(""));
    }
    // Chooses the member (empty: removes the member) for the sale on the screen.
    void choose(const std::string& card, const std::string& password) {
        selectMember(store.ctx, screen.member, card, password, screen.saleNumber,
                     store.session.operatorName);
    }
    // The highest id of the current sale is the line scanned last.
    Priced lastLine() {
        const std::string where =
            " from jxc_lsxssp where gl_djh='" + screen.saleNumber + "' order by id desc";
        return {store.value("select top 1 ls_dj" + where),
                store.value("select top 1 ls_dzl" + where)};
    }
    // The line as scanned with the buyer already chosen.
    Priced scanned(const std::string& card, const std::string& password, const std::string& key) {
        // Each call starts a new sale so earlier lines and members do not carry over.
        screen.setInitValue("");
        if (!card.empty()) choose(card, password);
        EXPECT_EQ(LookupOutcome::Added, screen.setFilterGoods(key, prompt)) << key;
        return lastLine();
    }
    // The line as re-priced when the buyer is chosen after the scan (a walk-in
    // customer: the member scanned for is removed).
    Priced repriced(const std::string& card, const std::string& password, const std::string& key) {
        screen.setInitValue("");
        // For a walk-in buyer the goods are scanned under member 8800004, so removing that member
        // afterwards must undo that member's pricing.
        if (card.empty()) choose("8800004", "");
        EXPECT_EQ(LookupOutcome::Added, screen.setFilterGoods(key, prompt)) << key;
        choose(card, password);
        return lastLine();
    }

    TestStore store;
    NoCustomerDisplay display;
    NoPrompt prompt;
    SaleScreen screen{store.ctx, display};
};

// 李娜 (8800002, 金卡 0.9, class 03) or a walk-in customer; the member day at 0.95.
TEST_F(PriceRuleTest, AScannedAndARepricedLineCostTheSame) {
    // Each case is checked both ways, scanned and re-priced, and must give the same price and
    // rate.
    struct Case {
        const char* what;
        const char* setup;  // a statement run before the case, or empty
        bool memberDay;
        bool member;
        const char* key;
        Priced expected;
    } cases[] = {
        {"per-class row, marked, member", "", false, true, "2001000000098", {"199", "0.85"}},
        {"per-class row, marked, walk-in", "", false, false, "2001000000098", {"199", "1"}},
        {"per-class row, not marked, member",
         "update jxc_goods set g_dxdz=0 where g_sn='10000009'",
         false,
         true,
         "2001000000098",
         {"199", "0.85"}},
        {"per-class row, not marked, walk-in", "", false, false, "2001000000098", {"199", "1"}},
        {"walk-in per-class row, not marked",
         "insert into jxc_dxdz (hl_sn,g_sn,hl_dxzk) values ('','10000009',0.95)",
         false,
         false,
         "2001000000098",
         {"199", "0.95"}},
        {"offer without period, member", "", false, true, "2001000000203", {"7", "1"}},
        {"offer without period, walk-in", "", false, false, "2001000000203", {"7.5", "1"}},
        {"offer in its period, member", "", false, true, "2001000000074", {"6", "1"}},
        {"offer in its period, walk-in", "", false, false, "2001000000074", {"6.5", "1"}},
        {"offer after its period, member", "", false, true, "2001000000197", {"22", "0.9"}},
        {"offer after its period, walk-in", "", false, false, "2001000000197", {"22", "1"}},
        {"goods' own rate, member", "", false, true, "2001000000340", {"45", "0.9"}},
        {"goods' own rate, walk-in", "", false, false, "2001000000340", {"45", "0.9"}},
        {"box unit, member", "", false, true, "2002000000019", {"95", "0.9"}},
        {"box unit, walk-in", "", false, false, "2002000000019", {"95", "1"}},
        {"box unit on offer keeps the box price, member",
         "update jxc_goods set g_tjsp=1,g_tjqx=0,g_tj=9,g_hyj=8.5 where g_sn='10000008'",
         false,
         true,
         "2002000000019",
         {"95", "1"}},
        {"box unit on offer keeps the box price, walk-in",
         "",
         false,
         false,
         "2002000000019",
         {"95", "1"}},
        {"member day, member", "", true, true, "2001000000203", {"8.5", "0.95"}},
        {"member day, walk-in", "", true, false, "2001000000340", {"45", "1"}},
        {"member day, per-class row, member", "", true, true, "2001000000098", {"199", "0.95"}},
        {"member day, box unit, member", "", true, true, "2002000000019", {"95", "0.95"}},
    };
    for (const Case& c : cases) {
        // Setup statements are never undone, so later cases run on data changed by earlier ones.
        // For example the not-marked walk-in case relies on the g_dxdz update made in the case
        // before it.
        if (*c.setup) store.db.execSql(c.setup);
        // Member day is switched per case, and its rate is set to 0.95 every time.
        store.params.memberDay = c.memberDay ? "1" : "";
        store.params.jf_hyrzk = "0.95";
        const std::string card = c.member ? "8800002" : "", password = c.member ? "123456" : "";
        EXPECT_EQ(c.expected, scanned(card, password, c.key)) << "scanned: " << c.what;
        EXPECT_EQ(c.expected, repriced(card, password, c.key)) << "re-priced: " << c.what;
    }
}

}  // namespace
}  // namespace pos::test
