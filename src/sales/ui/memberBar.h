#pragma once
// The member bar at the foot of the sales window (RzPanel_Bottom1): the
// attached member's account and eye test, and the button that detaches it.
#include <QFrame>
#include <QLabel>
#include <QToolButton>
#include <vector>

#include "members/memberSelection.h"

namespace pos {

class MemberBar : public QFrame {
  public:
    explicit MemberBar(QWidget* parent);

    void showMember(const MemberPanel& member);
    // Value i: hy_bh, hy_name, hl_name, hl_zk, hy_jf, hy_zhye, hy_mobile, then the
    // eye test (sphere, cylinder, axis, corrected vision, left and right; pd, add).
    QLabel* value(size_t i) const { return values_[i]; }
    QToolButton* closeButton() const { return btnClose_; }

  private:
    std::vector<QLabel*> values_;
    QToolButton* btnClose_;
};

}  // namespace pos
