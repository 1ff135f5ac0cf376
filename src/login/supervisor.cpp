/*
 * Checks a counter-right operator's name and password against jxc_admin and keeps the authoriser
 * in the session; askSupervisor and runAuthorised wrap a SupervisorPrompt around that check,
 * clearing the fields first so only a new acceptance counts.
 */
#include "login/supervisor.h"

#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "database/sqlText.h"
#include "login/passwords.h"
#include "platform/messages.h"

namespace pos {

ComboItems supervisorNames(PosContext& ctx) {
    return fillComboWhere(ctx, "jxc_admin", "a_name", "id", "where a_pos<>0", "0", "");
}

void clearSupervisor(SessionState& session) {
    session.supervisorName.clear();
    session.supervisorRole.clear();
}

bool acceptSupervisor(PosContext& ctx, const std::string& name, std::string_view typedPassword) {
    // The counter right is tested here as well as in the list of names, so no
    // caller can pass an operator the window would not offer.
    Query& q = ctx.db.QuerySelect;
    ctx.db.openSelect("select * from jxc_admin where a_pos<>0 and " +
                      operatorWithPassword(name, typedPassword));
    if (q.isEmpty()) {
        q.close();
        // The fields are cleared on failure too, so a wrong password never leaves an earlier
        // authoriser in place.
        clearSupervisor(ctx.session);
        ctx.messages.inform(kWrongSupervisorPassword);
        return false;
    }
    ctx.session.supervisorName = q.fieldText("a_name");
    ctx.session.supervisorRole = q.fieldText("r_sn");
    q.close();
    return true;
}

bool askSupervisor(PosContext& ctx, SupervisorPrompt& prompt, const std::string& caption) {
    clearSupervisor(ctx.session);
    prompt.ask(caption);
    // Success is read from the session, which acceptSupervisor fills only for a matching name and
    // password.
    return !ctx.session.supervisorName.empty();
}

bool runAuthorised(PosContext& ctx, SupervisorPrompt& prompt, const std::string& caption,
                   const std::function<void()>& action) {
    // The destructor clears the supervisor fields on every way out, including a return before the
    // action and an exception thrown by it.
    struct Cleared {
        SessionState& session;
        ~Cleared() { clearSupervisor(session); }
    } cleared{ctx.session};
    if (!askSupervisor(ctx, prompt, caption)) return false;
    if (action) action();
    return true;
}

}  // namespace pos
