#pragma once
// The 入款 window: cash put into the drawer, after a supervisor authorised it.
#include "shift/ui/cashWindow.h"

namespace pos {

class TF_Posxs_Rk : public CashWindow {
    Q_OBJECT
  public:
    explicit TF_Posxs_Rk(PosContext& ctx, QWidget* parent = nullptr);
};

}  // namespace pos
