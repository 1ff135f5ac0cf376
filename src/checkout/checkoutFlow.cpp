#include "checkout/checkoutFlow.h"

#include "checkout/cashDrawer.h"
#include "database/dbError.h"
#include "database/errorHandler.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "database/systemParameters.h"
#include "platform/messages.h"

namespace pos {

namespace {

// The store's own messages as the application's handler shows them.
void showError(PosContext& ctx, const std::exception& e) {
    if (dynamic_cast<const DbError*>(&e))
        ctx.messages.inform(reactToError(e).text, MessageIcon::None);
    else
        ctx.messages.inform(e.what());
}

// Runs a step whose error is shown and then passed over; false when it failed.
// `fatal`: a store that cannot be used at all ends the run instead.
bool reported(PosContext& ctx, const std::function<void()>& step, bool fatal) {
    try {
        step();
        return true;
    } catch (const DbError& e) {
        if (fatal && reactToError(e).endProgram) throw;
        showError(ctx, e);
    } catch (const std::exception& e) {
        showError(ctx, e);
    }
    return false;
}

}  // namespace

std::optional<ResetOutcome> paySale(PosContext& ctx, SaleScreen& sale,
                                    const std::function<bool(const PaymentContext&)>& settle) {
    sale.updateBottomHjje();
    if (!checkBeforePayment(ctx, sale.saleNumber, sale.warehouseCode())) return std::nullopt;
    if (ctx.params.openDrawerOnPayment) openQx(ctx);
    if (!settle(paymentContextOf(sale))) return std::nullopt;
    return sale.setInitValue("");
}

SaveOutcome savePayment(PosContext& ctx, Payment& payment, const PaymentContext& sale,
                        const CustomerEntry& customer, const std::string& note,
                        const SaveSteps& steps) {
    const std::optional<std::string> remarkStart = payment.confirmSave(ctx, sale.memberNumber);
    if (!remarkStart) return SaveOutcome::Refused;
    // What passed the checks is what is posted, whatever is typed meanwhile.
    const SaleToPost toPost = payment.saleToPost(sale, customer, *remarkStart, note);
    ctx.session.settleToken = false;
    if (steps.postingStarts) steps.postingStarts();

    std::string number;
    if (!reported(
            ctx, [&] { number = steps.posting(ctx, toPost); }, true)) {
        if (!sale.memberNumber.empty() && !ctx.session.memberBalance.empty())
            payment.balance = ctx.session.memberBalance;
        ctx.session.settleToken = true;
        return SaveOutcome::Failed;
    }
    if (steps.posted) steps.posted();
    if (number.empty()) number = sale.number;
    for (const auto* print : {&steps.receipt, &steps.opticalSlip})
        if (*print)
            reported(
                ctx, [&] { (*print)(number); }, false);
    return SaveOutcome::Posted;
}

}  // namespace pos
