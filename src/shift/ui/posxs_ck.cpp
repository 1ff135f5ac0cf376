/*
 * Gives the 出款 window its kind and captions to CashWindow.
 */
#include "shift/ui/posxs_ck.h"

namespace pos {

TF_Posxs_Ck::TF_Posxs_Ck(PosContext& ctx, QWidget* parent)
    : CashWindow(ctx, kCashOut, {"出款", "出款单号：", "出款金额：", 9}, parent) {}

}  // namespace pos
