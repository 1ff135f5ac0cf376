#pragma once
// The returns of the sales window: the return window, made on first use and
// kept for the run.
#include <QPointer>
#include <memory>

#include "sales/ui/salesWindowReturns.h"

namespace pos {

struct PosContext;
class TF_Posxs_Th;

class TillReturns : public SalesWindowReturns {
  public:
    explicit TillReturns(PosContext& ctx) : ctx_(ctx) {}
    void returnGoods(QWidget* window) override;

  private:
    PosContext& ctx_;
    QPointer<TF_Posxs_Th> window_;
};

std::unique_ptr<SalesWindowReturns> makeTillReturns(PosContext& ctx);

}  // namespace pos
