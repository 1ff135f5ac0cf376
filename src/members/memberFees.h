#pragma once
// Money paid into a member's stored value: the fee window's tenders and change,
// the member's bonus group and the bonus a top-up earns by it, and the fee
// record (jxc_hyxf) with its cash journal row. Registration with an opening
// stored value and the top-up both post through these.
#include <optional>
#include <string>

#include "database/money.h"
#include "members/smsNotice.h"
#include "platform/refusal.h"

namespace pos {

struct PosContext;

inline constexpr const char* kShortPaymentMessage = "付款金额不足，不能保存！";
inline constexpr const char* kNegativeTenderMessage = "付款金额不能为负数，不能保存！";

// The money the fee window takes.
struct FeeTenders {
    Money cash, card, alipay, wechat;
    Money total() const { return cash + card + alipay + wechat; }
};

// What the fee window is opened for.
struct FeeDue {
    std::string memberSn, memberName;  // empty for a top-up (the top-up window posts itself)
    Money amount;                      // due; also preset as the cash amount
    std::string bonusGroup;            // hh_sn
    bool printable = true;             // false: the print box, copies and "份" are hidden
};

// What the fee window hands back when confirmed.
struct FeePayment {
    FeeTenders tenders;
    Money change;
    std::string note;
    bool printSlip = false;
    int copies = 1;
};

// The tenders less the amount due (negative while short).
Money feeChange(const FeeTenders& tenders, Money due);

// The fee window's confirm: refused while the tenders fall short of the amount
// due (exactly the amount is enough) or one of them is negative (it would
// hide a payment out of the drawer behind the others).
Check checkFeeTenders(const FeeTenders& tenders, Money due);

// A member's top-up bonus group (jxc_hyyh). A member whose group has no row
// gets the neutral group: factor 1, no bonus.
struct BonusGroup {
    std::string code, name;
    int kind = -1;      // hh_zl: 0 the factor, 2 the amount rules, any other no bonus
    double factor = 1;  // hh_yh1: 1.1 adds 10 %
};
inline constexpr int kFactorBonus = 0;
inline constexpr int kAmountRuleBonus = 2;

BonusGroup readBonusGroup(PosContext& ctx, const std::string& code);

// What a top-up of `amount` earns besides the amount: `bonus`, credited at once
// when `mode` is 0, otherwise released later by the login-time release
// (`perPeriod` a month or a day) from `releaseDate` on.
struct TopUpBonus {
    Money bonus;
    int mode = 0;  // hs_zsfs
    Money perPeriod;
    std::string note;         // the rule's note, stored for a deferred bonus
    std::string releaseDate;  // today when a rule matched, else empty
    bool deferred() const { return mode != 0; }
    // What the balance takes now.
    Money creditedNow() const { return deferred() ? Money() : bonus; }
};

// The top-up as the factor makes it: the amount times the group's factor, to the cent.
Money actualTopUp(const BonusGroup& group, Money amount);

// The bonus of a top-up of `amount`: for a factor group the actual top-up
// (as the cashier may have typed it) less the amount; for an amount-rule group
// the first rule for exactly that amount, none without one; otherwise none.
TopUpBonus topUpBonus(PosContext& ctx, const BonusGroup& group, Money amount, Money actual);

// One stored-value payment as the fee record and the cash journal keep it.
struct FeeRecord {
    std::string memberSn, memberName;
    Money amount;  // paid into the balance (xf_je)
    TopUpBonus bonus;
    FeePayment payment;
    std::string note;      // xf_note when the bonus is not deferred
    std::string cashKind;  // xj_dlx
    std::string cashNote;  // xj_note
};
inline constexpr const char* kRegistrationFeeKind = "会员开户时充值";
inline constexpr const char* kTopUpKind = "储值卡续费";

// Writes the jxc_hyxf row ("XF" number of today) and the cash journal row of
// the whole amount under "现金" with the account's balances from today on;
// the number. Runs inside the caller's transaction.
std::string writeFeeRecord(PosContext& ctx, const FeeRecord& record);

// The fee of a registration with an opening stored value, after the fee
// window confirmed `payment`: the bonus of the member's group, the fee record,
// the cash journal and the balance (the amount and the bonus credited now).
// The record's number. Runs inside the caller's transaction.
std::string saveRegistrationFee(PosContext& ctx, const FeeDue& due, const FeePayment& payment);

// The placeholders of the stored-value notice (registration and top-up) for the
// member `memberSn` as the store now has them: `amount` paid in, `earned`
// points of this transaction, the balance and points after it.
SmsValues storedValueNoticeValues(PosContext& ctx, const std::string& memberSn, Money amount,
                                  double earned);

// Fills the stored-value template (sms_cznote) for the member and hands it to
// the member's mobile number; after the commit of what it tells.
void sendStoredValueNotice(PosContext& ctx, const std::string& memberSn, Money amount,
                           double earned);

}  // namespace pos
