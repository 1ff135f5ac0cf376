/*
 * Opens the cash in, cash out, cashier detail and handover windows for the sales window. Each is
 * made by windowOf on first use and reused afterwards. handOver also passes in the shift start and
 * reports whether a handover was completed.
 */
#include "shift/ui/tillShift.h"

#include "database/posContext.h"
#include "database/sessionState.h"
#include "shift/ui/posxs_ck.h"
#include "shift/ui/posxs_hb.h"
#include "shift/ui/posxs_rk.h"
#include "shift/ui/posxs_syymx.h"

namespace pos {

namespace {

// The window of type W, made on first use as a child of the sales window.
template <typename W>
W& windowOf(QPointer<W>& kept, PosContext& ctx, QWidget* parent) {
    // A QPointer becomes null once its window is deleted, so a deleted window is built again on
    // the next call.
    if (!kept) kept = new W(ctx, parent);
    return *kept;
}

}  // namespace

void TillShift::cashIn(QWidget* window) { windowOf(cashIn_, ctx_, window).exec(); }

void TillShift::cashOut(QWidget* window) { windowOf(cashOut_, ctx_, window).exec(); }

void TillShift::cashierDetail(QWidget* window) { windowOf(detail_, ctx_, window).exec(); }

bool TillShift::handOver(QWidget* window) {
    // The flag is cleared before exec, so only what this run of the window leaves in it is
    // returned. It is cleared again afterwards, so no later call sees it.
    ctx_.session.handoverDone = false;
    TF_Posxs_Hb& handover = windowOf(handover_, ctx_, window);
    handover.setShiftStart(ctx_.session.shiftStart);
    handover.exec();
    const bool done = ctx_.session.handoverDone;
    ctx_.session.handoverDone = false;
    return done;
}

std::unique_ptr<SalesWindowShift> makeTillShift(PosContext& ctx) {
    return std::make_unique<TillShift>(ctx);
}

}  // namespace pos
