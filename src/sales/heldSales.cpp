/*
 * Holds, recalls, lists, prints, deletes and purges held sales. A held sale is a jxc_posxsd header
 * whose pos_note is kHeldMark, with its lines in jxc_posxssp under the sale number. Holding copies
 * the current sale's working lines there and deletes them from jxc_lsxssp; recalling copies them
 * back under the recalling operator and deletes the held rows. searchHeldSales fills Q_PosJg,
 * openHeldSaleLines fills Q_PosJg2 for the current row, and recall and delete act on that row.
 * Each change that runs several statements runs them in one transaction.
 */
#include "sales/heldSales.h"

#include "common/comboLists.h"
#include "common/printSettings.h"
#include "common/textGuards.h"
#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "database/sqlText.h"
#include "database/systemParameters.h"
#include "document/saleLine.h"
#include "document/workingDocument.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "sales/saleScreen.h"

namespace pos {

namespace {

// The held header of `number` (never a posted sale's).
std::string heldHeader(const std::string& number) {
    return " where gl_djh=" + sqlQuote(number) + " and pos_note=" + sqlQuote(kHeldMark);
}

}  // namespace

// The values are read from the screen before the transaction. The member's hy_bh is turned into
// its hy_sn here, and no member gives an empty hy_sn.
bool posGD(PosContext& ctx, SaleScreen& screen, const std::function<void()>& startNewSale) {
    TF_DataModule& db = ctx.db;
    const std::string number = screen.saleNumber;
    const std::string op = ctx.session.operatorName;
    const std::string salesperson = getComboValue(screen.guides, screen.guide);
    const std::string warehouse = screen.warehouseCode();
    const std::string member = screen.member.number.empty()
                                   ? std::string()
                                   : db.getSqlValue("select hy_sn from jxc_hyxx where hy_bh=" +
                                                    sqlQuote(screen.member.number));
    const std::string working = workingLinesOf(number, op);
    {
        TF_DataModule::Transaction tx(db);
        // The buyer's registration travels with the lines, so a recalled
        // prescription line is still registered when it is paid.
        const long long held = db.execSql(copyToPosLines(working, false));
        // No lines copied means an empty sale: no header is written and false is returned.
        if (held == 0) {
            tx.commit();  // nothing was written
            return false;
        }
        // pos_sfje is written as 0 and pos_note as kHeldMark, which is what the search, the recall
        // and the delete match on.
        db.execSql(
            "insert into jxc_posxsd (gl_djh,hy_sn,pos_xsrq,pos_yfje,pos_sfje,pos_note,a_name,"
            "u_sn,ck_sn) values (" +
            sqlQuote(number) + "," + sqlQuote(member) + "," + sqlQuote(ctx.clock.now().date()) +
            "," + sqlNumber(numberOrZero(screen.total)) + ",0," + sqlQuote(kHeldMark) + "," +
            sqlQuote(op) + "," + sqlQuote(salesperson) + "," + sqlQuote(warehouse) + ")");
        // The working lines go only after the header is written, inside the same transaction.
        db.execSql("delete from jxc_lsxssp where " + working);
        tx.commit();
    }
    // The screen reloads its lines for the same number after the commit.
    screen.openGridViewData(number);
    ctx.messages.inform("挂单成功！");
    // A startNewSale given by the caller replaces the default reset with an empty number.
    if (startNewSale)
        startNewSale();
    else
        screen.setInitValue("");
    return true;
}

RecallOutcome posJG(PosContext& ctx, SaleScreen& screen,
                    const std::function<bool()>& showHeldSales) {
    // Refused while the screen has lines, so a recall never mixes with a sale in progress.
    if (screen.hasLines()) {
        ctx.messages.inform("系统处于销售状态，不能解挂！");
        return RecallOutcome::Refused;
    }
    // A recall brings its own member (or none); nothing recalled keeps the sale as it is.
    if (showHeldSales) showHeldSales();
    screen.openGridViewData(screen.saleNumber);
    screen.updateBottomHjje();
    // The member panel is shown when the screen now has a member, the key legend otherwise.
    return screen.hasMember() ? RecallOutcome::MemberPanel : RecallOutcome::KeyLegend;
}

void searchHeldSales(PosContext& ctx, const std::string& memberText, const std::string& from,
                     const std::string& to) {
    // The text is trimmed and passed through safeText, then likeLiteral before the wildcards are
    // added. It matches anywhere in the member's name or number.
    const std::string key = safeText(trimBlanks(memberText));
    const std::string like = sqlQuote("%" + likeLiteral(key) + "%");
    // The left join with iif turns a missing member into '', so an empty text, which gives '%%',
    // also finds sales with no member. The end date gets 23:59:59 so that day is included in full.
    ctx.db.openSql(ctx.db.Q_PosJg,
                   "select * from (select a.*,iif(b.hy_name is null,'',b.hy_name) as hyname,"
                   "iif(b.hy_bh is null,'',b.hy_bh) as hybh from jxc_posxsd a left outer join "
                   "jxc_hyxx b on a.hy_sn=b.hy_sn) where pos_note=" +
                       sqlQuote(kHeldMark) + " and pos_xsrq>=" + sqlQuote(from) +
                       " and pos_xsrq<=" + sqlQuote(to + " 23:59:59") + " and (hyname like " +
                       like + " or hybh like " + like + ") order by id");
}

std::string openHeldSaleLines(PosContext& ctx) {
    TF_DataModule& db = ctx.db;
    Query& list = db.Q_PosJg;
    // With no list or no rows, the lines are closed and an empty number is returned.
    if (!list.active() || list.isEmpty()) {
        db.Q_PosJg2.close();
        return {};
    }
    const std::string number = list.fieldText("gl_djh");
    // dhdj is pos_dj times pos_dzl, e.g. 20 × 0.85 = 17; the name shown is the goods name followed
    // by t_zp.
    db.openSql(db.Q_PosJg2,
               "select a.*,(b.g_name+a.t_zp) as g_name,a.pos_dj*a.pos_dzl as dhdj from "
               "jxc_posxssp a,jxc_goods b where a.g_sn=b.g_sn and gl_djh=" +
                   sqlQuote(number) + " order by a.id");
    return number;
}

ReportLayout heldSalesReport(PosContext& ctx, HeldSalesPrint which, const std::string& from,
                             const std::string& to, const std::string& folder) {
    const bool summary = which == HeldSalesPrint::Summary;
    ReportRenderer report(&ctx.clock);
    report.load(folder + (summary ? "posjghzb" : "posjgmxb") + kReportExtension);
    report.setVariable("date1", from);
    report.setVariable("date2", to);
    // The summary binds the list of held sales; the detail binds Q_PosJg2, so it prints only the
    // lines now open, which are one sale's.
    if (summary)
        report.bindDataSet(kDataSet1, ctx.db.Q_PosJg);
    else
        report.bindDataSet(kDataSet2, ctx.db.Q_PosJg2);
    const ReportLayout layout = report.render(loadPrintSettings(ctx).cells());
    report.close();
    return layout;
}

bool recallHeldSale(PosContext& ctx, SaleScreen& screen) {
    TF_DataModule& db = ctx.db;
    Query& list = db.Q_PosJg;
    // Without a current row there is nothing to recall.
    if (!list.active() || list.isEmpty() || list.eof()) return false;
    const std::string number = list.fieldText("gl_djh");
    const std::string member = list.fieldText("hy_sn");
    {
        TF_DataModule::Transaction tx(db);
        // Taking the header first makes a second recall of the same sale (another
        // till, a stale list) find nothing instead of copying the lines twice.
        if (db.execSql("delete from jxc_posxsd" + heldHeader(number)) == 0) {
            // The header was already gone: the empty transaction is committed and the list and
            // lines are reopened, so the stale row disappears.
            tx.commit();
            list.open();
            openHeldSaleLines(ctx);
            return false;
        }
        // The lines come back under the operator recalling them, so they show on
        // this screen whoever held them.
        db.execSql(copyFromPosLines(number, ctx.session.operatorName));
        db.execSql("delete from jxc_posxssp where gl_djh=" + sqlQuote(number));
        tx.commit();
    }
    // The member is the hy_sn read before the deletes; loading the copied lines onto the screen is
    // left to the caller.
    screen.setInitValue(number);
    screen.attachMember(member);
    return true;
}

bool deleteHeldSale(PosContext& ctx) {
    TF_DataModule& db = ctx.db;
    Query& list = db.Q_PosJg;
    if (!list.active() || list.isEmpty() || list.eof()) return false;
    // Nothing is deleted unless the cashier answers yes.
    if (ctx.messages.askYesNo("您确定要删除单据信息吗！") != Answer::Yes) return false;
    const std::string number = list.fieldText("gl_djh");
    {
        TF_DataModule::Transaction tx(db);
        // Lines are deleted only when a held header with that number was, so a posted sale's lines
        // are left alone.
        if (db.execSql("delete from jxc_posxsd" + heldHeader(number)) > 0)
            db.execSql("delete from jxc_posxssp where gl_djh=" + sqlQuote(number));
        tx.commit();
    }
    // Both queries are reopened even when the header was already gone.
    list.open();
    openHeldSaleLines(ctx);
    return true;
}

void clearHeldSales(PosContext& ctx) {
    // Does nothing unless heldSalesForTodayOnly is set; otherwise it removes held sales dated
    // before today.
    if (!ctx.params.heldSalesForTodayOnly) return;
    TF_DataModule& db = ctx.db;
    const std::string earlier =
        "select gl_djh from jxc_posxsd where pos_note=" + sqlQuote(kHeldMark) + " and pos_xsrq<" +
        sqlQuote(ctx.clock.now().date());
    TF_DataModule::Transaction tx(db);
    // The lines go first, because their delete picks its numbers from the held headers, which the
    // next statement removes.
    db.execSql("delete from jxc_posxssp where gl_djh in (" + earlier + ")");
    db.execSql("delete from jxc_posxsd where pos_note=" + sqlQuote(kHeldMark) + " and pos_xsrq<" +
               sqlQuote(ctx.clock.now().date()));
    tx.commit();
}

}  // namespace pos
