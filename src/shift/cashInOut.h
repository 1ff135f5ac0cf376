#pragma once
// Cash put into the drawer (float, change) and taken out of it during a shift:
// one jxc_crk row each, which the shift handover counts. Both kinds are the
// same apart from their number prefix and flag.
#include <optional>
#include <string>

#include "database/money.h"
#include "platform/refusal.h"

namespace pos {

struct PosContext;

struct CashKind {
    const char* prefix;  // of the document number
    const char* flag;    // crk_flag
};
inline constexpr CashKind kCashIn{"RK", "r"};
inline constexpr CashKind kCashOut{"CK", "c"};

// A negative cash-in would be a cash-out without its own authorisation.
inline constexpr const char* kNegativeCashMessage = "金额不能为负数，不能保存！";

// The number the next record of `kind` would get today.
std::string nextCashNumber(PosContext& ctx, const CashKind& kind);

// Refuses a negative amount; 0 is allowed.
Check checkCashAmount(Money amount);

// Writes the record of the current operator now. A refusal is shown and
// writes nothing; otherwise the result is the number the record got, taken
// under the write lock, so a number another till saved meanwhile is skipped.
std::optional<std::string> saveCash(PosContext& ctx, const CashKind& kind, Money amount);

}  // namespace pos
