#pragma once
// The posting of a paid sale: the POS record (jxc_posxsd, jxc_posxssp), the
// member's account, the retail sale document (jxc_lsxsd over the working
// lines) with its rounding-off and its ledger postings, and the member's
// notice. It runs as one transaction: a failure leaves nothing of it.
#include <array>
#include <string>

#include "database/money.h"
#include "platform/refusal.h"

namespace pos {

struct PosContext;

// A payment whose amount due is not what the sale's lines come to.
inline constexpr const char* kDueMismatchMessage =
    "应付金额与销售明细不符，不能保存！\r\n\r\n请返回销售界面重新结账。";

// A card payment the member's stored value in the store does not cover (the
// figures follow), or one without a member to pay it.
inline constexpr const char* kCardBalanceShortMessage = "会员卡余额不足，不能保存！";
inline constexpr const char* kCardWithoutMemberMessage = "没有选择会员，不能使用储值卡付款！";

// What the payment window hands over.
struct SaleToPost {
    std::string number;  // document number
    Money amountDue;     // D, the amount due as shown ("yfje")
    // Tenders: cash, stored-value card, bank card, medical-insurance card, WeChat, Alipay.
    Money cash, card, bank, insurance, wechat, alipay;
    Money roundingOff;  // M
    Money change;       // the change as shown ("zlje")
    std::string remark;
    // Customer and optical data (trimmed by the caller).
    std::string customerName, customerPhone;
    std::array<std::string, 10> optical;  // qjz qjy zjz zjy zxz zxy jzslz jzsly tj add
    std::string purpose;                  // 用途
    std::string pickupDate;               // yyyy-MM-dd
    std::string opticalRemark;
    // The sales screen's boxes.
    std::string warehouse;    // ck_sn
    std::string salesperson;  // u_sn; "-1" or empty for none
    std::string optometristName, optometristCode;
    std::string processorName, processorCode;
    std::string sellerName, sellerCode;
    std::string memberNumber;  // hy_bh shown; empty without a member
};

// Posts the sale and returns the number it is in the books under: its own, or
// the next free one when another document or another operator's working lines
// use it by then (the lines move with it). Refused when the amount due does not
// match the sale's lines in the store, or when the card payment is more than
// the member's stored value in the store (memberBalance then holds that
// value). Throws (DbError, Refusal) when it cannot; then nothing of it
// was written.
std::string postSale(PosContext& ctx, const SaleToPost& sale);

// Spreads or books the rounding-off of document `number` (amount due D, new amount Dn).
void applyRoundingOff(PosContext& ctx, const std::string& number, Money due, Money newDue);

// Books the retail document `number` into the cash journal, customer account,
// invoice register, goods ledger and stock.
void postSaleDocument(PosContext& ctx, const std::string& number);

}  // namespace pos
