/*
 * Builds the cashier detail. searchCashierDetail fills Q_PosxsSyy with the operator's totals per
 * goods code. cashierDetailReport runs that search again, picks the template for the paper width
 * and renders it with the title, the two dates and those rows.
 */
#include "shift/cashierDetail.h"

#include "common/printSettings.h"
#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "database/sqlText.h"
#include "platform/clock.h"
#include "sales/heldSales.h"

namespace pos {

std::string cashierDetailCaption(const std::string& name) {
    return "打印当前收银员“" + name + "”明细";
}

std::string cashierDetailTitle(const std::string& name) { return "当前收银员“" + name + "”明细"; }

// Appends the day's last second, so a to-date of "yyyy-MM-dd" compares as "yyyy-MM-dd 23:59:59"
// and keeps all of that day's records.
std::string endOfDay(const std::string& date) { return date + " 23:59:59"; }

void searchCashierDetail(PosContext& ctx, const std::string& from, const std::string& to) {
    // The is-null test keeps records that have no note: in SQL, pos_note<> alone is not true for
    // null, so those records would drop out.
    ctx.db.openSql(ctx.db.Q_PosxsSyy,
                   // Rounded to what the store keeps, so sales returned whole sum to 0, not
                   // to a float's remainder.
                   "select a.g_sn,round(sum(a.pos_sl),6) as sl,round(sum(a.pos_zje),4) as zje,"
                   "max(c.g_name) as gname "
                   "from jxc_posxssp a,jxc_posxsd b,jxc_goods c where a.gl_djh=b.gl_djh "
                   "and a.g_sn=c.g_sn and a.a_name=" +
                       sqlQuote(ctx.session.operatorName) + " and b.pos_xsrq>=" + sqlQuote(from) +
                       " and b.pos_xsrq<=" + sqlQuote(endOfDay(to)) +
                       " and (b.pos_note is null or b.pos_note<>" + sqlQuote(kHeldMark) +
                       ") group by a.g_sn order by a.g_sn desc");
}

CashierDetailDocument cashierDetailReport(PosContext& ctx, const std::string& from,
                                          const std::string& to, const std::string& folder) {
    searchCashierDetail(ctx, from, to);
    CashierDetailDocument doc;
    const PrintSettings paper = loadPrintSettings(ctx);
    doc.templateName = paper.paperTemplate("possyymx");
    doc.width = paper.cells();
    ReportRenderer report(&ctx.clock);
    report.load(folder + doc.templateName + kReportExtension);
    report.setVariable("title", cashierDetailTitle(ctx.session.operatorName));
    report.setVariable("date1", from);
    report.setVariable("date2", endOfDay(to));
    report.bindDataSet(kDataSet1, ctx.db.Q_PosxsSyy);
    doc.variables = report.variables();
    doc.lines = report.dataSet(kDataSet1);
    doc.layout = report.render(doc.width);
    report.close();
    return doc;
}

}  // namespace pos
