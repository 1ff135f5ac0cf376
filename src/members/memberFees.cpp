/*
 * Turns a fee window's tenders into a stored-value payment. The tenders are checked against the
 * amount due, and the member's bonus group decides a factor bonus or an amount-rule bonus.
 * writeFeeRecord then writes the jxc_hyxf row and books the whole amount in the cash journal under
 * one new number. saveRegistrationFee chains these steps for a new member and then sets the
 * balance, and the notice functions read the member row afterwards to fill the stored-value
 * message. The writing steps rely on the caller's transaction.
 */
#include "members/memberFees.h"

#include "common/docNumbers.h"
#include "common/documentBooking.h"
#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "database/sqlText.h"
#include "database/systemParameters.h"
#include "platform/clock.h"

namespace pos {

// Due 100 with cash 60 and card 50 gives 10 change, while cash 80 alone gives -20.
Money feeChange(const FeeTenders& tenders, Money due) { return tenders.total() - due; }

Check checkFeeTenders(const FeeTenders& tenders, Money due) {
    // Each tender is checked before the total, so cash 120 with card -20 is refused although it
    // sums to the 100 due.
    for (Money m : {tenders.cash, tenders.card, tenders.alipay, tenders.wechat})
        if (m < Money()) return Refusal(kNegativeTenderMessage);
    if (feeChange(tenders, due) < Money()) return Refusal(kShortPaymentMessage);
    return std::nullopt;
}

BonusGroup readBonusGroup(PosContext& ctx, const std::string& code) {
    BonusGroup g;
    g.code = code;
    TF_DataModule& db = ctx.db;
    db.openSelect("select hh_name,hh_zl,hh_yh1 from jxc_hyyh where hh_sn=" + sqlQuote(code));
    Query& q = db.QuerySelect;
    // Without a row the group keeps its code but has no name, kind -1 and factor 1, which
    // topUpBonus treats as no bonus.
    if (!q.isEmpty()) {
        g.name = q.fieldText("hh_name");
        g.kind = static_cast<int>(q.fieldInt("hh_zl"));
        // An empty factor adds nothing.
        if (!q.fieldText("hh_yh1").empty()) g.factor = q.fieldFloat("hh_yh1");
    }
    q.close();
    return g;
}

// A factor of 1.1 turns 100 into 110.00, and the neutral factor 1 leaves the amount as it is.
Money actualTopUp(const BonusGroup& group, Money amount) {
    // Stored value is kept in whole cents.
    return amount.timesRounded(group.factor).roundedTo(2);
}

TopUpBonus topUpBonus(PosContext& ctx, const BonusGroup& group, Money amount, Money actual) {
    TopUpBonus b;
    if (group.kind == kFactorBonus) {
        // The bonus is whatever the actual top-up exceeds the amount by, e.g. 110 - 100 = 10, with
        // mode 0, so it is credited at once.
        b.bonus = actual - amount;
    } else if (group.kind == kAmountRuleBonus) {
        TF_DataModule& db = ctx.db;
        // Only a rule for exactly this amount counts, and the lowest id wins among several. With
        // no row the bonus stays zero with mode 0.
        db.openSelect("select * from jxc_hyczzs where hs_czje=" + sqlNumber(amount) +
                      " order by id");
        Query& q = db.QuerySelect;
        if (!q.isEmpty()) {
            b.bonus = Money::fromText(q.fieldText("hs_zsje"));
            b.mode = static_cast<int>(q.fieldInt("hs_zsfs"));
            b.perPeriod = Money::fromText(q.fieldText("hs_myje"));
            b.note = q.fieldText("hs_note");
            b.releaseDate = ctx.clock.now().date();
        }
        q.close();
    }
    return b;
}

std::string writeFeeRecord(PosContext& ctx, const FeeRecord& r) {
    const LocalDateTime now = ctx.clock.now();
    // A new "XF" number for today's date, which also keys the cash journal row below.
    const std::string number = getNewDjhByDate(ctx, "jxc_hyxf", "gl_djh", "XF", now.date());
    const FeeTenders& t = r.payment.tenders;
    auto money = [](Money m) { return Value::real(m.toDouble()); };
    // A deferred bonus is not credited now: the record says what it waits for.
    const bool deferred = r.bonus.deferred();
    // xf_yhje holds only the bonus credited now, so a deferred bonus shows 0 there while hs_zsje
    // keeps its full amount. Voucher and card columns are 0 here.
    ctx.db.backend().insertRow("jxc_hyxf",
                               {{"gl_djh", Value::text(number)},
                                {"hy_sn", Value::text(r.memberSn)},
                                {"xf_rq", Value::text(now.dateTime())},
                                {"xf_je", money(r.amount)},
                                {"xf_yhje", money(r.bonus.creditedNow())},
                                {"xf_djq", Value::real(0)},
                                {"xf_czk", Value::real(0)},
                                {"xf_xj", money(t.cash)},
                                {"xf_xyk", money(t.card)},
                                {"xf_wxje", money(t.wechat)},
                                {"xf_zfbje", money(t.alipay)},
                                {"xf_zlje", money(r.payment.change)},
                                {"a_name", Value::text(ctx.session.operatorName)},
                                {"xf_note", Value::text(deferred ? r.bonus.note : r.note)},
                                {"xf_zt", Value::text(kTopUpKind)},
                                {"xf_zsrq", Value::text(r.bonus.releaseDate)},
                                {"hs_zsfs", Value::integer(r.bonus.mode)},
                                {"hs_myje", money(r.bonus.perPeriod)},
                                {"hs_zsje", money(r.bonus.bonus)}});

    // The whole amount goes into the cash account, whatever the tenders.
    BookedDocument cash;
    cash.number = number;
    cash.date = now.date();
    // The paid figure is the fee itself, not the tenders, so any change handed back never reaches
    // the cash account.
    cash.paid = r.amount.toText();
    cash.customer = r.memberSn;
    cash.customerName = r.memberName;
    cash.account = "现金";
    cash.note = r.cashNote;
    const BookingKind kind{r.cashKind.c_str(), "XF", kTopUpKind};
    bookCashJournal(ctx, cash, kind);
    return number;
}

std::string saveRegistrationFee(PosContext& ctx, const FeeDue& due, const FeePayment& payment) {
    const BonusGroup group = readBonusGroup(ctx, due.bonusGroup);
    FeeRecord r;
    r.memberSn = due.memberSn;
    r.memberName = due.memberName;
    r.amount = due.amount;
    // The actual top-up passed here is the factor's own, so a factor group's bonus is exactly the
    // amount times the factor, less the amount.
    r.bonus = topUpBonus(ctx, group, due.amount, actualTopUp(group, due.amount));
    r.payment = payment;
    r.note = kRegistrationFeeKind;
    r.cashKind = kRegistrationFeeKind;
    const std::string number = writeFeeRecord(ctx, r);
    // hy_zhje is set rather than added to, replacing the value the member row was inserted with. A
    // deferred bonus is left out: 100 paid with a deferred bonus of 20 leaves 100.
    const Money balance = due.amount + r.bonus.creditedNow();
    ctx.db.execSql("update jxc_hyxx set hy_zhje=" + sqlNumber(balance) +
                   " where hy_sn=" + sqlQuote(due.memberSn));
    return number;
}

SmsValues storedValueNoticeValues(PosContext& ctx, const std::string& memberSn, Money amount,
                                  double earned) {
    TF_DataModule& db = ctx.db;
    db.openSelect("select hy_name,hy_bh,hy_sr,hy_zhje,hy_jf from jxc_hyxx where hy_sn=" +
                  sqlQuote(memberSn));
    Query& q = db.QuerySelect;
    // The balance and points are read as stored at this moment, so when called after the commit
    // they show what the posting left.
    SmsValues v = {
        {"{hyname}", q.fieldText("hy_name")},   {"{hybh}", q.fieldText("hy_bh")},
        {"{hysr}", q.fieldText("hy_sr")},       {"{czje}", amount.toText()},
        {"{bcjf}", formatNumber(earned)},       {"{czkje}", orZero(q.fieldText("hy_zhje"))},
        {"{zjf}", orZero(q.fieldText("hy_jf"))}};
    q.close();
    return v;
}

void sendStoredValueNotice(PosContext& ctx, const std::string& memberSn, Money amount,
                           double earned) {
    const std::string mobile =
        ctx.db.getSqlValue("select hy_mobile from jxc_hyxx where hy_sn=" + sqlQuote(memberSn));
    // A member without a mobile number gets no message, and the template is not filled.
    if (mobile.empty()) return;
    const std::string text = fillSmsTemplate(
        ctx.params.sms_cznote, storedValueNoticeValues(ctx, memberSn, amount, earned));
    sendMemberNotice(ctx, memberSn, mobile, text);
}

}  // namespace pos
