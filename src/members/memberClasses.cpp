/*
 * Works out a member's class from accumulated points, and the spend left below the next point,
 * reading jxc_hyxx and jxc_hyfl through ctx.db. getClassAfterPoints only reads, so the caller
 * writes the class it returns; updateMemberRemainder writes hy_ye itself.
 */
#include "members/memberClasses.h"

#include <cmath>

#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/sqlText.h"
#include "database/systemParameters.h"

namespace pos {

std::string getClassAfterPoints(PosContext& ctx, const std::string& memberSn, double points) {
    TF_DataModule& db = ctx.db;
    db.openSelect("select hy_zjf,hy_sj,hl_sn from jxc_hyxx where hy_sn=" + sqlQuote(memberSn));
    Query& m = db.QuerySelect;
    if (m.isEmpty()) {
        m.close();
        return {};
    }
    std::string cls = m.fieldText("hl_sn");
    // The stored total is cut to a whole number before the new points are added: 1499.6
    // accumulated plus 20 gives 1519, which is then looked up in the bands, inclusive at both
    // ends.
    const double total = std::trunc(numberOrZero(m.fieldText("hy_zjf"))) + points;
    const bool follows = isTrue(m.fieldText("hy_sj"));
    m.close();
    if (follows) {
        const std::string band =
            db.getSqlValue("select hl_sn from jxc_hyfl where hl_jfxx<=" + sqlNumber(total) +
                           " and hl_jfsx>=" + sqlNumber(total));
        // No band holds the total: the member keeps the class.
        if (!band.empty()) cls = band;
    }
    return cls;
}

void updateMemberRemainder(PosContext& ctx, const std::string& memberSn) {
    const SystemParameters& p = ctx.params;
    // Without a positive money per point there are no steps to count, so hy_ye is left as it is.
    if (!p.carryRemainder || p.pointAmount <= Money()) return;
    TF_DataModule& db = ctx.db;
    const std::string h = sqlQuote(memberSn);
    const Money spend =
        Money::fromText(db.getSqlValue("select hy_zje from jxc_hyxx where hy_sn=" + h)).cutTo(0);
    // What is left of the spend below one more point.
    const Money rest = spend - p.pointAmount * spend.wholeStepsOf(p.pointAmount);
    db.execSql("update jxc_hyxx set hy_ye=" + sqlNumber(rest) + " where hy_sn=" + h);
}

}  // namespace pos
