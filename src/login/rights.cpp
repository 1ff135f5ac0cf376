/*
 * Tests one flag of a role's rights string in jxc_role, after the warehouse-binding check.
 */
#include "login/rights.h"

#include "common/comboLists.h"
#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "database/sqlText.h"
#include "database/systemParameters.h"

namespace pos {

bool hasRight(PosContext& ctx, const std::string& group, int position) {
    const SessionState& s = ctx.session;
    const std::string bound = boundWarehouseCondition(ctx);
    // An operator bound to warehouses needs at least one.
    if (!bound.empty() && ctx.db.getSqlValue("select ck_sn from jxc_ckxx where " + bound).empty())
        return false;
    std::string flags =
        ctx.db.getSqlValue("select " + group + " from jxc_role where r_sn=" + sqlQuote(s.roleCode));
    // Flags are counted from 1: with "0110", position 2 gives true, while position 5 or 0 gives
    // false, as does a role with no value.
    return position >= 1 && static_cast<size_t>(position) <= flags.size() &&
           flags[static_cast<size_t>(position) - 1] == '1';
}

}  // namespace pos
