/*
 * Totals one operator's shift and records its handover. shiftFigures queries sales, returns, cash
 * movements and member top-ups between two times. confirmHandover writes those figures and the
 * counted amount as one jxc_poshb row, and handoverSlip reads a row back into template variables
 * and renders the slip. Each single-row read shares db.QuerySelect, so each result is read out
 * before the next openSelect replaces it. searchHandovers fills Q_Jbgl for the history list
 * instead.
 */
#include "shift/handover.h"

#include "common/printSettings.h"
#include "common/textGuards.h"
#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "database/sqlText.h"
#include "platform/messages.h"
#include "sales/heldSales.h"

namespace pos {

namespace {

Money sumOf(const Query& q, const char* column) { return Money::fromText(q.fieldText(column)); }

}  // namespace

ShiftFigures shiftFigures(PosContext& ctx, const std::string& operatorName,
                          const std::string& start, const std::string& end) {
    TF_DataModule& db = ctx.db;
    // The operator and time filters are built once and appended to both jxc_posxsd queries, so
    // sales and returns cover the same records. The time filter also drops held sales through
    // kNotHeld.
    const std::string who = " and a_name=" + sqlQuote(operatorName);
    const std::string window = " and pos_xsrq>=" + sqlQuote(start) +
                               " and pos_xsrq<=" + sqlQuote(end) + " and " + kNotHeld;
    ShiftFigures f;

    // Only records with a positive amount due count as sales here, and only negative ones count as
    // returns below, so a record of exactly 0 is in neither.
    db.openSelect(
        "select count(*) as ywnum,sum(pos_yfje) as xsje,sum(pos_xj) as xj,sum(pos_czk) as czk,"
        "sum(pos_yhk) as yhk,sum(pos_djq) as djq,sum(pos_mlje) as mlje,sum(pos_zlje) as zlje,"
        "sum(pos_wxje) as wxje,sum(pos_zfbje) as zfbje from jxc_posxsd where pos_yfje>0" +
        who + window);
    const Query& s = db.QuerySelect;
    f.salesCount = static_cast<int>(s.fieldInt("ywnum"));
    f.sales = sumOf(s, "xsje");
    f.cash = sumOf(s, "xj");
    f.storedValue = sumOf(s, "czk");
    f.bankCard = sumOf(s, "yhk");
    f.insurance = sumOf(s, "djq");
    f.roundingOff = sumOf(s, "mlje");
    f.change = sumOf(s, "zlje");
    f.weChat = sumOf(s, "wxje");
    f.alipay = sumOf(s, "zfbje");

    f.returns = Money::fromText(
        db.getSqlValue("select sum(pos_yfje) from jxc_posxsd where pos_yfje<0" + who + window));

    // Cash movements are filtered by their own date, crk_rq. The flags 'c' and 'r' are those of
    // kCashOut and kCashIn.
    const std::string crk = "select sum(crk_je) from jxc_crk where crk_rq>=" + sqlQuote(start) +
                            " and crk_rq<=" + sqlQuote(end) + who + " and crk_flag=";
    f.cashOut = Money::fromText(db.getSqlValue(crk + "'c'"));
    f.cashIn = Money::fromText(db.getSqlValue(crk + "'r'"));

    // Top-ups have no held state, so only the time and the operator filter them. This open
    // replaces the sales result, which has already been read out above.
    db.openSelect(
        "select count(*) as xfnum,sum(xf_je) as xfje,sum(xf_xj) as xj,sum(xf_wxje) as wxje,"
        "sum(xf_xyk) as yhk,sum(xf_zfbje) as zfbje,sum(xf_zlje) as zlje from jxc_hyxf "
        "where xf_rq>=" +
        sqlQuote(start) + " and xf_rq<=" + sqlQuote(end) + who);
    const Query& t = db.QuerySelect;
    f.topUpCount = static_cast<int>(t.fieldInt("xfnum"));
    f.topUps = sumOf(t, "xfje");
    f.topUpCash = sumOf(t, "xj");
    f.topUpBank = sumOf(t, "yhk");
    f.topUpWeChat = sumOf(t, "wxje");
    f.topUpAlipay = sumOf(t, "zfbje");
    f.topUpChange = sumOf(t, "zlje");
    db.QuerySelect.close();
    return f;
}

// Pairs counts[i] with kDenominations[i]. For example, counts {2,0,0,1,0,3,1,0} give 200 + 10 + 3
// + 0.5 = 213.5.
Money countedAmount(const DenominationCounts& counts) {
    Money total;
    for (size_t i = 0; i < counts.size(); ++i)
        total += Money::fromText(kDenominations[i]) * counts[i];
    return total;
}

std::string differenceLabel(Money actual, Money expected) {
    if (actual > expected) return "长款";
    if (actual < expected) return "短款";
    return {};
}

long long confirmHandover(PosContext& ctx, const Handover& h) {
    // A No writes nothing, leaves handoverDone as it was and returns 0.
    if (ctx.messages.askYesNo("您确认要换班吗？") != Answer::Yes) return 0;
    TF_DataModule& db = ctx.db;
    const ShiftFigures& f = h.figures;
    // The texts the window shows, so the record and the slip agree with it.
    auto money = [](Money m) { return Value::text(m.toText()); };
    std::string id;
    {
        TF_DataModule::Transaction tx(db);
        // The 1>2 condition selects no rows but still gives the table's columns, so append()
        // starts an empty row to fill.
        db.openSelect("select * from jxc_poshb where 1>2");
        Query& q = db.QuerySelect;
        q.append();
        q.setField("jb_begintime", Value::text(h.start));
        q.setField("jb_endtime", Value::text(h.end));
        q.setField("a_name", Value::text(ctx.session.operatorName));
        q.setField("jb_xsje", money(f.sales));
        q.setField("jb_xjje", money(f.cash));
        q.setField("jb_czkje", money(f.storedValue));
        q.setField("jb_yhkje", money(f.bankCard));
        q.setField("jb_djqje", money(f.insurance));
        q.setField("jb_wxje", money(f.weChat));
        q.setField("jb_zfbje", money(f.alipay));
        q.setField("jb_mlje", money(f.roundingOff));
        q.setField("jb_zlje", money(f.change));
        q.setField("jb_thje", money(f.returns));
        q.setField("jb_rkje", money(f.cashIn));
        q.setField("jb_ckje", money(f.cashOut));
        q.setField("jb_xfje", money(f.topUps));
        q.setField("jb_xjje2", money(f.topUpCash));
        q.setField("jb_yhkje2", money(f.topUpBank));
        q.setField("jb_wxje2", money(f.topUpWeChat));
        q.setField("jb_zfbje2", money(f.topUpAlipay));
        q.setField("jb_zlje2", money(f.topUpChange));
        // The expected amount comes from the figures. For example, cash in 100, sales 500, returns
        // -20, cash out 50 and top-ups 30 give 100 + 480 - 50 + 30 = 560.
        q.setField("jb_yjje", money(f.expected()));
        // The counted amount is stored as a number, unlike the other amounts, which are stored as
        // text.
        q.setField("jb_sjje", Value::real(h.actual.toDouble()));
        q.setField("jb_note", Value::text(trimBlanks(h.note)));
        q.post();
        q.close();
        // The highest id is read inside the same transaction, before the commit, and taken as the
        // new row's id.
        id = db.getSqlValue("select top 1 id from jxc_poshb order by id desc");
        tx.commit();
    }
    // Only a committed handover ends the shift.
    ctx.session.handoverDone = true;
    return std::stoll(id);
}

// Any role but the administrator gets a single item with its own name and no code.
ComboItems handoverOperators(PosContext& ctx) {
    if (ctx.session.roleCode == kAdministratorRole)
        return fillCodeCombo(ctx, "jxc_admin", "a_name", "a_sn", "id", kAllOperators);
    return {ComboItem{ctx.session.operatorName, {}}};
}

void searchHandovers(PosContext& ctx, const std::string& from, const std::string& to,
                     const std::string& operatorName) {
    std::string who = operatorName;
    // A non-administrator always searches their own name, whatever was passed, so they cannot ask
    // for all operators or for someone else.
    if (ctx.session.roleCode != kAdministratorRole) who = ctx.session.operatorName;
    std::string sql = "select * from jxc_poshb where jb_begintime>=" + sqlQuote(from) +
                      " and jb_begintime<=" + sqlQuote(to + " 23:59:59");
    if (who != kAllOperators) sql += " and a_name=" + sqlQuote(who);
    ctx.db.openSql(ctx.db.Q_Jbgl, sql + " order by id");
}

HandoverSlip handoverSlip(PosContext& ctx, long long id, const std::string& folder) {
    HandoverSlip slip;
    const PrintSettings paper = loadPrintSettings(ctx);
    slip.templateName = paper.paperTemplate("jbxp");
    slip.width = paper.cells();
    TF_DataModule& db = ctx.db;
    db.openSelect("select * from jxc_poshb where id=" + std::to_string(id));
    const Query& q = db.QuerySelect;
    // Template variable names paired with jxc_poshb columns. Each variable gets its column's text,
    // and cylx and cyje are added below.
    static constexpr std::pair<const char*, const char*> kVariables[] = {
        {"aname", "a_name"},       {"czk", "jb_czkje"},     {"xj", "jb_xjje"},
        {"thje", "jb_thje"},       {"yhk", "jb_yhkje"},     {"rkje", "jb_rkje"},
        {"djq", "jb_djqje"},       {"ckje", "jb_ckje"},     {"wx", "jb_wxje"},
        {"zfb", "jb_zfbje"},       {"xsje", "jb_xsje"},     {"mlje", "jb_mlje"},
        {"zlje", "jb_zlje"},       {"xj2", "jb_xjje2"},     {"yhk2", "jb_yhkje2"},
        {"wx2", "jb_wxje2"},       {"zfb2", "jb_zfbje2"},   {"xsje2", "jb_xfje"},
        {"zlje2", "jb_zlje2"},     {"yjje", "jb_yjje"},     {"sjje", "jb_sjje"},
        {"stime", "jb_begintime"}, {"etime", "jb_endtime"}, {"note", "jb_note"}};
    for (const auto& [variable, column] : kVariables)
        slip.variables[variable] = q.fieldText(column);
    db.QuerySelect.close();
    // The drawer against the expected amount: cylx says 长款 or 短款, cyje how much.
    const Money actual = Money::fromText(slip.variables["sjje"]);
    const Money expected = Money::fromText(slip.variables["yjje"]);
    slip.variables["cylx"] = differenceLabel(actual, expected);
    slip.variables["cyje"] = (actual - expected).abs().toText();

    ReportRenderer report(&ctx.clock);
    report.load(folder + slip.templateName + kReportExtension);
    // Every variable, including the two computed ones, is passed to the template.
    for (const auto& [name, value] : slip.variables) report.setVariable(name, value);
    slip.layout = report.render(slip.width);
    report.close();
    return slip;
}

}  // namespace pos
