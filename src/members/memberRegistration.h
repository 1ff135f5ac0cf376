#pragma once
// A new member registered at the till: the checks of what the cashier typed,
// the class by points, the opening stored value paid through the fee window,
// points for that money, the member's notice and the log.
#include <functional>
#include <optional>
#include <string>

#include "database/money.h"
#include "members/memberFees.h"

namespace pos {

struct PosContext;

inline constexpr const char* kNoCardMessage = "会员编号必须填写！";
inline constexpr const char* kPasswordMismatchMessage = "两次密码输入不一致！";
inline constexpr const char* kNoNameMessage = "会员名称必须填写！";
inline constexpr const char* kNegativeStoredValueMessage = "储值金额不能为负数！";
inline constexpr const char* kDuplicateCardMessage = "会员卡号不能重复！";
inline constexpr const char* kNoClassForPointsMessage = "会员卡级别设置有误，会员卡升级没有成功！";

struct NewMember {
    std::string card, name, password, passwordAgain;
    double points = 0;  // whole number
    Money storedValue;
    std::string classCode;   // hl_sn chosen in the list
    std::string bonusGroup;  // hh_sn chosen in the list
    bool enabled = true, classByPoints = true, hasExpiry = false;
    std::string expiry, birthday, joined;  // "yyyy-MM-dd"
    std::string sex = "男";
    std::string mobile, tele, idKind, idNumber, email, address, work, other, note;
};

// The defaults of the registration window (dates from the clock, first class, first group).
NewMember newMemberDefaults(PosContext& ctx);

// The class whose points range covers `points`; empty when none (the window then says
// "会员卡级别设置有误，会员卡升级没有成功！").
std::string classCoveringPoints(PosContext& ctx, double points);

struct RegistrationSteps {
    // The fee window for an opening stored value; nullopt when cancelled.
    std::function<std::optional<FeePayment>(const FeeDue&)> collectFee;
    // Stores the member's photo as "HY" + memberSn + ".jpg"; may throw, then nothing is written.
    std::function<void(const std::string& memberSn)> savePhoto;
    // Prints the top-up slip of record `number` `copies` times (after the commit).
    std::function<void(const std::string& number, int copies)> printSlip;
};

// The checks of what was typed, in the window's order: the first that fails.
// The card number is compared with the cards in their stored (guarded) form.
Check checkNewMember(PosContext& ctx, const NewMember& m);

// The checks (their messages shown through ctx.messages), then everything in one transaction:
// member row, fee record, cash journal, balance, points and class. The SMS and the log after
// the commit. The member's code, or nullopt when refused or the fee window was cancelled
// (nothing written).
std::optional<std::string> registerMember(PosContext& ctx, const NewMember& m,
                                          const RegistrationSteps& steps);

}  // namespace pos
