/*
 * Finds the POS records of a date range for the reprint list and opens the lines of the chosen
 * one. searchReprints fills Q_PosDyxp; openReprintLines then reads the current row of that query
 * to fill Q_PosDyxp2, so it only has something to show after a search.
 */
#include "checkout/reprint.h"

#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/sqlText.h"
#include "platform/clock.h"

namespace pos {

namespace {

// Exactly "yyyy-MM-dd" and a real day.
bool isDateText(const std::string& text) {
    LocalDateTime t;
    // Text that parses but does not come back unchanged from date() is refused, so only the exact
    // form passes.
    return parseDateTime(text, t) && t.date() == text;
}

}  // namespace

bool searchReprints(PosContext& ctx, const std::string& from, const std::string& to) {
    if (!isDateText(from) || !isDateText(to)) return false;
    // `to` gets 23:59:59 appended so that records at any time of the last day fall inside the
    // range.
    ctx.db.openSql(ctx.db.Q_PosDyxp,
                   "select a.*,b.hy_name,b.hy_bh from jxc_posxsd a left outer join jxc_hyxx b "
                   "on a.hy_sn=b.hy_sn where a.pos_xsrq>=" +
                       sqlQuote(from) + " and a.pos_xsrq<=" + sqlQuote(to + " 23:59:59") +
                       " order by a.id desc");
    return true;
}

std::string openReprintLines(PosContext& ctx) {
    TF_DataModule& db = ctx.db;
    Query& list = db.Q_PosDyxp;
    // Closing the lines query here keeps the lines grid from showing the lines of an earlier
    // record.
    if (!list.active() || list.isEmpty()) {
        db.Q_PosDyxp2.close();
        return {};
    }
    const std::string number = list.fieldText("gl_djh");
    db.openSql(db.Q_PosDyxp2,
               "select a.*,(b.g_name+a.g_tmbz+a.t_zp) as g_name,a.pos_dj*a.pos_dzl as dhdj from "
               "jxc_posxssp a,jxc_goods b where a.g_sn=b.g_sn and gl_djh=" +
                   sqlQuote(number) + " order by a.id");
    return number;
}

}  // namespace pos
