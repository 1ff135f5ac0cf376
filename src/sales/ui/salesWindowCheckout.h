#pragma once
// What the sales window asks of the checkout. The checkout's logic and windows
// sit above the sales in the layers, so the program hands the sales window
// their implementation (checkout/ui/tillCheckout.h).
#include <optional>

#include "sales/customerDisplay.h"
#include "sales/saleScreen.h"

class QWidget;

namespace pos {

class SalesWindowCheckout {
  public:
    virtual ~SalesWindowCheckout() = default;
    // The pole display the sale shows its total on.
    virtual CustomerDisplay& display() = 0;
    virtual void initDisplay() = 0;
    virtual void openDrawer() = 0;
    // The pay key on `window`: how the next sale started once this one was
    // posted, nothing when it was not.
    virtual std::optional<ResetOutcome> pay(SaleScreen& sale, QWidget* window) = 0;
    // The day's receipts, to print again.
    virtual void reprintReceipts(QWidget* window) = 0;
};

}  // namespace pos
