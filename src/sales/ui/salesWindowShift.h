#pragma once
// What the sales window asks of the shift and cash windows: they sit above the
// sales in the layers, so the program hands the sales window their
// implementation (shift/ui/tillShift.h).
#include <string>

class QWidget;

namespace pos {

class SalesWindowShift {
  public:
    virtual ~SalesWindowShift() = default;
    // Cash into or out of the drawer, once a supervisor has authorised it.
    virtual void cashIn(QWidget* window) = 0;
    virtual void cashOut(QWidget* window) = 0;
    // The goods this cashier rang up over a period, to print.
    virtual void cashierDetail(QWidget* window) = 0;
    // The shift handover from `shiftStart`; true when a handover was completed
    // (the sales window then closes).
    virtual bool handOver(QWidget* window) = 0;
};

}  // namespace pos
