#pragma once
// The rules of the payment window: the amount due, the opening values, how the
// six tenders and the rounding-off follow the cashier's typing, the change, the
// checks before saving and the sale handed to the posting. The window shows
// these values, copies what the cashier typed back into them and calls these
// rules; it holds no rule of its own.
#include <array>
#include <optional>
#include <string>

#include "checkout/salePosting.h"
#include "database/money.h"

namespace pos {

struct PosContext;
class SaleScreen;

// The tenders, in the order in which the rounding-off looks for the one that absorbs it.
enum class Tender { Cash, Card, Bank, Insurance, Wechat, Alipay };
inline constexpr int kTenderCount = 6;

inline constexpr const char* kNegativeTenderMessage = "付款金额不能为负数，不能保存！";
inline constexpr const char* kShortPaymentMessage = "付款金额不足，不能保存！";
inline constexpr const char* kCashTooHighMessage = "付款金额太高，不能保存！";
// Asked when the member's card cannot pay the whole sale; a Yes keeps the text in the remark.
inline constexpr const char* kLowBalanceQuestion =
    "该会员卡余额不足，请收取现金，\r\n\r\n或使用联合结账完成结算。\r\n\r\n确认结账吗？";
// The cashier's own remark of a stored one: the stored remark starts with the
// balance question when the cashier confirmed it (saleToPost), which belongs
// to the record, not on the customer's receipt.
std::string cashierRemark(const std::string& storedRemark);
// Cash above this is refused, but only when it also exceeds the amount due.
inline constexpr Money kCashLimit = Money::yuan(99999);

// The amount due from the sale total: cut (never rounded) after the payment
// decimals (paymentDecimals; 0: the whole-yuan part).
inline Money amountDueOf(Money total, int paymentDecimals) { return total.cutTo(paymentDecimals); }
// The same as the window shows it, from the sale total as the sales screen
// shows it; empty when the total is not a number.
std::string amountDueText(const std::string& total, int paymentDecimals);

// What the sales screen shows of the sale being paid.
struct PaymentContext {
    std::string number;        // gldjh
    std::string total;         // hjje
    std::string memberNumber;  // hy_bh; empty without a member
    std::string memberName, memberMobile;
    std::array<std::string, 10> optical;           // pos_qjz qjy zjz zjy zxz zxy jzslz jzsly tj add
    std::string warehouse;                         // code of comCk
    std::string salesperson;                       // code of comUser
    std::string optometristName, optometristCode;  // comYg
    std::string processorName, processorCode;      // comJg
    std::string sellerName, sellerCode;            // comXs
};

// What the payment window takes from the sale on the sales screen.
PaymentContext paymentContextOf(const SaleScreen& sale);

// The customer group of the window ("客户信息") as typed.
struct CustomerEntry {
    std::string name, phone;
    std::array<std::string, 10> optical;  // same order as PaymentContext::optical
    std::string remark;                   // pos_bz
    std::string purpose;                  // the text of comYt
    std::string pickupDate;               // yyyy-MM-dd
};

// Whether a receipt prints after checkout, and how many copies (jxc_posprint).
struct ReceiptDefaults {
    bool print = false;
    int copies = 0;  // 0 when the table has no row
};
ReceiptDefaults loadReceiptDefaults(PosContext& ctx);

// The largest rounding-off the logged-in operator may give (a_zreoje). An
// operator without one (empty) may give none.
Money loadRoundingOffLimit(PosContext& ctx);

// What a save's checks decided.
struct SaveCheck {
    enum class Verdict {
        Ignore,  // no settlement open, or a save already running: nothing is shown
        Refuse,  // show `text`; the window stays open
        Ask,     // ask `text`; Yes goes on with the text as the start of the remark
        Go,
    };
    Verdict verdict = Verdict::Go;
    std::string text;
};

// The state of one settlement in the payment window.
class Payment {
  public:
    // The opening for the sale total as shown: amount due, balance, the
    // stored-value split, the operator's rounding-off limit and the receipt
    // defaults. tenderUpdating stays set until finishOpening(), so that the
    // window's own focusing of the cash field during the opening moves nothing.
    void open(PosContext& ctx, const std::string& saleTotal);
    // The same without the store: amount due as shown (empty: none), the
    // member's balance text (empty without a member) and the rounding-off limit.
    void open(const std::string& amountDue, const std::string& memberBalance,
              Money roundingOffLimit);
    void finishOpening() { tenderUpdating = false; }

    Money due() const { return amountDue.value_or(Money()); }  // 0 when none is shown
    Money balanceValue() const { return Money::fromText(balance); }
    Money& tender(Tender t) { return tenders[static_cast<size_t>(t)]; }
    Money tender(Tender t) const { return tenders[static_cast<size_t>(t)]; }
    // The texts the window shows: the amount due as cut ("" when none), the
    // change "0" at the opening and then with two decimals ("12.50", "-0.01").
    std::string amountDueText() const { return amountDue ? amountDue->toText() : std::string(); }
    std::string changeText() const;

    // The cashier enters a tender field: without combined settlement the whole
    // amount due moves into it. The rounding-off stays.
    void enterTender(Tender t);
    // The cashier typed into a tender field (its value is already in
    // tenders): the card is capped at the balance; without combined
    // settlement a value above 0 clears the other tenders.
    void editTender(Tender t);
    // The cashier typed a rounding-off (already in roundingOff): capped at the
    // limit, no lower limit; the first tender above 0 gives up the difference.
    void editRoundingOff();
    // change := all tenders and the rounding-off less the amount due, rounded
    // to two decimals as it is shown.
    void updateChange();

    // The checks of a save, in order. The settle token is the one guard against
    // paying twice: set while the window is open for a settlement, cleared when
    // a save starts (and set again when its posting failed); without it a save
    // is ignored.
    SaveCheck checkSave(bool settleToken, const std::string& memberNumber,
                        const std::string& memberBalance) const;
    // Runs the checks, showing a refusal or asking the question through
    // ctx.messages. The start of the remark ("" or the question answered Yes),
    // or nullopt when the save does not go on.
    std::optional<std::string> confirmSave(PosContext& ctx, const std::string& memberNumber) const;

    // The sale to post, from the settlement, the sales screen's values, the
    // customer group and the remark typed (tnote).
    SaleToPost saleToPost(const PaymentContext& sale, const CustomerEntry& customer,
                          const std::string& remarkStart, const std::string& note) const;

    std::optional<Money> amountDue;             // yfje; none when the total was not a number
    std::string balance = "0";                  // zhje, as the session holds it
    std::array<Money, kTenderCount> tenders{};  // tfkje tczk tyhk tdjq twxje tzfbje
    bool cardEnabled = true;                    // tczk
    Money roundingOff;                          // tmlje
    Money roundingOffLimit;                     // tmlje2
    std::optional<Money> change;                // zlje; none until first computed
    bool combined = false;                      // chkLh: several tenders at once
    ReceiptDefaults receipt;                    // chkXp and txp at the opening
    // Set while the rules themselves change tender values, so that the
    // window's handlers do not react to them.
    bool tenderUpdating = false;
};

// The checks of the whole sale before the payment window opens: the per-sale
// limits, then the batch stock (a refusal, or a question when negative stock
// is allowed). False when the sale may not be paid now.
bool checkBeforePayment(PosContext& ctx, const std::string& number, const std::string& warehouse);

}  // namespace pos
