/*
 * Holds the state of one refund: its total, whether the card tender is allowed, the amount typed
 * for each tender and whether anything was edited yet. open must come first; setTender records
 * typing, checkConfirm gates OK, and result packs the values with the note cut to its field
 * length.
 */
#include "returns/refundTenders.h"

#include <algorithm>

#include "common/numberFormats.h"
#include "common/reportLayout.h"
#include "common/textGuards.h"

namespace pos {

void RefundTenders::open(Money total, bool hasMember) {
    total_ = total;
    cardEnabled_ = hasMember;
    tenders_.fill(Money());
    // Starting with the whole total in cash makes the change exactly zero before any edit.
    tenders_[static_cast<size_t>(Tender::Cash)] = total;
    edited_ = false;
}

Money RefundTenders::change() const {
    Money paid;
    for (Money t : tenders_) paid += t;
    // The change is the tender sum minus the total; with a total of 50, cash 30 and card 20 it is
    // 0, and with cash 60 alone it is 10.
    return paid - total_;
}

std::string RefundTenders::changeText() const {
    return edited_ ? formatWithPattern(change().roundedTo(2).toDouble(), "0.00") : "0";
}

void RefundTenders::setTender(Tender t, Money value) {
    // Only an upper cap: a card entry of 80 on a total of 50 becomes 50, and 0 without a member; a
    // negative value passes here and is refused by checkConfirm.
    if (t == Tender::Card) value = std::min(value, cardEnabled_ ? total_ : Money());
    tenders_[static_cast<size_t>(t)] = value;
    edited_ = true;
}

Check RefundTenders::checkConfirm() const {
    if (std::any_of(tenders_.begin(), tenders_.end(), [](Money v) { return v < Money(); }))
        return Refusal(kNegativeTenderMessage);
    if (change() < Money()) return Refusal(kShortPaymentMessage);
    return std::nullopt;
}

RefundResult RefundTenders::result(const std::string& note, bool print) const {
    RefundResult r;
    r.tenders = tenders_;
    // The field holds at most that many characters; a longer text given here is cut as it would.
    std::u32string chars = decodeUtf8(note);
    // Cuts by decoded characters, not bytes, so a 40-character note keeps 32 characters before
    // blanks are trimmed.
    if (chars.size() > kRefundNoteLength) chars.resize(kRefundNoteLength);
    r.note = trimBlanks(encodeUtf8(chars));
    r.change = changeText();
    r.print = print;
    return r;
}

}  // namespace pos
