#pragma once
// The checkout of the sales window: the pole display, the drawer, the payment
// and reprint windows.
#include <QPointer>
#include <memory>

#include "checkout/poleDisplay.h"
#include "sales/ui/salesWindowCheckout.h"

namespace pos {

struct PosContext;
class TF_Posxs_Dyxp;
class TF_Posxs_Fk;

class TillCheckout : public SalesWindowCheckout {
  public:
    explicit TillCheckout(PosContext& ctx);

    CustomerDisplay& display() override { return display_; }
    void initDisplay() override;
    void openDrawer() override;
    std::optional<ResetOutcome> pay(SaleScreen& sale, QWidget* window) override;
    void reprintReceipts(QWidget* window) override;

  private:
    PosContext& ctx_;
    PoleDisplay display_;
    // Made on first use, kept for the run as children of the sales window.
    QPointer<TF_Posxs_Fk> payment_;
    QPointer<TF_Posxs_Dyxp> reprint_;
};

std::unique_ptr<SalesWindowCheckout> makeTillCheckout(PosContext& ctx);

}  // namespace pos
