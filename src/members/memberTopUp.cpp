/*
 * Reads the member the top-up window shows, checks the typed amounts, posts a paid top-up and
 * builds its printable slip. readTopUpMember supplies the TopUpMember, with its bonus group, that
 * topUpMember takes together with the cashier's TopUpRequest. topUpMember runs checkTopUp, takes
 * the payment through steps.collectFee, then writes the fee record and the balance, points and
 * class update in one transaction. Only after the commit does it send the notice and call
 * steps.printSlip with the record number, which topUpSlip turns into a rendered slip.
 */
#include "members/memberTopUp.h"

#include "common/printSettings.h"
#include "common/textGuards.h"
#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "database/sqlText.h"
#include "database/systemParameters.h"
#include "members/memberClasses.h"

namespace pos {

std::optional<TopUpMember> readTopUpMember(PosContext& ctx, const std::string& memberSn) {
    TF_DataModule& db = ctx.db;
    db.openSelect("select hy_bh,hy_name,hy_zhje,hh_sn from jxc_hyxx where hy_sn=" +
                  sqlQuote(memberSn));
    Query& q = db.QuerySelect;
    if (q.isEmpty()) {
        q.close();
        return std::nullopt;
    }
    TopUpMember m;
    m.sn = memberSn;
    m.card = q.fieldText("hy_bh");
    m.name = q.fieldText("hy_name");
    m.balance = orZero(q.fieldText("hy_zhje"));
    const std::string group = q.fieldText("hh_sn");
    // The group code is copied out first, because closing the query ends access to its fields.
    q.close();
    m.group = readBonusGroup(ctx, group);
    return m;
}

// The zero check comes first, so an amount of 0 gives the zero message even when the actual top-up
// is negative; an actual of 0 with a positive amount passes.
Check checkTopUp(const TopUpRequest& r) {
    if (r.amount.isZero()) return Refusal(kZeroTopUpMessage);
    if (r.amount < Money() || r.actual < Money()) return Refusal(kNegativeTopUpMessage);
    return std::nullopt;
}

std::optional<std::string> topUpMember(PosContext& ctx, const TopUpMember& member,
                                       const TopUpRequest& request, const TopUpSteps& steps) {
    // A refusal is shown here and returns before the fee window opens, so nothing is collected or
    // written.
    if (!allowed(ctx.messages, checkTopUp(request))) return std::nullopt;
    FeeDue due;
    due.amount = request.amount;
    due.bonusGroup = member.group.code;
    due.printable = false;
    const std::optional<FeePayment> payment = steps.collectFee(due);
    if (!payment) return std::nullopt;

    const std::string note = trimBlanks(request.note);
    const std::string sn = sqlQuote(member.sn);
    std::string number;
    // Stays 0 when stored value earns points at the till, so the notice then reports no points.
    double earned = 0;
    try {
        TF_DataModule::Transaction tx(ctx.db);
        FeeRecord r;
        r.memberSn = member.sn;
        r.memberName = member.name;
        r.amount = request.amount;
        r.bonus = topUpBonus(ctx, member.group, request.amount, request.actual);
        r.payment = *payment;
        r.note = note;
        r.cashKind = kTopUpKind;
        r.cashNote = note;
        number = writeFeeRecord(ctx, r);

        // The balance rises by the amount plus the part of the bonus credited now; for example,
        // 100 paid with 10 credited now adds 110 to hy_zhje.
        std::string update = "update jxc_hyxx set hy_zhje=hy_zhje+" +
                             sqlNumber(request.amount + r.bonus.creditedNow());
        const SystemParameters& p = ctx.params;
        if (!p.cardEarnsPoints) {
            // Whole steps of p.pointAmount in the amount paid, not in the actual top-up; for
            // example, 250 with a step of 100 earns 2.
            earned = static_cast<double>(request.amount.wholeStepsOf(p.pointAmount));
            // The class the member reaches with the new points; empty leaves hl_sn unchanged.
            const std::string cls = getClassAfterPoints(ctx, member.sn, earned);
            update += ",hy_jf=hy_jf+" + sqlNumber(earned) + ",hy_zjf=hy_zjf+" + sqlNumber(earned);
            if (!cls.empty()) update += ",hl_sn=" + sqlQuote(cls);
        }
        // A member removed since the window opened: the payment is not booked.
        if (ctx.db.execSql(update + " where hy_sn=" + sn) == 0)
            throw Refusal(kUnknownTopUpMemberMessage);
        tx.commit();
    } catch (const Refusal& r) {
        ctx.messages.inform(r.message());
        return std::nullopt;
    }

    ctx.session.dialogResult = DialogResult::Ok;
    // The notice and the slip run after the commit, so a failure in them cannot undo the posting.
    sendStoredValueNotice(ctx, member.sn, request.amount, earned);
    if (request.printSlip && steps.printSlip) steps.printSlip(number, 1);
    return number;
}

TopUpSlip topUpSlip(PosContext& ctx, const std::string& number, const std::string& folder) {
    TopUpSlip slip;
    TF_DataModule& db = ctx.db;
    const PrintSettings paper = loadPrintSettings(ctx);
    // paperTemplate picks the template name for the configured paper, starting from "hyxf".
    slip.templateName = paper.paperTemplate("hyxf");
    slip.width = paper.cells();
    slip.variables["bt1"] = db.getSqlValue("select top 1 pp_bt1 from jxc_posprint");
    Query& q = db.Q_GoodsPrin;
    db.openSql(q,
               "select a.*,b.hy_bh,b.hy_name,b.hy_zhje,b.hy_jf,b.hy_zjf from jxc_hyxf a,jxc_hyxx b "
               "where a.hy_sn=b.hy_sn and a.gl_djh=" +
                   sqlQuote(number));
    // Each column of the record and the member becomes a variable under its own name, except id;
    // when no record has this number, only bt1 is set.
    for (const std::string& column : q.columns())
        if (column != "id") slip.variables[column] = q.fieldText(column);
    q.close();

    ReportRenderer report(&ctx.clock);
    // The path is the folder, the template name and the extension joined with no separator added
    // between them.
    report.load(folder + slip.templateName + kReportExtension);
    for (const auto& [name, value] : slip.variables) report.setVariable(name, value);
    slip.layout = report.render(slip.width);
    report.close();
    return slip;
}

}  // namespace pos
