#include "members/loginBonusRelease.h"

#include <algorithm>
#include <exception>
#include <string>

#include "common/dateRanges.h"
#include "common/docNumbers.h"
#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "database/sqlText.h"
#include "platform/clock.h"
#include "platform/diagnostics.h"

namespace pos {

namespace {

// A schedule that releases its bonus in instalments, and what its release rows carry.
struct Release {
    int mode;              // hs_zsfs of the schedule
    int rowMode;           // hs_zsfs of its release rows
    const char* interval;  // datediff interval of one period
    const char* note;      // after the top-up's number, before the count
    const char* unit;      // after the count
    const char* state;     // xf_zt of the release rows
};

constexpr Release kMonthly{1, -1, "m", "该单据充值按月赠送，本次赠送：", "个月", "按月到账"};
constexpr Release kDaily{3, -3, "d", "该单据充值按天赠送，本次赠送：", "天", "按天到账"};

// The schedules of `mode` with `count` periods due on `day` and a remaining
// bonus covering them. A schedule without an amount per period is never due.
std::string dueFor(int mode, const char* interval, const std::string& count,
                   const std::string& day) {
    return " where hs_zsfs=" + std::to_string(mode) + " and hs_myje>0 and hs_zsje>=hs_myje*" +
           count + " and datediff('" + interval + "',xf_zsrq," + sqlQuote(day) + ")>=" + count;
}

long long integerOf(const std::string& text) {
    return text.empty() ? 0 : static_cast<long long>(numberOrZero(text));
}

// Releases every due schedule of `kind` once, for the most periods its time
// and its remaining bonus allow: a release row each under `number`, the
// schedule moved on to `today`. Returns the most periods any schedule was due.
long long releaseDue(PosContext& ctx, const Release& kind, const std::string& number,
                     const std::string& today) {
    TF_DataModule& db = ctx.db;
    const std::string due = dueFor(kind.mode, kind.interval, "1", today);
    const long long elapsed =
        integerOf(db.getSqlValue("select max(datediff('" + std::string(kind.interval) +
                                 "',xf_zsrq," + sqlQuote(today) + ")) as num from jxc_hyxf" + due));
    // Past what the largest remaining bonus covers no schedule is due, however
    // long ago its last release was.
    const long long covered =
        integerOf(db.getSqlValue("select max(hs_zsje/hs_myje) as num from jxc_hyxf" + due));
    for (long long n = std::min(elapsed, covered); n >= 1; --n) {
        const std::string N = std::to_string(n);
        const std::string where = dueFor(kind.mode, kind.interval, N, today);
        db.execSql(
            "insert into jxc_hyxf (gl_djh,hy_sn,xf_rq,xf_je,xf_yhje,xf_djq,xf_czk,xf_xj,xf_xyk,"
            "xf_wxje,xf_zfbje,xf_zlje,a_name,xf_note,xf_zt,xf_zsrq,hs_zsfs,hs_myje,hs_zsje) "
            "select " +
            sqlQuote(number) + ",hy_sn," + sqlQuote(today) + "," + N + "*hs_myje,0,0,0,0,0,0,0,0," +
            sqlQuote(ctx.session.operatorName) + ",gl_djh+" + sqlQuote(kind.note + N + kind.unit) +
            "," + sqlQuote(kind.state) + "," + sqlQuote(today) + "," +
            std::to_string(kind.rowMode) + ",0,0 from jxc_hyxf" + where);
        db.execSql("update jxc_hyxf set xf_zsrq=" + sqlQuote(today) + ",hs_zsje=hs_zsje-hs_myje*" +
                   N + where);
    }
    return elapsed;
}

// Shrinks the schedules of `mode` by the periods passed up to `day`, without
// crediting anything; what would go below zero stops at zero.
void reduce(TF_DataModule& db, int mode, const char* interval, const std::string& day) {
    const std::string d = sqlQuote(day);
    const std::string m = std::to_string(mode);
    const std::string periods = "datediff('" + std::string(interval) + "',xf_zsrq," + d + ")";
    db.execSql("update jxc_hyxf set xf_zsrq=" + d + ",hs_zsje=hs_zsje-hs_myje*" + periods +
               " where hs_zsfs=" + m + " and hs_myje>0 and hs_zsje>=hs_myje and " + periods +
               ">=1");
    db.execSql("update jxc_hyxf set hs_zsje=0 where hs_zsfs=" + m + " and hs_zsje<0");
}

void releaseAll(PosContext& ctx) {
    TF_DataModule& db = ctx.db;
    const LocalDateTime now = ctx.clock.now();
    const std::string today = now.date();
    const std::string number = getNewDjhByDate(ctx, "jxc_hyxf", "gl_djh", "XF", today);

    // Monthly instalments fall due from the 10th of a month on.
    if (now.day > 9) releaseDue(ctx, kMonthly, number, today);
    reduce(db, 2, "m", addMonths(now, -1).date());
    if (releaseDue(ctx, kDaily, number, today) >= 1)
        reduce(db, 4, "d", datesOf(DateRange::Yesterday, now).from);

    db.execSql(
        "update jxc_hyxx,jxc_hyxf set jxc_hyxx.hy_zhje=jxc_hyxx.hy_zhje+jxc_hyxf.xf_je where "
        "(jxc_hyxx.hy_sn=jxc_hyxf.hy_sn)  and (jxc_hyxf.hs_zsfs=-1 or jxc_hyxf.hs_zsfs=-3) and "
        "jxc_hyxf.gl_djh=" +
        sqlQuote(number));
}

}  // namespace

void releaseMemberBonus(PosContext& ctx) {
    try {
        TF_DataModule::Transaction tx(ctx.db);
        releaseAll(ctx);
        tx.commit();
    } catch (const std::exception& e) {
        // The login goes on; the release is tried again at the next login.
        logIgnored("the release of deferred bonuses at login", e.what());
    }
}

}  // namespace pos
