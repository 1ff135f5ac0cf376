#pragma once
// A new sale on the sales screen of the demo store, for tests of the steps
// that run on it: no customer display, and a buyer's registration that is
// never given.
#include <gtest/gtest.h>

#include <string>

#include "checkout/salePosting.h"
#include "sales/customerDisplay.h"
#include "sales/lineChecks.h"
#include "sales/saleScreen.h"
#include "support/testStore.h"

namespace pos::test {

class NoRegistration : public RegistrationPrompt {
  public:
    BuyerRegistration ask() override { return {}; }
};

// Posts the sale on `screen` by the real posting, paid in cash, with its
// member; the number it is in the books under.
inline std::string postInCash(PosContext& ctx, const SaleScreen& screen) {
    SaleToPost s;
    s.number = screen.saleNumber;
    s.amountDue = Money::fromText(screen.total);
    s.cash = s.amountDue;
    s.warehouse = screen.warehouseCode();
    s.salesperson = screen.salespersonCode();
    s.memberNumber = screen.member.number;
    return postSale(ctx, s);
}

class SaleOnScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        loadSystemParameters(store.ctx, {});
        ASSERT_EQ(ResetOutcome::Ready, screen.setInitValue(""));
    }
    void scan(const std::string& code) {
        ASSERT_EQ(LookupOutcome::Added, screen.setFilterGoods(code, prompt)) << code;
    }

    TestStore store;
    NoCustomerDisplay display;
    NoRegistration prompt;
    SaleScreen screen{store.ctx, display};
};

}  // namespace pos::test
