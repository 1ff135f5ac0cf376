#include "members/memberAccount.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "database/sqlText.h"
#include "database/systemParameters.h"
#include "members/memberClasses.h"
#include "members/smsNotice.h"
#include "platform/clock.h"
#include "platform/diagnostics.h"
#include "platform/refusal.h"

namespace pos {

namespace {

// A top-up bonus promised in instalments, released by a sale once per period.
struct Instalment {
    int mode;              // hs_zsfs of the schedule
    int releaseMode;       // hs_zsfs of its release rows
    const char* interval;  // datediff interval of one period
    const char* note;      // after the top-up's number
    const char* state;     // after the sale's number
};

constexpr Instalment kMonthly{2, -2, "m", "该单据充值按月消费赠送，本次消费赠送：1个月",
                              "本月消费到账"};
constexpr Instalment kDaily{4, -4, "d", "该单据充值按天消费赠送，本次消费赠送：1天",
                            "今天消费到账"};

// Releases one period of every schedule of the member that is due: a release
// row each, each schedule moved on, and the stored value grown by what the
// rows release together.
void releaseInstalments(PosContext& ctx, const Instalment& kind, const std::string& number,
                        const std::string& memberSn, const std::string& today) {
    TF_DataModule& db = ctx.db;
    const std::string t = sqlQuote(today);
    const std::string due = " where hs_zsfs=" + std::to_string(kind.mode) +
                            " and hs_myje>0 and hs_zsje>=hs_myje and datediff('" + kind.interval +
                            "',xf_zsrq," + t + ")>=1 and hy_sn=" + sqlQuote(memberSn);
    const Money released =
        Money::fromText(db.getSqlValue("select sum(hs_myje) as je from jxc_hyxf" + due));
    if (released <= Money()) return;
    db.execSql(
        "insert into jxc_hyxf (gl_djh,hy_sn,xf_rq,xf_je,xf_yhje,xf_djq,xf_czk,xf_xj,xf_xyk,"
        "xf_wxje,xf_zfbje,xf_zlje,a_name,xf_note,xf_zt,xf_zsrq,hs_zsfs,hs_myje,hs_zsje) select " +
        sqlQuote(number) + ",hy_sn," + t + ",hs_myje,0,0,0,0,0,0,0,0," +
        sqlQuote(ctx.session.operatorName) + ",gl_djh+" + sqlQuote(kind.note) + "," +
        sqlQuote(number + kind.state) + "," + t + "," + std::to_string(kind.releaseMode) +
        ",0,0 from jxc_hyxf" + due);
    db.execSql("update jxc_hyxf set xf_zsrq=" + t + ",hs_zsje=hs_zsje-hs_myje" + due);
    db.execSql("update jxc_hyxx set hy_zhje=hy_zhje+" + sqlNumber(released) +
               " where hy_sn=" + sqlQuote(memberSn));
    db.execSql("update jxc_posxsd set pos_zftype='1' where gl_djh=" + sqlQuote(number));
}

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

bool birthdayApplies(const std::string& saleDay, const std::string& birthday, int days) {
    LocalDateTime sale, born;
    if (days < 0 || !parseDateTime(saleDay, sale) || !parseDateTime(birthday, born)) return false;
    const long long day = daysFromCivil(sale.year, sale.month, sale.day);
    for (int year = sale.year - 1; year <= sale.year + 1; ++year) {
        const int d = born.month == 2 && born.day == 29 && !leapYear(year) ? 28 : born.day;
        if (std::llabs(daysFromCivil(year, born.month, d) - day) <= days) return true;
    }
    return false;
}

void postMemberAccount(PosContext& ctx, const std::string& number, const std::string& memberSn,
                       PostingKind kind) {
    const bool sale = kind == PostingKind::Sale;
    TF_DataModule& db = ctx.db;
    const SystemParameters& p = ctx.params;
    const std::string n = sqlQuote(number), h = sqlQuote(memberSn);
    Query& q = db.QuerySelect;
    // Joins the posting's transaction; alone it is one of its own.
    TF_DataModule::Transaction tx(db);

    // The POS record: card payment C, amount due Y, its day.
    db.openSelect("select pos_czk,pos_yfje,pos_xsrq from jxc_posxsd where gl_djh=" + n);
    if (q.isEmpty()) {
        q.close();
        throw Refusal("会员积分处理失败：单据" + number + "不存在！");
    }
    const Money card = Money::fromText(q.fieldText("pos_czk"));
    const Money due = Money::fromText(q.fieldText("pos_yfje"));
    const std::string day = q.fieldText("pos_xsrq").substr(0, 10);
    q.close();

    if (sale && number.rfind("XS", 0) == 0) {
        const std::string today = ctx.clock.now().date();
        releaseInstalments(ctx, kMonthly, number, memberSn, today);
        releaseInstalments(ctx, kDaily, number, memberSn, today);
    }

    db.openSelect("select hy_jf,hy_zjf,hy_ye,hy_sr,hh_sn from jxc_hyxx where hy_sn=" + h);
    if (q.isEmpty()) {  // no such member: nothing to post
        q.close();
        tx.commit();
        return;
    }
    double available = std::trunc(numberOrZero(q.fieldText("hy_jf")));
    const Money remainder = Money::fromText(q.fieldText("hy_ye"));
    const std::string birthday = q.fieldText("hy_sr"), group = q.fieldText("hh_sn");
    q.close();

    // Special goods earn their fixed points instead of points by amount. Both
    // sums come back negative for a return's lines.
    db.openSelect(
        "select sum(a.pos_sl*b.g_tsjf) as tsjf,sum(a.pos_zje) as zje from jxc_posxssp a,"
        "jxc_goods b where a.g_sn=b.g_sn and b.g_tssp<>0 and a.gl_djh=" +
        n);
    double fixedPoints = std::trunc(numberOrZero(q.fieldText("tsjf")));
    Money specialAmount = Money::fromText(q.fieldText("zje"));
    q.close();
    if (!sale) {
        fixedPoints = -fixedPoints;
        specialAmount = -specialAmount;
    }
    // The points base V: the amount (a return's as a positive amount) less the
    // special goods. Never below 0: a rounding-off or a card payment larger
    // than the rest must not take points or stored value away.
    Money base = std::max(Money(), (sale ? due : -due) - specialAmount);

    double earned = 0;
    bool birthdayPoints = false;
    if (p.pointAmount > Money()) {
        if (!p.cardEarnsPoints) base = std::max(Money(), base - card.abs());
        if (!p.specialPriceEarnsPoints) {
            // Only the plain goods' amount counts.
            const std::string plain = db.getSqlValue(
                std::string("select sum(") + (sale ? "a.pos_zje" : "-1*a.pos_zje") +
                ") as zje from jxc_posxssp a,jxc_goods b where a.g_sn=b.g_sn and b.g_tjsp=0 "
                "and b.g_tssp=0 and a.gl_djh=" +
                n);
            base = plain.empty() ? Money() : std::clamp(Money::fromText(plain), Money(), base);
        }
        const Money carried = p.carryRemainder ? remainder : Money();
        base = (sale ? base + carried : base).cutTo(0);
        if (base.isZero() && fixedPoints == 0) {
            // Nothing earns points: only a card payment counts, as spend and a visit.
            if (!card.isZero()) {
                const std::string c = sqlNumber(card);
                db.execSql(sale ? "update jxc_hyxx set hy_cs=hy_cs+1,hy_zje=hy_zje+(" + c +
                                      "),hy_zhje=hy_zhje-(" + c + ") where hy_sn=" + h
                                : "update jxc_hyxx set hy_cs=hy_cs-1,hy_zje=hy_zje+(" + c +
                                      ") where hy_sn=" + h);
            }
            tx.commit();
            return;
        }
        earned = static_cast<double>(base.wholeStepsOf(p.pointAmount));
        if (p.birthdayMultiple != 0 && birthdayApplies(day, birthday, p.birthdayDays)) {
            earned *= p.birthdayMultiple;
            birthdayPoints = true;
        }
    }

    // The bonus group's stored-value reward: so much per full spend step.
    Money reward;
    if (!group.empty()) {
        db.openSelect("select hh_yh2,hh_yh3 from jxc_hyyh where hh_sn=" + sqlQuote(group));
        const Money step = Money::fromText(q.fieldText("hh_yh2"));
        const Money perStep = Money::fromText(q.fieldText("hh_yh3"));
        q.close();
        reward = (perStep * base.wholeStepsOf(step)).cutTo(0);
    }

    if (p.promotionMultiple != 0 && !birthdayPoints && p.jf_dbrq1 <= day && day <= p.jf_dbrq2)
        earned *= p.promotionMultiple;
    earned = fixedPoints + std::trunc(earned);
    available = sale ? available + earned : available - earned;

    const std::string level = getClassAfterPoints(ctx, memberSn, sale ? earned : -earned);
    const std::string e = sqlNumber(earned), y = sqlNumber(due), c = sqlNumber(card),
                      r = sqlNumber(reward);
    if (sale) {
        db.execSql("update jxc_hyxx set hy_zjf=hy_zjf+" + e + ",hy_jf=hy_jf+" + e +
                   ",hl_sn=" + sqlQuote(level) + ",hy_zje=hy_zje+" + y +
                   ",hy_cs=hy_cs+1,hy_zhje=hy_zhje-(" + c + ")+" + r + " where hy_sn=" + h);
        db.execSql("update jxc_posxsd set pos_bcjf=" + e + ",pos_zjf=" + sqlNumber(available) +
                   ",pos_jfye=" + r + " where gl_djh=" + n);
    } else {
        // A return's stored-value refund is booked by the return itself.
        db.execSql("update jxc_hyxx set hy_zjf=hy_zjf-(" + e + "),hy_jf=hy_jf-(" + e +
                   "),hl_sn=" + sqlQuote(level) + ",hy_zje=hy_zje+(" + y +
                   "),hy_cs=hy_cs-1,hy_zhje=hy_zhje-(" + r + ") where hy_sn=" + h);
        db.execSql("update jxc_posxsd set pos_bcjf=" + sqlNumber(-earned) + ",pos_zjf=" +
                   sqlNumber(available) + ",pos_jfye=" + sqlNumber(-reward) + " where gl_djh=" + n);
    }
    updateMemberRemainder(ctx, memberSn);
    tx.commit();
}

void sendPurchaseNotice(PosContext& ctx, const std::string& number, const std::string& memberSn,
                        Money amount) {
    const SystemParameters& p = ctx.params;
    if (memberSn.empty() || !isTrue(p.cs_sms) || p.sms_user.empty() || p.sms_pwd.empty()) return;
    try {
        TF_DataModule& db = ctx.db;
        Query& m = db.QuerySelect;
        db.openSelect("select * from jxc_hyxx where hy_sn=" + sqlQuote(memberSn));
        if (m.isEmpty()) {
            m.close();
            return;
        }
        const std::string mobile = m.fieldText("hy_mobile");
        // The member as the posting left him: points, stored value.
        const SmsValues values = {
            {"{hyname}", m.fieldText("hy_name")},
            {"{hybh}", m.fieldText("hy_bh")},
            {"{hysr}", m.fieldText("hy_sr")},
            {"{xfje}", amount.toText()},
            {"{bcjf}", orZero(db.getSqlValue("select pos_bcjf from jxc_posxsd where gl_djh=" +
                                             sqlQuote(number)))},
            {"{czkje}", orZero(m.fieldText("hy_zhje"))},
            {"{zjf}", orZero(m.fieldText("hy_jf"))},
        };
        m.close();
        if (!mobile.empty())
            sendMemberNotice(ctx, memberSn, mobile, fillSmsTemplate(p.sms_xfnote, values));
    } catch (const std::exception& e) {
        // The sale is in the books; its notice must not make it look failed.
        logIgnored("the purchase notice", e.what());
    }
}

}  // namespace pos
