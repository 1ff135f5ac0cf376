/*
 * Implements the sales window's checkout by handing the pole display, the drawer and the payment
 * flow to their helpers, and keeps the payment and reprint windows between sales.
 */
#include "checkout/ui/tillCheckout.h"

#include "checkout/cashDrawer.h"
#include "checkout/checkoutFlow.h"
#include "checkout/ui/posxs_dyxp.h"
#include "checkout/ui/posxs_fk.h"
#include "checkout/ui/receiptPrinting.h"
#include "database/posContext.h"

namespace pos {

TillCheckout::TillCheckout(PosContext& ctx) : ctx_(ctx), display_(ctx.params) {}

void TillCheckout::initDisplay() { ComKxInit(ctx_); }

void TillCheckout::openDrawer() { openQx(ctx_); }

std::optional<ResetOutcome> TillCheckout::pay(SaleScreen& sale, QWidget* window) {
    // The QPointer turns null when the window was destroyed with its parent, so a new one is then
    // made and wired to the printing callbacks again.
    if (!payment_) {
        payment_ = new TF_Posxs_Fk(ctx_, window);
        payment_->printReceipt = [this, window](const std::string& number, int copies) {
            printReceiptOf(ctx_, window, number, copies, ReceiptOccasion::Sale);
        };
        payment_->printOpticalSlip = [this, window](const std::string& number) {
            printReceiptOf(ctx_, window, number, -1, ReceiptOccasion::Sale);
        };
    }
    // paySale drives the sale and calls settle on the kept window for the payment step; its
    // outcome is returned unchanged.
    return paySale(ctx_, sale, [this](const PaymentContext& c) { return payment_->settle(c); });
}

void TillCheckout::reprintReceipts(QWidget* window) {
    if (!reprint_) reprint_ = new TF_Posxs_Dyxp(ctx_, window);
    reprint_->exec();
}

std::unique_ptr<SalesWindowCheckout> makeTillCheckout(PosContext& ctx) {
    return std::make_unique<TillCheckout>(ctx);
}

}  // namespace pos
