#pragma once
// The shift and cash windows of the sales window: cash in and out, the cashier
// detail and the handover, each made on first use and kept for the run.
#include <QPointer>
#include <memory>

#include "sales/ui/salesWindowShift.h"

namespace pos {

struct PosContext;
class TF_Posxs_Ck;
class TF_Posxs_Hb;
class TF_Posxs_Rk;
class TF_Posxs_Syymx;

class TillShift : public SalesWindowShift {
  public:
    explicit TillShift(PosContext& ctx) : ctx_(ctx) {}
    void cashIn(QWidget* window) override;
    void cashOut(QWidget* window) override;
    void cashierDetail(QWidget* window) override;
    bool handOver(QWidget* window) override;

  private:
    PosContext& ctx_;
    QPointer<TF_Posxs_Rk> cashIn_;
    QPointer<TF_Posxs_Ck> cashOut_;
    QPointer<TF_Posxs_Syymx> detail_;
    QPointer<TF_Posxs_Hb> handover_;
};

std::unique_ptr<SalesWindowShift> makeTillShift(PosContext& ctx);

}  // namespace pos
