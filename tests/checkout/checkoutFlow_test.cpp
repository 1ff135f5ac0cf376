#include "checkout/checkoutFlow.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/saleOnScreen.h"

namespace pos::test {
namespace {

// A sale of 血糖试纸 (89) and 医用棉签 (3) on the screen, paid in cash as the
// payment window would: the whole amount due in the cash field.
class CheckoutFlowTest : public SaleOnScreen {
  protected:
    void SetUp() override {
        SaleOnScreen::SetUp();
        scan("2001000000104");
        scan("2001000000128");
        number = screen.saleNumber;
    }
    // The settlement as the window opens it for `sale`, all of it in cash.
    Payment paidInCash(const PaymentContext& sale) {
        Payment p;
        p.open(store.ctx, sale.total);
        p.finishOpening();
        p.enterTender(Tender::Cash);
        p.updateChange();
        return p;
    }
    SaveOutcome save(Payment& p, const PaymentContext& sale) {
        store.session.settleToken = true;  // the window is open
        return savePayment(store.ctx, p, sale, {}, "", steps);
    }
    std::string posted() {
        return store.value("select count(*) from jxc_posxsd where gl_djh='" + number + "'");
    }

    std::string number;
    SaveSteps steps;
    std::vector<std::string> done;  // the steps of the save as they ran

    CheckoutFlowTest() {
        steps.postingStarts = [this] { done.push_back("posting"); };
        steps.posted = [this] { done.push_back("posted"); };
        steps.receipt = [this](const std::string& n) { done.push_back("receipt " + n); };
    }
};

// The settlement gets the total of the lines in the store, not the one shown;
// the sale is posted, its receipt printed under its number, and the screen
// starts the next sale.
TEST_F(CheckoutFlowTest, APaidSaleIsPostedPrintedAndTheScreenMovesOn) {
    store.db.execSql("update jxc_lsxssp set ls_sl=2, ls_zsl=2, ls_zje=6 where g_sn='10000012'");
    ASSERT_EQ("92", screen.total);  // as shown before the pay key
    std::string due;
    std::optional<ResetOutcome> next = paySale(store.ctx, screen, [&](const PaymentContext& c) {
        due = c.total;
        Payment p = paidInCash(c);
        return save(p, c) == SaveOutcome::Posted;
    });
    EXPECT_EQ(std::optional(ResetOutcome::Ready), next);
    EXPECT_EQ("95", due);
    EXPECT_EQ("1", posted());
    EXPECT_EQ("95", store.value("select pos_yfje from jxc_posxsd where gl_djh='" + number + "'"));
    EXPECT_EQ((std::vector<std::string>{"posting", "posted", "receipt " + number}), done);
    EXPECT_NE(number, screen.saleNumber);
    EXPECT_EQ("0", screen.total);
    EXPECT_EQ("待销售状态", screen.status);
}

// Refused before the window opens, or the window left without paying: the
// sale stays on the screen as it was.
TEST_F(CheckoutFlowTest, AnUnpaidSaleStaysOnTheScreen) {
    struct Case {
        const char* what;
        const char* statement;  // run before the pay key
        bool windowOpens;
    } cases[] = {
        {"the window closed without paying", "", true},
        {"more than the batch holds",
         "update jxc_lsxssp set ls_sl=20, ls_zsl=20 where g_sn='10000010'", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (*c.statement) store.db.execSql(c.statement);
        bool opened = false;
        std::optional<ResetOutcome> next = paySale(store.ctx, screen, [&](const PaymentContext&) {
            opened = true;
            return false;
        });
        EXPECT_EQ(std::nullopt, next);
        EXPECT_EQ(c.windowOpens, opened);
        EXPECT_EQ(number, screen.saleNumber);
        EXPECT_EQ("0", posted());
    }
}

TEST_F(CheckoutFlowTest, ARefusedSaveNeitherPostsNorPrints) {
    const PaymentContext sale = paymentContextOf(screen);
    Payment p = paidInCash(sale);
    p.tender(Tender::Cash) = Money::yuan(50);
    p.updateChange();
    EXPECT_EQ(SaveOutcome::Refused, save(p, sale));
    EXPECT_EQ(kShortPaymentMessage, store.messages.shown().back().text);
    EXPECT_TRUE(done.empty());
    EXPECT_TRUE(store.session.settleToken);
    EXPECT_EQ("0", posted());
}

// A failed posting wrote nothing: shown, the window may save again, and the
// second save posts. A print that fails is shown; the sale stays paid.
TEST_F(CheckoutFlowTest, FailuresAreShownAndThePaymentGoesOn) {
    const PaymentContext sale = paymentContextOf(screen);
    Payment p = paidInCash(sale);
    steps.posting = [](PosContext&, const SaleToPost&) -> std::string {
        throw std::runtime_error("模拟的错误");
    };
    EXPECT_EQ(SaveOutcome::Failed, save(p, sale));
    EXPECT_EQ("模拟的错误", store.messages.shown().back().text);
    EXPECT_EQ((std::vector<std::string>{"posting"}), done);
    EXPECT_TRUE(store.session.settleToken);
    EXPECT_EQ("0", posted());

    done.clear();
    steps.posting = postSale;
    steps.receipt = [](const std::string&) { throw std::runtime_error("打印机没有纸"); };
    steps.opticalSlip = [this](const std::string& n) { done.push_back("slip " + n); };
    EXPECT_EQ(SaveOutcome::Posted, save(p, sale));
    EXPECT_EQ("打印机没有纸", store.messages.shown().back().text);
    EXPECT_EQ((std::vector<std::string>{"posting", "posted", "slip " + number}), done);
    EXPECT_FALSE(store.session.settleToken);
    EXPECT_EQ("1", posted());
}

}  // namespace
}  // namespace pos::test
