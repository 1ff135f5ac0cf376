#pragma once
// Stored value topped up at the till: the member the top-up window shows, the
// checks of the amount, the posting of the payment the fee window took (fee
// record, cash journal, balance with the bonus, points and class), the notice
// and the slip.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "common/reportLayout.h"
#include "common/reportRenderer.h"
#include "database/money.h"
#include "members/memberFees.h"

namespace pos {

struct PosContext;

inline constexpr const char* kZeroTopUpMessage = "储值金额不能为零！";
inline constexpr const char* kNegativeTopUpMessage =
    "储值金额不能为负数！储值卡余额不能在这里退还。";
inline constexpr const char* kUnknownTopUpMemberMessage = "该会员已不存在，充值没有保存！";

// The member as the top-up window shows it, with the bonus group it tops up in.
struct TopUpMember {
    std::string sn, card, name;
    std::string balance;  // hy_zhje as stored
    BonusGroup group;
};

// The member with code `memberSn`; nothing when there is none. A member whose
// group has no row tops up in the neutral group (factor 1, no bonus).
std::optional<TopUpMember> readTopUpMember(PosContext& ctx, const std::string& memberSn);

// What the cashier typed into the top-up window.
struct TopUpRequest {
    Money amount;  // paid in
    Money actual;  // the top-up with the factor's bonus (the cashier may change it)
    std::string note;
    bool printSlip = false;
};

// The amount is neither 0 nor negative (stored value is not paid out here), and
// neither is the actual top-up.
Check checkTopUp(const TopUpRequest& request);

struct TopUpSteps {
    // The fee window for the amount; nullopt when cancelled.
    std::function<std::optional<FeePayment>(const FeeDue&)> collectFee;
    // Prints the top-up slip of record `number` `copies` times (after the commit).
    std::function<void(const std::string& number, int copies)> printSlip;
};

// The checks (shown through ctx.messages), the fee window, then in one
// transaction the fee record, the cash journal of the whole amount under
// "现金", the balance (the amount and the bonus credited now), the points
// for the money when stored value does not earn them at the till, and the
// class. The notice and the slip after the commit. The record's number;
// nothing when refused or the fee window was cancelled (nothing written).
std::optional<std::string> topUpMember(PosContext& ctx, const TopUpMember& member,
                                       const TopUpRequest& request, const TopUpSteps& steps);

// The top-up slip of record `number` as it prints: the template ("hyxf58"
// on 58 mm paper, else "hyxf"), its width, the variables (the record's and
// the member's columns and the shop's title `bt1`) and the layout.
struct TopUpSlip {
    std::string templateName;
    int width = kCells80mm;
    std::map<std::string, std::string> variables;
    ReportLayout layout;
};
TopUpSlip topUpSlip(PosContext& ctx, const std::string& number,
                    const std::string& folder = reportFolder());

}  // namespace pos
