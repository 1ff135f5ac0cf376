/*
 * Gives the 入款 window its kind and captions to CashWindow.
 */
#include "shift/ui/posxs_rk.h"

namespace pos {

TF_Posxs_Rk::TF_Posxs_Rk(PosContext& ctx, QWidget* parent)
    : CashWindow(ctx, kCashIn, {"入款", "入款单号：", "入款金额：", 8}, parent) {}

}  // namespace pos
