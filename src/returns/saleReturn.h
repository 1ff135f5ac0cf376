#pragma once
// The return in progress: a sale brought back, its lines trimmed to what comes
// back, and the confirm that writes and posts the return. The lines are rows
// of jxc_xsthsp under an "XT" number and the operator, shown through Q_Posth;
// each keeps the sale's number (gl_djh2). A sale's goods come back at most
// once: a line offers what was sold less what the posted returns of that sale
// took back of the same goods, unit and batch.
#include <string>

#include "database/money.h"
#include "platform/refusal.h"
#include "returns/refundTenders.h"

namespace pos {

struct PosContext;
class Query;

inline constexpr const char* kNoSuchSaleMessage = "该销售单不存在！";
inline constexpr const char* kBonusSaleMessage = "该销售单使用了消费赠送金额，不能退货！";
inline constexpr const char* kReturnRecordMessage = "该单据是退货单，不能退货！";
inline constexpr const char* kFullyReturnedMessage = "该销售单已全部退货，不能再退！";
inline constexpr const char* kQuantityNotPositiveMessage = "数量必须大于0！";
inline constexpr const char* kQuantityAboveSoldMessage = "退货数量不能大于销售数量！";
inline constexpr const char* kDeleteLineQuestion = "您确定要删除该商品信息吗！";
inline constexpr const char* kLinesLeftQuestion = "列表中有退货商品，是否退货？";
// Refusals of the confirm.
inline constexpr const char* kNothingToReturnMessage = "列表中没有退货商品，不能退货！";
inline constexpr const char* kReturnedMeanwhileMessage =
    "退货数量超过该销售单可退的数量（其他退货单已退回），不能退货！\r\n\r\n请重新调入销售单。";
inline constexpr const char* kRefundShortMessage = "付款金额不足，不能保存！";
inline constexpr const char* kCardRefundAboveTotalMessage = "储值卡退款不能大于退货金额！";
inline constexpr const char* kCardRefundWithoutMemberMessage = "该销售单没有会员，不能退到储值卡！";
// The goods returned come to less than the sale's rounding-off that comes with them.
inline constexpr const char* kRefundNotPositiveMessage =
    "退货金额必须大于0，不能退货！\r\n\r\n请同时退回更多商品，或删除抹零行。";

// The sale being returned, as loaded.
struct ReturnedSale {
    std::string number;
    std::string memberNumber;                              // hy_bh, shown
    std::string date;                                      // pos_xsrq, shown
    std::string salesperson, warehouse, customer, member;  // u_sn, ck_sn, kh_sn, hy_sn
    std::string seller;  // a_name: the sale's own lines are its number and this operator's
};

// The refund total of lines summing to `lineSum`: rounded up (away from zero)
// to the payment decimals, so the customer never gets less than the lines.
Money refundTotalOf(Money lineSum, int paymentDecimals);

// Refused when the refund total is not above 0: a return never takes money
// from the customer.
Check checkRefundTotal(Money total);

// The goods filter of the return's lines: row `row` of Q_Posth is shown when
// the typed text (trimmed, Latin letters in any case) is part of its letter
// code, goods name, goods code or model; an empty text shows every line.
bool lineMatchesFilter(const Query& lines, int row, const std::string& typed);

class SaleReturn {
  public:
    explicit SaleReturn(PosContext& ctx);

    // The window's activation: a new return number, this operator's leftover
    // lines under it deleted, no sale, the (empty) lines opened on Q_Posth.
    void activate();

    const std::string& number() const { return number_; }
    const ReturnedSale& sale() const { return sale_; }
    // Whether the refund may go to a stored-value card.
    bool hasMember() const { return !sale_.member.empty(); }

    // Loads the sale typed or picked (`text`, trimmed and guarded here): its
    // lines with what is left to return replace the return's lines. A refusal
    // (unknown or held sale, a return, a sale that released a consumption
    // bonus, one fully returned) leaves the return as it was.
    Check setPosxsd(const std::string& text);

    // Re-reads the lines into Q_Posth (joined with the goods' names).
    void openLines();
    bool hasLines() const;

    // What line `id` may still take back ("原  数  量："): its sold quantity,
    // less what posted returns and this return's other lines of the same
    // goods and batch take.
    double returnableQuantity(long long id);
    // The quantity panel's OK: the line's quantity becomes `quantity`, its
    // amounts its share of what the sale's line came to.
    Check setQuantity(long long id, double quantity);
    // Asks, and on Yes deletes line `id`; true when deleted.
    bool delCurrRec(long long id);

    // R: what the lines come to, rounded up to the payment decimals.
    Money refundTotal();

    // Writes the return in one transaction: the number claimed, the returnable
    // quantities checked again, the negative POS record, the return header,
    // the member's account, the stored value refunded to the sale's member,
    // the return's posting and its ledger mark. Returns the number the return
    // is in the books under and starts a new return. Throws (Refusal, DbError)
    // when it cannot; then nothing was written and the lines stay.
    std::string confirm(const RefundResult& tenders);

    // Closing without returning: the lines go.
    void discard();

  private:
    PosContext& ctx_;
    std::string number_;
    ReturnedSale sale_;
};

}  // namespace pos
