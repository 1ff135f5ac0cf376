/*
 * Numbers and writes cash movements in jxc_crk. saveCash first refuses a negative amount through
 * the shown check. Then, in one transaction, it takes the next number for the kind's prefix and
 * inserts the row with the current time and operator.
 */
#include "shift/cashInOut.h"

#include "common/docNumbers.h"
#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "database/sqlText.h"
#include "platform/clock.h"

namespace pos {

std::string nextCashNumber(PosContext& ctx, const CashKind& kind) {
    return getNewDjh(ctx, "jxc_crk", "gl_djh", kind.prefix);
}

Check checkCashAmount(Money amount) {
    if (amount < Money()) return Refusal(kNegativeCashMessage);
    return std::nullopt;
}

std::optional<std::string> saveCash(PosContext& ctx, const CashKind& kind, Money amount) {
    if (!allowed(ctx.messages, checkCashAmount(amount))) return std::nullopt;
    TF_DataModule::Transaction tx(ctx.db);
    // The number is taken inside the transaction, so two tills cannot save the same one.
    const std::string number = nextCashNumber(ctx, kind);
    ctx.db.execSql("insert into jxc_crk (gl_djh,crk_rq,crk_je,crk_flag,crk_note,a_name) values (" +
                   sqlQuote(number) + "," + sqlQuote(ctx.clock.now().dateTime()) + "," +
                   sqlNumber(amount) + "," + sqlQuote(kind.flag) + ",''," +
                   sqlQuote(ctx.session.operatorName) + ")");
    tx.commit();
    return number;
}

}  // namespace pos
