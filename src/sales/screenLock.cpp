/*
 * Checks a typed unlock password against the jxc_admin row of the logged-in operator. tryUnlock
 * adds the wrong-password message when the check fails.
 */
#include "sales/screenLock.h"

#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "database/sqlText.h"
#include "login/passwords.h"
#include "platform/messages.h"

namespace pos {

bool unlockMatches(PosContext& ctx, std::string_view typed) {
    // Any non-empty a_name means that the operator and the password matched a row.
    return !ctx.db
                .getSqlValue("select a_name from jxc_admin where " +
                             operatorWithPassword(ctx.session.operatorName, typed))
                .empty();
}

bool tryUnlock(PosContext& ctx, std::string_view typed) {
    if (unlockMatches(ctx, typed)) return true;
    ctx.messages.inform(kWrongLockPassword, MessageIcon::Information);
    return false;
}

}  // namespace pos
