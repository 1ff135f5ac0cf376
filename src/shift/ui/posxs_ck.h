#pragma once
// The 出款 window: cash taken out of the drawer, after a supervisor authorised it.
#include "shift/ui/cashWindow.h"

namespace pos {

class TF_Posxs_Ck : public CashWindow {
    Q_OBJECT
  public:
    explicit TF_Posxs_Ck(PosContext& ctx, QWidget* parent = nullptr);
};

}  // namespace pos
