/*
 * Opens the return window modally, making it on first use with the given parent and reusing it
 * afterwards.
 */
#include "returns/ui/tillReturns.h"

#include "returns/ui/posxs_th.h"

namespace pos {

void TillReturns::returnGoods(QWidget* window) {
    if (!window_) window_ = new TF_Posxs_Th(ctx_, window);
    window_->exec();
}

std::unique_ptr<SalesWindowReturns> makeTillReturns(PosContext& ctx) {
    return std::make_unique<TillReturns>(ctx);
}

}  // namespace pos
