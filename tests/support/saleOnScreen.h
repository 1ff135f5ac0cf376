#pragma once
// A new sale on the sales screen of the demo store, for tests of the steps
// that run on it: no customer display, and a buyer's registration that is
// never given.
#include <gtest/gtest.h>

#include <string>

#include "sales/customerDisplay.h"
#include "sales/lineChecks.h"
#include "sales/saleScreen.h"
#include "support/testStore.h"

namespace pos::test {

class NoRegistration : public RegistrationPrompt {
  public:
    BuyerRegistration ask() override { return {}; }
};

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
