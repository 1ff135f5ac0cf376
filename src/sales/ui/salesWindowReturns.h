#pragma once
// What the sales window asks of the returns: their windows sit above the sales
// in the layers, so the program hands the sales window their implementation
// (returns/ui/tillReturns.h).
class QWidget;

namespace pos {

class SalesWindowReturns {
  public:
    virtual ~SalesWindowReturns() = default;
    // The return window, once a supervisor has authorised it.
    virtual void returnGoods(QWidget* window) = 0;
};

}  // namespace pos
