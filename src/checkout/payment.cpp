/*
 * Implements the payment window's rules. The amount due is cut from the sale total, and the
 * opening splits it between the member's card and cash. The tender and rounding-off handlers keep
 * the six tenders consistent and recompute the change. The save path checks, confirms with the
 * cashier and builds the sale to post. tenderUpdating is the shared guard: open sets it and leaves
 * it set for finishOpening, the handlers set it around their own writes so the window's
 * re-entering handlers return early, and updateChange does nothing while it is set.
 */
#include "checkout/payment.h"

#include <algorithm>

#include "common/numberFormats.h"
#include "common/printSettings.h"
#include "common/textGuards.h"
#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "database/sqlText.h"
#include "database/systemParameters.h"
#include "database/value.h"
#include "platform/messages.h"
#include "sales/lineChecks.h"
#include "sales/saleScreen.h"

namespace pos {

std::string amountDueText(const std::string& total, int paymentDecimals) {
    Money t;
    // A total that does not parse gives an empty text, which open() then takes as no amount due.
    if (!Money::parse(total, t)) return {};
    return amountDueOf(t, paymentDecimals).toText();
}

PaymentContext paymentContextOf(const SaleScreen& screen) {
    PaymentContext sale;
    sale.number = screen.saleNumber;
    sale.total = screen.total;
    sale.memberNumber = screen.member.number;
    sale.memberName = screen.member.name;
    sale.memberMobile = screen.member.mobile;
    std::copy(std::begin(screen.member.eyeTest), std::end(screen.member.eyeTest),
              sale.optical.begin());
    sale.warehouse = screen.warehouseCode();
    sale.salesperson = screen.salespersonCode();
    // An index outside the list, such as -1 with nothing chosen, gives an empty name; the code
    // comes from getComboValue for the same index.
    auto staff = [](const ComboItems& list, int chosen, std::string& name, std::string& code) {
        const bool any = chosen >= 0 && chosen < static_cast<int>(list.size());
        name = any ? list[static_cast<size_t>(chosen)].text : std::string();
        code = getComboValue(list, chosen);
    };
    staff(screen.optometrists, screen.optometrist, sale.optometristName, sale.optometristCode);
    staff(screen.processors, screen.processor, sale.processorName, sale.processorCode);
    staff(screen.sellers, screen.seller, sale.sellerName, sale.sellerCode);
    return sale;
}

ReceiptDefaults loadReceiptDefaults(PosContext& ctx) {
    const PrintSettings settings = loadPrintSettings(ctx);
    return {settings.printAfterCheckout, settings.copies};
}

Money loadRoundingOffLimit(PosContext& ctx) {
    return Money::fromText(ctx.db.getSqlValue("select a_zreoje from jxc_admin where a_name=" +
                                              sqlQuote(ctx.session.operatorName)));
}

// The store variant reads the session's member balance and the operator's limit; the caller must
// still call finishOpening once the window has done its own focusing.
void Payment::open(PosContext& ctx, const std::string& saleTotal) {
    open(pos::amountDueText(saleTotal, ctx.params.paymentDecimals), ctx.session.memberBalance,
         loadRoundingOffLimit(ctx));
    receipt = loadReceiptDefaults(ctx);
}

void Payment::open(const std::string& due, const std::string& memberBalance, Money limit) {
    // Left set on purpose: only finishOpening clears it.
    tenderUpdating = true;
    Money shown;
    amountDue = Money::parse(due, shown) ? std::optional<Money>(shown) : std::nullopt;
    balance = memberBalance.empty() ? "0" : memberBalance;
    tenders.fill(Money());
    roundingOff = Money();
    change.reset();
    combined = false;
    // Exactly "0": a balance shown as "0.00" would leave the card open.
    cardEnabled = balance != "0";

    // Worked split for a due of 100: balance 150 gives card 100; balance 30 gives card 30 and cash
    // 70; balance 0 or negative gives cash 100. A "0.00" balance keeps the card enabled but still
    // lands here in the cash branch.
    const Money b = balanceValue();
    const Money d = this->due();
    if (b >= d) {
        tender(Tender::Card) = d;  // the card pays everything
    } else if (b > Money()) {
        tender(Tender::Card) = b;
        tender(Tender::Cash) = d - b;
    } else {
        tender(Tender::Cash) = d;
    }
    roundingOffLimit = limit;
}

std::string Payment::changeText() const {
    // Until updateChange has run once, the window shows "0", not "0.00".
    return change ? formatWithPattern(change->toDouble(), "0.00") : "0";
}

void Payment::enterTender(Tender t) {
    if (tenderUpdating) return;
    // With combined off, entering Bank after card 30 and cash 70 leaves Bank 100 and all other
    // tenders at 0. The rounding-off is kept, so the change becomes the rounding-off.
    if (!combined) {
        tenderUpdating = true;
        tenders.fill(Money());
        tender(t) = due();
        tenderUpdating = false;
    }
    updateChange();
}

void Payment::editTender(Tender t) {
    if (tenderUpdating) return;
    // The card never pays more than the balance, in combined settlement too.
    if (t == Tender::Card && tender(t) > balanceValue()) tender(t) = balanceValue();
    if (!combined) {
        tenderUpdating = true;
        // A zero or negative value leaves the other tenders as they are.
        if (tender(t) > Money())
            for (size_t i = 0; i < tenders.size(); ++i)
                if (i != static_cast<size_t>(t)) tenders[i] = Money();
        tenderUpdating = false;
    }
    updateChange();
}

void Payment::editRoundingOff() {
    tenderUpdating = true;
    // There is only an upper cap, so a negative rounding-off passes unchanged.
    if (roundingOff > roundingOffLimit) roundingOff = roundingOffLimit;
    // Only the first tender above 0, in enum order, absorbs the rounding-off. Example: due 100,
    // cash 100 and rounding-off 0.50 give cash 99.50 and change 0. If no tender is above 0,
    // nothing absorbs it.
    for (size_t i = 0; i < tenders.size(); ++i) {
        if (tenders[i] <= Money()) continue;
        Money others;
        for (size_t j = 0; j < tenders.size(); ++j)
            if (j != i) others += tenders[j];
        tenders[i] = due() - roundingOff - others;
        break;
    }
    // Cleared before updateChange, which would otherwise return without computing.
    tenderUpdating = false;
    updateChange();
}

void Payment::updateChange() {
    // Without an amount due the previous change is kept.
    if (tenderUpdating || !amountDue) return;
    Money paid = roundingOff;
    for (Money t : tenders) paid += t;
    // The rounding-off counts as paid. Example: cash 99.50 plus 0.50 against 100 gives a change of
    // 0.
    change = (paid - due()).roundedTo(2);
}

SaveCheck Payment::checkSave(bool settleToken, const std::string& memberNumber,
                             const std::string& memberBalance) const {
    using V = SaveCheck::Verdict;
    // No settlement open, or its save already running (a second F5).
    if (!settleToken) return {V::Ignore, {}};
    // The rounding-off may be negative; the tenders may not.
    if (std::any_of(tenders.begin(), tenders.end(), [](Money v) { return v < Money(); }))
        return {V::Refuse, kNegativeTenderMessage};
    // Only a computed change can refuse here; a change never computed passes.
    if (change && *change < Money()) return {V::Refuse, kShortPaymentMessage};
    const Money d = due();
    const Money cash = tender(Tender::Cash);
    // Cash of 150000 against a due of 200000 passes; only cash that exceeds both the due and the
    // limit is refused.
    if (cash > d && cash > kCashLimit) return {V::Refuse, kCashTooHighMessage};
    // The balance against the amount due, not against what the card pays.
    if (cardEnabled && !memberNumber.empty() && Money::fromText(memberBalance) < d)
        return {V::Ask, kLowBalanceQuestion};
    return {V::Go, {}};
}

std::optional<std::string> Payment::confirmSave(PosContext& ctx,
                                                const std::string& memberNumber) const {
    // The first check that fails decides; the later checks are not reached.
    const SaveCheck check =
        checkSave(ctx.session.settleToken, memberNumber, ctx.session.memberBalance);
    switch (check.verdict) {
        case SaveCheck::Verdict::Ignore:
            return std::nullopt;
        case SaveCheck::Verdict::Refuse:
            ctx.messages.inform(check.text);
            return std::nullopt;
        case SaveCheck::Verdict::Ask:
            if (ctx.messages.askYesNo(check.text) != Answer::Yes) return std::nullopt;
            // The question text becomes the start of the remark, which cashierRemark strips again
            // when printing.
            return check.text;
        case SaveCheck::Verdict::Go:
            break;
    }
    // An empty start means no question was asked.
    return std::string();
}

SaleToPost Payment::saleToPost(const PaymentContext& sale, const CustomerEntry& customer,
                               const std::string& remarkStart, const std::string& note) const {
    SaleToPost s;
    s.number = sale.number;
    s.amountDue = due();
    s.cash = tender(Tender::Cash);
    s.card = tender(Tender::Card);
    s.bank = tender(Tender::Bank);
    s.insurance = tender(Tender::Insurance);
    s.wechat = tender(Tender::Wechat);
    s.alipay = tender(Tender::Alipay);
    s.roundingOff = roundingOff;
    // A change never computed is posted as 0.
    s.change = change.value_or(Money());
    // With an empty start the remark begins with a space.
    s.remark = remarkStart + " " + trimBlanks(note);
    s.customerName = trimBlanks(customer.name);
    s.customerPhone = trimBlanks(customer.phone);
    for (size_t i = 0; i < s.optical.size(); ++i) s.optical[i] = trimBlanks(customer.optical[i]);
    // Purpose and pickup date are copied untrimmed; the other typed fields are trimmed.
    s.purpose = customer.purpose;
    s.pickupDate = customer.pickupDate;
    s.opticalRemark = trimBlanks(customer.remark);
    s.warehouse = sale.warehouse;
    s.salesperson = sale.salesperson;
    s.optometristName = sale.optometristName;
    s.optometristCode = sale.optometristCode;
    s.processorName = sale.processorName;
    s.processorCode = sale.processorCode;
    s.sellerName = sale.sellerName;
    s.sellerCode = sale.sellerCode;
    s.memberNumber = sale.memberNumber;
    return s;
}

std::string cashierRemark(const std::string& storedRemark) {
    std::string_view remark = storedRemark;
    const std::string_view question = kLowBalanceQuestion;
    // The prefix is removed and the rest is trimmed, which also drops the leading space saveToPost
    // adds.
    if (remark.starts_with(question)) remark.remove_prefix(question.size());
    return trimBlanks(remark);
}

bool checkBeforePayment(PosContext& ctx, const std::string& number, const std::string& warehouse) {
    // A max-quantity refusal stops here, before the stock query runs.
    if (!allowed(ctx.messages, checkMaxQty(ctx, number))) return false;
    const Check shortage = checkBatchStock(ctx, number, warehouse, kSaleDocument);
    // With negative stock allowed the shortage is a question.
    if (shortage && ctx.params.negativeStockAllowed)
        return ctx.messages.askYesNo(shortage->message()) == Answer::Yes;
    // Without negative stock allowed, the shortage goes to allowed() like any other check.
    return allowed(ctx.messages, shortage);
}

}  // namespace pos
