/*
 * Registers a new member so that nothing is written until the money is in. The typed fields are
 * checked, and the starting class and bonus group are worked out. Any opening stored value is
 * collected through the fee window. Only then does one transaction write the member row, the fee
 * record with its cash journal row, the balance, and the points and class the money earned. The
 * stored-value notice, the slip and the log line follow the commit, with the window supplying the
 * fee, photo and print steps through RegistrationSteps.
 */
#include "members/memberRegistration.h"

#include <algorithm>
#include <cmath>

#include "common/docNumbers.h"
#include "common/operationLog.h"
#include "common/pinyin.h"
#include "common/textGuards.h"
#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "database/sqlText.h"
#include "database/systemParameters.h"
#include "members/memberClasses.h"
#include "platform/clock.h"

namespace pos {

namespace {

// A typed text as the member row stores it.
std::string stored(const std::string& text) { return safeTextLight(trimBlanks(text)); }

// The class a new member starts in: the chosen one, or when the class follows
// the points the one covering them, else the lowest, else "0".
std::string startingClass(PosContext& ctx, const NewMember& m) {
    if (!m.classByPoints) return m.classCode;
    // With 250 typed points the band covering 250 is taken. Without one, the class with the lowest
    // lower bound is used, and with no classes at all, "0".
    std::string cls = classCoveringPoints(ctx, m.points);
    if (cls.empty()) cls = ctx.db.getSqlValue("select top 1 hl_sn from jxc_hyfl order by hl_jfxx");
    return cls.empty() ? "0" : cls;
}

void insertMember(PosContext& ctx, const NewMember& m, const std::string& sn,
                  const std::string& cls, const BonusGroup& group) {
    auto text = [](const std::string& t) { return Value::text(t); };
    // The name is trimmed and guarded once, so hy_name and its pinyin code hy_jm agree.
    const std::string name = stored(m.name);
    // Typed points seed both hy_jf and hy_zjf. hy_zhje starts at the factor's top-up, which
    // saveRegistrationFee replaces when there is an opening value. Spend, remainder and visit
    // counters start at 0, and hy_dqrq is null without an expiry.
    ctx.db.backend().insertRow(
        "jxc_hyxx", {{"hy_sn", text(sn)},
                     {"hy_bh", text(stored(m.card))},
                     {"hy_name", text(name)},
                     {"hy_jm", text(getPinyinCode(name))},
                     {"hy_mm", text(stored(m.password))},
                     {"hl_sn", text(cls)},
                     {"hh_sn", text(m.bonusGroup)},
                     {"hy_jf", Value::real(m.points)},
                     {"hy_zjf", Value::real(m.points)},
                     {"hy_zhje", Value::real(actualTopUp(group, m.storedValue).toDouble())},
                     {"hy_status", Value::boolean(m.enabled)},
                     {"hy_sj", Value::boolean(m.classByPoints)},
                     {"hy_qx", Value::boolean(m.hasExpiry)},
                     {"hy_dqrq", m.hasExpiry ? text(m.expiry) : Value()},
                     {"hy_sr", text(m.birthday)},
                     {"hy_jrrq", text(m.joined)},
                     {"hy_fsn", text("")},
                     {"hy_sex", text(m.sex)},
                     {"hy_tele", text(safeTextLight(m.tele))},
                     {"hy_mobile", text(safeTextLight(m.mobile))},
                     {"hy_email", text(safeTextLight(m.email))},
                     {"hy_zjlx", text(safeTextLight(m.idKind))},
                     {"hy_zjhm", text(safeTextLight(m.idNumber))},
                     {"hy_dwzy", text(safeTextLight(m.work))},
                     {"hy_address", text(safeTextLight(m.address))},
                     {"hy_qtxx", text(safeTextLight(m.other))},
                     {"hy_note", text(stored(m.note))},
                     {"hy_ye", Value::real(0)},
                     {"hy_zje", Value::real(0)},
                     {"hy_cs", Value::integer(0)},
                     {"hy_cg", Value::real(0)},
                     {"hy_syje", Value::real(0)},
                     {"hy_xjsyje", Value::real(0)}});
}

Check checkCardFree(PosContext& ctx, const std::string& card) {
    // The card is guarded as insertMember stores it before comparing, so a card typed with
    // surrounding blanks still matches the registered one.
    if (!ctx.db.getSqlValue("select hy_bh from jxc_hyxx where hy_bh=" + sqlQuote(stored(card)))
             .empty())
        return Refusal(kDuplicateCardMessage);
    return std::nullopt;
}

}  // namespace

NewMember newMemberDefaults(PosContext& ctx) {
    const LocalDateTime today = ctx.clock.now();
    NewMember m;
    // Expiry a year from today, birthday 360 months back, and the first class and bonus group by
    // id.
    m.expiry = addMonths(today, 12).date();
    m.birthday = addMonths(today, -360).date();
    m.joined = today.date();
    m.classCode = ctx.db.getSqlValue("select top 1 hl_sn from jxc_hyfl order by id");
    m.bonusGroup = ctx.db.getSqlValue("select top 1 hh_sn from jxc_hyyh order by id");
    return m;
}

std::string classCoveringPoints(PosContext& ctx, double points) {
    const std::string p = sqlNumber(points);
    return ctx.db.getSqlValue("select hl_sn from jxc_hyfl where hl_jfxx<=" + p +
                              " and hl_jfsx>=" + p);
}

Check checkNewMember(PosContext& ctx, const NewMember& m) {
    // The checks stop at the first failure, and the card's uniqueness, the only database check,
    // comes last.
    if (trimBlanks(m.card).empty()) return Refusal(kNoCardMessage);
    if (trimBlanks(m.password) != trimBlanks(m.passwordAgain))
        return Refusal(kPasswordMismatchMessage);
    if (trimBlanks(m.name).empty()) return Refusal(kNoNameMessage);
    if (m.storedValue < Money()) return Refusal(kNegativeStoredValueMessage);
    return checkCardFree(ctx, m.card);
}

std::optional<std::string> registerMember(PosContext& ctx, const NewMember& m,
                                          const RegistrationSteps& steps) {
    // A refusal here is shown and ends the registration before anything is written.
    if (!allowed(ctx.messages, checkNewMember(ctx, m))) return std::nullopt;
    const Money opening = m.storedValue;
    const std::string cls = startingClass(ctx, m);
    const BonusGroup group = readBonusGroup(ctx, m.bonusGroup);

    // The money first: nothing is written for a member whose fee was not paid.
    FeeDue due;
    due.memberSn =
        getNewSn(ctx, "jxc_hyxx", "hy_sn");  // as it will be unless another till takes it
    due.memberName = stored(m.name);
    due.amount = opening;
    due.bonusGroup = m.bonusGroup;
    std::optional<FeePayment> payment;
    // A zero opening value skips the fee window and every stored-value step after it, including
    // the notice and the slip.
    if (opening > Money()) {
        payment = steps.collectFee(due);
        if (!payment) return std::nullopt;
    }

    std::string sn, feeNumber;
    double earned = 0;
    try {
        // A Refusal thrown in this block leaves the transaction uncommitted. Other exceptions,
        // such as one from savePhoto, pass out of registerMember.
        TF_DataModule::Transaction tx(ctx.db);
        // Under the write lock: another till may have registered the card or
        // taken the code while the fee window was open.
        if (Check taken = checkCardFree(ctx, m.card)) throw *taken;
        sn = getNewSn(ctx, "jxc_hyxx", "hy_sn");
        if (steps.savePhoto) steps.savePhoto(sn);
        insertMember(ctx, m, sn, cls, group);
        if (payment) {
            // The fee record and the balance go to the code actually taken, not the one the fee
            // window showed.
            due.memberSn = sn;
            feeNumber = saveRegistrationFee(ctx, due, *payment);
            const SystemParameters& p = ctx.params;
            if (!p.cardEarnsPoints) {
                // With cardEarnsPoints off, the opening money earns a point per whole pointAmount:
                // 250 at 100 per point gives 2.
                earned = static_cast<double>(opening.wholeStepsOf(p.pointAmount));
                std::string after = cls;
                if (m.classByPoints) {
                    // getClassAfterPoints reads the just-inserted hy_zjf (the typed points) and
                    // adds the earned ones. An empty result keeps the starting class.
                    const std::string byPoints = getClassAfterPoints(ctx, sn, earned);
                    if (!byPoints.empty()) after = byPoints;
                }
                ctx.db.execSql("update jxc_hyxx set hy_zjf=hy_zjf+" + sqlNumber(earned) +
                               ",hy_jf=hy_jf+" + sqlNumber(earned) + ",hl_sn=" + sqlQuote(after) +
                               " where hy_sn=" + sqlQuote(sn));
            }
        }
        tx.commit();
    } catch (const Refusal& r) {
        ctx.messages.inform(r.message());
        return std::nullopt;
    }

    ctx.session.dialogResult = DialogResult::Ok;
    if (payment) {
        // The notice's points are the typed opening points plus those the money earned: 50 typed
        // and 2 earned gives 52.
        sendStoredValueNotice(ctx, sn, opening, std::trunc(m.points) + earned);
        // A copies count of 0 or less still prints one slip.
        if (payment->printSlip && steps.printSlip)
            steps.printSlip(feeNumber, std::max(1, payment->copies));
    }
    writeLog(ctx, "新添加会员：" + stored(m.card));
    return sn;
}

}  // namespace pos
