#include "members/loginBonusRelease.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "support/secondTill.h"
#include "support/testStore.h"

namespace pos::test {
namespace {

// Deferred top-up bonuses of two demo members, 张伟 (100002) and 李娜
// (100003), released by the login on dates the test sets.
class LoginBonusReleaseTest : public ::testing::Test {
  protected:
    void SetUp() override { reset(); }
    void reset() {
        store.session.operatorName = "收银员";
        exec("delete from jxc_hyxf");
        exec("update jxc_hyxx set hy_zhje=100 where hy_sn in ('100002','100003')");
    }

    void exec(const std::string& sql) { store.db.execSql(sql); }
    std::string v(const std::string& sql) { return store.value(sql); }

    // A top-up row of `member` releasing `perPeriod` of `left` in `mode`, last released on `since`.
    void schedule(const std::string& number, const std::string& member, int mode,
                  const std::string& since, double perPeriod, double left) {
        exec(
            "insert into jxc_hyxf (gl_djh,hy_sn,xf_rq,xf_je,xf_zt,xf_zsrq,hs_zsfs,hs_myje,hs_zsje) "
            "values ('" +
            number + "','" + member + "','" + since + " 09:00:00',500,'储值卡续费','" + since +
            "'," + std::to_string(mode) + "," + std::to_string(perPeriod) + "," +
            std::to_string(left) + ")");
    }
    void loginOn(int year, int month, int day) {
        store.clock.set({year, month, day, 8, 0, 0});
        releaseMemberBonus(store.ctx);
    }
    std::string balance(const std::string& member) {
        return v("select hy_zhje from jxc_hyxx where hy_sn='" + member + "'");
    }
    std::string left(const std::string& number) {
        return v("select hs_zsje from jxc_hyxf where gl_djh='" + number + "'") + "@" +
               v("select xf_zsrq from jxc_hyxf where gl_djh='" + number + "'");
    }
    // The release rows: number, member, date, amount, note, kind, mode; ";"-separated.
    std::string releases() {
        std::string r;
        Query& q = store.db.QuerySelect;
        store.db.openSelect("select * from jxc_hyxf where hs_zsfs<0 order by id");
        for (q.first(); !q.eof(); q.next())
            r += q.fieldText("gl_djh") + "|" + q.fieldText("hy_sn") + "|" + q.fieldText("xf_rq") +
                 "|" + q.fieldText("xf_je") + "|" + q.fieldText("xf_note") + "|" +
                 q.fieldText("xf_zt") + "|" + q.fieldText("hs_zsfs") + "|" + q.fieldText("a_name") +
                 ";";
        q.close();
        return r;
    }

    TestStore store;
};

// A monthly schedule releases, from the 10th of a month on, the months passed
// since its last release in one row, as far as its remaining bonus covers
// whole months; the rest below one month is never released.
TEST_F(LoginBonusReleaseTest, AMonthlyScheduleReleasesThePassedMonthsFromThe10th) {
    struct Case {
        const char* what;
        int month, day;
        const char* since;
        double perMonth, left;
        const char* released;  // the member's credit, "" for no release row
        const char* rest;      // hs_zsje@xf_zsrq of the schedule afterwards
    } cases[] = {
        {"five months on the 15th", 6, 15, "2024-01-15", 10, 50, "50", "0@2024-06-15"},
        {"on the 10th", 6, 10, "2024-01-15", 10, 50, "50", "0@2024-06-10"},
        {"before the 10th", 6, 9, "2024-01-15", 10, 50, "", "50@2024-01-15"},
        {"three months, 25 left", 6, 15, "2024-03-15", 10, 25, "20", "5@2024-06-15"},
        {"less than one month left", 6, 15, "2024-01-15", 10, 5, "", "5@2024-01-15"},
        {"same month", 6, 15, "2024-06-01", 10, 50, "", "50@2024-06-01"},
        {"nothing per month", 6, 15, "2024-01-15", 0, 50, "", "50@2024-01-15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        schedule("XF24011510001", "100002", 1, c.since, c.perMonth, c.left);
        loginOn(2024, c.month, c.day);
        EXPECT_EQ(c.rest, left("XF24011510001"));
        const std::string credit = c.released[0] ? c.released : "0";
        EXPECT_EQ(std::to_string(100 + std::stoi(credit)), balance("100002"));
        if (c.released[0]) {
            const std::string dd = std::to_string(c.day);
            const std::string months = std::to_string(std::stoi(c.released) / 10);
            EXPECT_EQ("XF2406" + dd + "10001|100002|2024-06-" + dd + "|" + c.released +
                          "|XF24011510001该单据充值按月赠送，本次赠送：" + months +
                          "个月|按月到账|-1|收银员;",
                      releases());
        } else {
            EXPECT_EQ("", releases());
        }
    }
}

// One run: every due schedule of every member, monthly and daily, released
// under one number; each member credited with the sum of his rows, once,
// whichever rows of earlier runs there are; a second login that day releases
// nothing more.
TEST_F(LoginBonusReleaseTest, OneRunSharesOneNumberAndCreditsOnlyItsOwnRows) {
    schedule("XF24011510001", "100002", 1, "2024-04-15", 10, 50);   // 2 months: 20
    schedule("XF24061210001", "100002", 3, "2024-06-12", 1.5, 9);   // 3 days: 4.5
    schedule("XF24050110001", "100003", 1, "2024-05-01", 30, 100);  // 1 month: 30
    // A release row of an earlier run is not credited again.
    exec(
        "insert into jxc_hyxf (gl_djh,hy_sn,xf_rq,xf_je,hs_zsfs) values "
        "('XF24051510001','100002','2024-05-15',10,-1)");

    loginOn(2024, 6, 15);
    EXPECT_EQ("124.5", balance("100002"));
    EXPECT_EQ("130", balance("100003"));
    EXPECT_EQ("3", v("select count(*) from jxc_hyxf where gl_djh='XF24061510001'"));
    EXPECT_EQ("54.5", v("select sum(xf_je) from jxc_hyxf where gl_djh='XF24061510001'"));
    EXPECT_EQ("30@2024-06-15", left("XF24011510001"));
    EXPECT_EQ("4.5@2024-06-15", left("XF24061210001"));
    EXPECT_EQ("70@2024-06-15", left("XF24050110001"));

    loginOn(2024, 6, 15);
    EXPECT_EQ("124.5", balance("100002"));
    EXPECT_EQ("130", balance("100003"));
    EXPECT_EQ("4", v("select count(*) from jxc_hyxf where hs_zsfs<0"));
}

// A daily schedule releases every day, the days passed since its last
// release, as far as what is left covers.
TEST_F(LoginBonusReleaseTest, ADailyScheduleReleasesDayByDay) {
    schedule("XF24061210001", "100002", 3, "2024-06-12", 2, 10);
    struct Step {
        int day;
        const char* balance;
        const char* rest;
    } steps[] = {
        {15, "106", "4@2024-06-15"},  // 3 days
        {16, "108", "2@2024-06-16"},  // 1 day
        {18, "110", "0@2024-06-18"},  // 2 days, only one left
        {20, "110", "0@2024-06-18"},  // nothing left
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.day);
        loginOn(2024, 6, s.day);
        EXPECT_EQ(s.balance, balance("100002"));
        EXPECT_EQ(s.rest, left("XF24061210001"));
    }
    EXPECT_EQ("XF24061210001该单据充值按天赠送，本次赠送：1天",
              v("select xf_note from jxc_hyxf where gl_djh='XF24061610001'"));
}

// Reductions shrink what is left without crediting: monthly ones by the months
// up to a month ago (never below zero), daily ones by the days up to
// yesterday, but only in a run where some daily schedule was due.
TEST_F(LoginBonusReleaseTest, ReductionsShrinkTheBonusWithoutCredit) {
    schedule("XF24030110001", "100002", 2, "2024-03-01", 10, 25);  // 2 months to 2024-05-15
    schedule("XF23120110001", "100002", 2, "2023-12-01", 10, 30);  // 5 months: below zero
    schedule("XF24061010001", "100003", 4, "2024-06-10", 1, 10);   // 4 days to yesterday

    loginOn(2024, 6, 15);  // no daily schedule due: daily reductions wait
    EXPECT_EQ("5@2024-05-15", left("XF24030110001"));
    EXPECT_EQ("0@2024-05-15", left("XF23120110001"));
    EXPECT_EQ("10@2024-06-10", left("XF24061010001"));

    schedule("XF24061410001", "100003", 3, "2024-06-14", 1, 5);
    loginOn(2024, 6, 16);
    EXPECT_EQ("5@2024-05-15", left("XF24030110001"));  // the same month: no change
    EXPECT_EQ("5@2024-06-15", left("XF24061010001"));
    EXPECT_EQ("100", balance("100002"));
    EXPECT_EQ("102", balance("100003"));  // the daily release alone
    EXPECT_EQ("1", v("select count(*) from jxc_hyxf where hs_zsfs<0"));
}

// Two tills logging in at the same moment on one store release each
// instalment once: the second waits for the first and finds nothing due.
TEST_F(LoginBonusReleaseTest, TwoTillsLoggingInTogetherReleaseOnce) {
    store.clock.set({2024, 6, 15, 8, 0, 0});
    Till first(store, "收银员"), second(store, "管理员");
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        reset();
        schedule("XF24011510001", "100002", 1, "2024-01-15", 10, 50);
        schedule("XF24061210001", "100003", 3, "2024-06-12", 1, 9);
        std::thread a([&] { releaseMemberBonus(first.ctx); });
        std::thread b([&] { releaseMemberBonus(second.ctx); });
        a.join();
        b.join();
        EXPECT_EQ("150", balance("100002"));
        EXPECT_EQ("103", balance("100003"));
        EXPECT_EQ("2", v("select count(*) from jxc_hyxf where hs_zsfs<0"));
    }
}

// A failure on the way leaves nothing of the run and does not reach the login.
TEST_F(LoginBonusReleaseTest, AFailureLeavesNothingHalfDone) {
    schedule("XF24011510001", "100002", 1, "2024-01-15", 10, 50);
    exec("alter table jxc_hyxx rename to jxc_hyxx_away");
    EXPECT_NO_THROW(loginOn(2024, 6, 15));
    exec("alter table jxc_hyxx_away rename to jxc_hyxx");
    EXPECT_EQ("", releases());
    EXPECT_EQ("50@2024-01-15", left("XF24011510001"));
    EXPECT_EQ("100", balance("100002"));

    loginOn(2024, 6, 15);  // the next login releases it
    EXPECT_EQ("150", balance("100002"));
}

}  // namespace
}  // namespace pos::test
