#pragma once
// The rules of the refund window: how the refund total of a return goes back
// to the customer over the six tenders, the change, the cap on the
// stored-value card and the check before OK. The window shows these values,
// passes the cashier's typing in and asks for the result.
#include <array>
#include <string>

#include "checkout/payment.h"
#include "database/money.h"
#include "platform/refusal.h"

namespace pos {

inline constexpr int kRefundNoteLength = 32;

// What the refund window hands back after OK.
struct RefundResult {
    std::array<Money, kTenderCount> tenders{};  // in the order of Tender
    std::string note;                           // trimmed, at most kRefundNoteLength characters
    std::string change;                         // as shown: "0" or two decimals
    bool print = false;                         // the return receipt is wanted

    Money tender(Tender t) const { return tenders[static_cast<size_t>(t)]; }
};

class RefundTenders {
  public:
    // A new refund of `total`: all of it in cash, the other tenders 0, the
    // change "0". The stored-value card is open only when the sale being
    // returned has a member, since the card refund goes to that member.
    void open(Money total, bool hasMember);

    Money total() const { return total_; }
    bool cardEnabled() const { return cardEnabled_; }
    Money tender(Tender t) const { return tenders_[static_cast<size_t>(t)]; }
    // The change after the first edit; "0" until then.
    std::string changeText() const;
    Money change() const;

    // The cashier typed a tender: the card never takes more than the refund
    // total (nothing without a member); the change follows.
    void setTender(Tender t, Money value);

    // Refused while a tender is negative or the tenders do not cover the total.
    Check checkConfirm() const;
    // The values for the return; `note` as typed.
    RefundResult result(const std::string& note, bool print) const;

  private:
    Money total_;
    bool cardEnabled_ = false;
    std::array<Money, kTenderCount> tenders_{};
    bool edited_ = false;
};

}  // namespace pos
