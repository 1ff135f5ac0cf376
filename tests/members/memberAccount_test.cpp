/*
 * Exercises postMemberAccount, birthdayApplies and getClassAfterPoints against a TestStore
 * database seeded in SetUp with parameters, two member classes, one bonus group, three goods and
 * one member. Each test writes a POS header with its lines through record(), posts it as a sale or
 * a return, and reads the outcome back as "|"-joined strings from member() and header(), so one
 * comparison checks several columns at once. Points, stored value, instalment releases and class
 * changes are covered, along with quoted codes and a failed posting that must leave nothing
 * behind.
 */
#include "members/memberAccount.h"

#include <gtest/gtest.h>

#include <vector>

#include "database/sqlText.h"
#include "members/memberClasses.h"
#include "support/testStore.h"

namespace pos::test {
namespace {

// A member of the fixture's own, with classes, a bonus group and goods of its
// own, and POS records written as a sale or a return writes them.
class MemberAccountTest : public ::testing::Test {
  protected:
    // The member inserted in SetUp and the default owner of every record the helpers write.
    static constexpr const char* kMember = "900001";

    // Loads the defaults first and then overrides them, so every test starts from the same
    // baseline.
    void SetUp() override {
        loadSystemParameters(store.ctx, {});
        // Baseline that the cases override: 10 of money per point, a card payment counted in the
        // points base, the remainder carried, special-price goods earning points, and neither a
        // birthday nor a promotion multiple.
        settings([](SystemParameters& p) {
            p.jf_mfje = "10";
            p.jf_jfgz = "1";
            p.jf_yelj = "1";
            p.jf_srjfbs = "0";
            p.jf_srjflx = "0";
            p.jf_srjfts = "3";
            p.jf_dbjf = "0";
            p.jf_dbrq1 = p.jf_dbrq2 = "";
            p.cs_tjcyjf = "1";
        });
        // Class 01 covers 0 to 999 accumulated points and class 02 covers 1000 to 4999, so a
        // member at 995 who earns 10 reaches 1005 and moves into 02.
        exec("delete from jxc_hyfl");
        exec(
            "insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx) values "
            "('01','普通',1,0,999),('02','银卡',0.95,1000,4999)");
        exec("delete from jxc_hyyh");
        // The only bonus group; the tests read it as 1 back per 50 of the points base, so a base
        // of 102 credits 2 to hy_zhje.
        exec(
            "insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3) values "
            "('G1','消费满50返1元',1,1,50,1)");
        // Starts with no schedules or release rows, so counts over jxc_hyxf see only what a test
        // adds.
        exec("delete from jxc_hyxf");
        // Starting values the expectations build on: 0 points, spend 1007, 3 visits, stored value
        // 100, 7 carried, hy_sj 1 (the class follows the points), and a birthday far from the 15
        // June sales.
        exec(
            "insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hl_sn,hh_sn,hy_jf,hy_zjf,hy_zhje,hy_zje,"
            "hy_cs,hy_ye,hy_status,hy_sj,hy_sr) values ('900001','T900001','测试会员','01','G1',"
            "0,0,100,1007,3,7,1,1,'1990-01-20')");
        // MA1 is plain, MA2 is a special good earning a fixed 5 points a unit, and MA3 is
        // special-price (g_tjsp 1).
        exec(
            "insert into jxc_goods (g_sn,g_name,g_tssp,g_tsjf,g_tjsp) values "
            "('MA1','普通商品',0,0,0),('MA2','特殊商品',1,5,0),('MA3','特价商品',0,0,1)");
    }

    void exec(const std::string& sql) { store.db.execSql(sql); }
    std::string v(const std::string& sql) { return store.value(sql); }
    // Edits the raw parameter strings and then decodes them; the cases depend on this order
    // because they swap values between sales.
    template <typename F>
    void settings(F change) {
        change(store.params);
        decodeSettings(store.params);
    }

    // One goods line; a return passes negative quantity and amount.
    struct Line {
        const char* goods;
        double qty, amount;
    };
    // A POS record of the member: a sale's amounts, or a return's negated ones.
    std::string record(const std::string& kind, double due, double card,
                       const std::vector<Line>& lines,
                       const std::string& when = "2024-06-15 10:30:00",
                       const std::string& member = kMember) {
        // Numbers are the kind, a fixed date and a counter, e.g. XS24061510001 and then
        // XS24061510002, so every record in a test gets its own number.
        const std::string n = kind + "240615" + std::to_string(10001 + records_++);
        // Cash is whatever the card leaves: a due of 95 with 50 by card writes 45 to pos_xj.
        // pos_zffs is 5 for kind "XS" and 1 for any other kind.
        exec(
            "insert into jxc_posxsd (gl_djh,hy_sn,pos_xsrq,pos_yfje,pos_sfje,pos_czk,pos_xj,"
            "pos_zffs,a_name) values (" +
            sqlQuote(n) + "," + sqlQuote(member) + "," + sqlQuote(when) + "," + sqlNumber(due) +
            "," + sqlNumber(due) + "," + sqlNumber(card) + "," + sqlNumber(due - card) + "," +
            (kind == "XS" ? "5" : "1") + ",'收银员')");
        // Writes one jxc_posxssp row per line under the same number, which ties the lines to this
        // header.
        for (const Line& l : lines)
            exec("insert into jxc_posxssp (gl_djh,g_sn,pos_sl,pos_zje,a_name,t_zp) values (" +
                 sqlQuote(n) + "," + sqlQuote(l.goods) + "," + sqlNumber(l.qty) + "," +
                 sqlNumber(l.amount) + ",'收银员','')");
        return n;
    }
    // Writes the record and posts it at once; the number is returned so header() can read the
    // columns written by the posting.
    std::string sale(double due, double card, const std::vector<Line>& lines,
                     const std::string& when = "2024-06-15 10:30:00") {
        const std::string n = record("XS", due, card, lines, when);
        postMemberAccount(store.ctx, n, kMember, PostingKind::Sale);
        return n;
    }
    // hy_jf|hy_zjf|hy_zje|hy_cs|hy_zhje|hy_ye|hl_sn
    std::string member(const std::string& sn = kMember) {
        std::string r;
        for (const char* c : {"hy_jf", "hy_zjf", "hy_zje", "hy_cs", "hy_zhje", "hy_ye", "hl_sn"})
            r += (r.empty() ? "" : "|") +
                 v(std::string("select ") + c + " from jxc_hyxx where hy_sn=" + sqlQuote(sn));
        return r;
    }
    // pos_bcjf|pos_zjf|pos_jfye
    std::string header(const std::string& n) {
        return v("select pos_bcjf from jxc_posxsd where gl_djh='" + n + "'") + "|" +
               v("select pos_zjf from jxc_posxsd where gl_djh='" + n + "'") + "|" +
               v("select pos_jfye from jxc_posxsd where gl_djh='" + n + "'");
    }

    TestStore store;
    // Restarts with each fixture instance, so record numbers repeat across tests but never within
    // one.
    int records_ = 0;
};

// The member starts with 0 points, spend 1007, 3 visits, stored value 100, 7
// carried, in the bonus group that gives 1 per 50 of the points base.
TEST_F(MemberAccountTest, PointsRewardAndStoredValueOfASale) {
    // The first case traced: 95 plus 7 carried is 102, which gives 10 points and a reward of 2 (so
    // hy_zhje becomes 102), spend 1007 + 95 = 1102, and visits 3 + 1 = 4.
    struct Case {
        const char* name;
        const char *mfje, *jfgz, *yelj, *tjcyjf;
        double card;
        std::vector<Line> lines;
        const char* member;  // hy_jf|hy_zjf|hy_zje|hy_cs|hy_zhje|hy_ye|hl_sn
        const char* header;  // pos_bcjf|pos_zjf|pos_jfye
    } cases[] = {
        // clang-format off
        {"95 and 7 carried: 102 earns 10", "10", "1", "1", "1", 0, {{"MA1", 1, 95}},
         "10|10|1102|4|102|2|01", "10|10|2"},
        {"jf_jfgz 0: 50 of 95 by card, 45 and 7 count", "10", "0", "1", "1", 50, {{"MA1", 1, 95}},
         "5|5|1102|4|51|2|01", "5|5|1"},
        {"the card earns points under any other rule", "10", "1", "1", "1", 50, {{"MA1", 1, 95}},
         "10|10|1102|4|52|2|01", "10|10|2"},
        {"nothing carried: the remainder stays", "10", "1", "0", "1", 0, {{"MA1", 1, 95}},
         "9|9|1102|4|101|7|01", "9|9|1"},
        {"points off: spend, visit and reward only", "0", "1", "1", "1", 0, {{"MA1", 1, 95}},
         "0|0|1102|4|101|7|01", "0|0|1"},
        {"an unreadable money per point is points off", "十", "1", "1", "1", 0, {{"MA1", 1, 95}},
         "0|0|1102|4|101|7|01", "0|0|1"},
        {"special-price goods earn none", "10", "1", "1", "0", 0, {{"MA1", 1, 60}, {"MA3", 1, 35}},
         "6|6|1102|4|101|2|01", "6|6|1"},
        {"special goods earn 5 a unit instead", "10", "1", "1", "1", 0,
         {{"MA1", 1, 55}, {"MA2", 2, 40}}, "16|16|1102|4|101|2|01", "16|16|1"},
        // The card paid more than the base left by the special goods: the base
        // stops at 0 rather than taking points away.
        {"a card beyond the base takes nothing away", "10", "0", "1", "1", 95,
         {{"MA1", 1, 55}, {"MA2", 2, 40}}, "10|10|1102|4|5|2|01", "10|10|0"},
        // clang-format on
    };
    // Snapshot of the SetUp row; the assertion after each reset stops one case's posting from
    // leaking into the next.
    const std::string before = member();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(
            "update jxc_hyxx set hy_jf=0,hy_zjf=0,hy_zje=1007,hy_cs=3,hy_zhje=100,hy_ye=7 "
            "where hy_sn='900001'");
        ASSERT_EQ(before, member());
        // Only these four parameters vary; the rest keep the SetUp baseline.
        settings([&](SystemParameters& p) {
            p.jf_mfje = c.mfje;
            p.jf_jfgz = c.jfgz;
            p.jf_yelj = c.yelj;
            p.cs_tjcyjf = c.tjcyjf;
        });
        // Every case posts a due of 95, whatever its lines add up to.
        const std::string n = sale(95, c.card, c.lines);
        EXPECT_EQ(c.member, member());
        EXPECT_EQ(c.header, header(n));
    }
}

// Money per point that is not whole: 92 and 7 carried are 99, exactly 90
// points of 1.1 (a division of doubles makes it 89.99…), and the spend of 1099
// leaves exactly 0.1 toward the next point.
TEST_F(MemberAccountTest, AMoneyPerPointWithDecimalsCountsExactly) {
    settings([](SystemParameters& p) { p.jf_mfje = "1.1"; });
    const std::string n = sale(92, 0, {{"MA1", 1, 92}});
    // Reward is 1 per 50 of 99, so stored value rises from 100 to 101.
    EXPECT_EQ("90|90|1099|4|101|0.1|01", member());
    EXPECT_EQ("90|90|1", header(n));
}

// A points base of 0 (special-price goods only, nothing carried) changes the
// member only by a card payment; special goods still earn their fixed points.
TEST_F(MemberAccountTest, AZeroPointsBase) {
    struct Case {
        const char* name;
        double card;
        std::vector<Line> lines;
        const char* member;
        const char* header;
    } cases[] = {
        // clang-format off
        {"no card: nothing changes", 0, {{"MA3", 1, 30}}, "0|0|1000|3|100|0|01", "0|0|0"},
        {"card: spend, visit and stored value", 20, {{"MA3", 1, 30}},
         "0|0|1020|4|80|0|01", "0|0|0"},
        {"a plain line of 0 lets no special price earn", 0, {{"MA1", 1, 0}, {"MA3", 1, 30}},
         "0|0|1000|3|100|0|01", "0|0|0"},
        {"special goods only earn their fixed points", 0, {{"MA2", 2, 30}},
         "10|10|1030|4|100|0|01", "10|10|0"},
        // clang-format on
    };
    // Special-price goods earn nothing here, and each reset sets hy_ye to 0, so MA3 alone leaves a
    // points base of 0.
    settings([](SystemParameters& p) { p.cs_tjcyjf = "0"; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(
            "update jxc_hyxx set hy_jf=0,hy_zjf=0,hy_zje=1000,hy_cs=3,hy_zhje=100,hy_ye=0 "
            "where hy_sn='900001'");
        // The due is 30 in every case. The card case shows spend growing by the card's 20 only
        // (1000 to 1020), not by the due.
        const std::string n = sale(30, c.card, c.lines);
        EXPECT_EQ(c.member, member());
        EXPECT_EQ(c.header, header(n));
    }
}

// Covers the window on both sides of the birthday, across a year boundary, and for 29 February.
// Empty or invalid dates do not apply, and -1 days turns the rule off.
TEST(BirthdayWindow, DaysAroundTheBirthdayAcrossTheYear) {
    struct Case {
        const char *saleDay, *birthday;
        int days;
        bool applies;
    } cases[] = {
        {"2024-06-15", "1990-06-17", 3, true},   // two days before
        {"2024-06-15", "1990-06-19", 3, false},  // four days before
        {"2024-06-15", "1990-06-12", 3, true},   // the last day of the window
        {"2024-06-15", "1990-06-11", 3, false},
        {"2024-12-31", "1990-01-02", 3, true},  // next year's birthday
        {"2025-01-01", "1990-12-30", 3, true},  // last year's
        {"2025-01-01", "1990-12-28", 3, false},
        {"2024-06-15", "1990-06-15", 0, true},  // the day itself
        {"2024-06-15", "1990-06-16", 0, false},
        {"2023-02-28", "1992-02-29", 0, true},  // 29 February: 28 February in other years
        {"2023-03-01", "1992-02-29", 0, false},
        {"2024-02-29", "1992-02-29", 0, true},
        {"2024-02-28", "1992-02-29", 0, false},
        {"2025-03-03", "1992-02-29", 3, true},
        {"2024-06-15", "", 3, false},
        {"2024-06-15", "1990-13-01", 3, false},
        {"", "1990-06-15", 3, false},
        {"2024-06-15", "1990-06-15", -1, false},  // no birthday rule
    };
    // Worked case: 29 February 1992 counts as 28 February in 2025, and 3 March is 3 days after it,
    // so a window of 3 applies.
    for (const Case& c : cases)
        EXPECT_EQ(c.applies, birthdayApplies(c.saleDay, c.birthday, c.days))
            << c.saleDay << " " << c.birthday << " " << c.days;
}

// 95 and 7 carried earn 10; the birthday doubles them, a promotion period
// triples them, never both.
TEST_F(MemberAccountTest, BirthdayAndPromotionMultiples) {
    // Rule "1" uses the SetUp window of jf_srjfts = 3 days, and rule "0" only the day itself. The
    // period 06-01 to 06-30 triples the 10 points, but a birthday inside it gives 20, not 60. Both
    // period ends are inclusive.
    struct Case {
        const char *rule, *birthday, *when, *from, *to;
        const char* earned;
    } cases[] = {
        {"1", "1990-06-17", "2024-06-15 10:30:00", "", "", "20"},
        {"1", "1990-06-19", "2024-06-15 10:30:00", "", "", "10"},
        {"1", "1990-06-17", "2024-06-15 10:30:00", "2024-06-01", "2024-06-30", "20"},
        {"1", "1990-06-19", "2024-06-15 10:30:00", "2024-06-01", "2024-06-30", "30"},
        {"1", "1990-06-19", "2024-06-15 10:30:00", "2024-06-01", "2024-06-14", "10"},
        {"1", "1990-06-19", "2024-06-15 10:30:00", "2024-06-15", "2024-06-15", "30"},
        {"0", "1990-06-15", "2024-06-15 10:30:00", "", "", "20"},
        {"0", "1990-06-17", "2024-06-15 10:30:00", "", "", "10"},
        {"1", "1990-01-02", "2024-12-31 18:00:00", "", "", "20"},
        {"1", "1990-12-30", "2025-01-01 09:00:00", "", "", "20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.birthday) + " sale " + c.when + " period " + c.from);
        settings([&](SystemParameters& p) {
            p.jf_srjfbs = "2";
            p.jf_srjflx = c.rule;
            p.jf_dbjf = "3";
            p.jf_dbrq1 = c.from;
            p.jf_dbrq2 = c.to;
        });
        // Restores 7 carried and spend 1007 before each sale, so the base stays 102 and the
        // unmultiplied earnings stay 10.
        exec(std::string("update jxc_hyxx set hy_ye=7,hy_zje=1007,hy_sr='") + c.birthday +
             "' where hy_sn='900001'");
        const std::string n = sale(95, 0, {{"MA1", 1, 95}}, c.when);
        EXPECT_EQ(c.earned, v("select pos_bcjf from jxc_posxsd where gl_djh='" + n + "'"));
    }
}

// 995 accumulated and 10 earned: 1005 is in the class 02 band.
TEST_F(MemberAccountTest, TheClassFollowsTheAccumulatedPoints) {
    struct Case {
        const char *follows, *zjf, *before, *after;
    } cases[] = {
        {"1", "995", "01", "02"},     {"True", "995", "01", "02"}, {"0", "995", "01", "01"},
        {"False", "995", "01", "01"}, {"1", "4995", "02", "02"},  // 5005 is in no band: the class
                                                                  // stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("hy_sj ") + c.follows + ", hy_zjf " + c.zjf);
        exec(std::string("update jxc_hyxx set hy_sj='") + c.follows + "',hy_zjf=" + c.zjf +
             ",hl_sn='" + c.before + "',hy_ye=7,hy_zje=1007 where hy_sn='900001'");
        // The prediction for 10 points is checked before the sale, and the sale must then write
        // the same class.
        EXPECT_EQ(c.after, getClassAfterPoints(store.ctx, kMember, 10));
        sale(95, 0, {{"MA1", 1, 95}});
        EXPECT_EQ(c.after, v("select hl_sn from jxc_hyxx where hy_sn='900001'"));
    }
    // An unknown member gives an empty class rather than an exception.
    EXPECT_EQ("", getClassAfterPoints(store.ctx, "no-such-member", 10));
}

// A sale releases one period of a schedule each month (hs_zsfs 2) or day
// (hs_zsfs 4) once the period since the last release has begun.
TEST_F(MemberAccountTest, InstalmentsReleaseOncePerPeriod) {
    // Schedules: monthly mode 2 at 10 a period with 50 left since 05-01, and daily mode 4 at 1 a
    // period with 2 left since 06-14.
    exec("update jxc_hyxx set hh_sn='' where hy_sn='900001'");  // no reward in the balance
    exec(
        "insert into jxc_hyxf (gl_djh,hy_sn,xf_rq,xf_je,xf_zt,xf_zsrq,hs_zsfs,hs_myje,hs_zsje) "
        "values ('XF24050110001','900001','2024-05-01',500,'储值卡续费','2024-05-01',2,10,50),"
        "('XF24061410001','900001','2024-06-14',200,'储值卡续费','2024-06-14',4,1,2)");
    auto balance = [&] { return v("select hy_zhje from jxc_hyxx where hy_sn='900001'"); };
    auto zftype = [&](const std::string& n) {
        return v("select pos_zftype from jxc_posxsd where gl_djh='" + n + "'");
    };
    auto released = [&](const std::string& n) {
        return v("select count(*) from jxc_hyxf where gl_djh='" + n + "'") + " rows, " +
               orZero(v("select sum(xf_je) from jxc_hyxf where gl_djh='" + n + "'"));
    };

    // On 15 June both schedules are due. The monthly one releases a single period (10), not the
    // month and a half since 05-01, and the daily one releases 1. Together they give 100 + 11 =
    // 111 and set pos_zftype to 1.
    const std::string first = sale(10, 0, {{"MA1", 1, 10}});
    EXPECT_EQ("111", balance());
    EXPECT_EQ("2 rows, 11", released(first));
    EXPECT_EQ("1", zftype(first));
    auto release = [&](int mode, const char* column) {
        return v(std::string("select ") + column +
                 " from jxc_hyxf where hs_zsfs=" + std::to_string(mode));
    };
    // Release rows carry the negated mode (-2, -4), the sale number in xf_zt, the sale day and
    // hs_zsje 0. The schedule itself drops from 50 to 40 and moves its date to the sale day.
    EXPECT_EQ("XF24050110001该单据充值按月消费赠送，本次消费赠送：1个月", release(-2, "xf_note"));
    EXPECT_EQ(first + "本月消费到账", release(-2, "xf_zt"));
    EXPECT_EQ("2024-06-15", release(-2, "xf_rq"));
    EXPECT_EQ("2024-06-15", release(-2, "xf_zsrq"));
    EXPECT_EQ("收银员", release(-2, "a_name"));
    EXPECT_EQ("0", release(-2, "hs_zsje"));
    EXPECT_EQ("XF24061410001该单据充值按天消费赠送，本次消费赠送：1天", release(-4, "xf_note"));
    EXPECT_EQ(first + "今天消费到账", release(-4, "xf_zt"));
    EXPECT_EQ("40", v("select hs_zsje from jxc_hyxf where gl_djh='XF24050110001'"));
    EXPECT_EQ("2024-06-15", v("select xf_zsrq from jxc_hyxf where gl_djh='XF24050110001'"));

    // Both periods began on the 15th, so a second sale that day releases nothing and pos_zftype
    // stays 0.
    const std::string sameDay = sale(10, 0, {{"MA1", 1, 10}});
    EXPECT_EQ("111", balance());
    EXPECT_EQ("0 rows, 0", released(sameDay));
    EXPECT_EQ("0", zftype(sameDay));

    store.clock.set({2024, 6, 16, 9, 0, 0});  // the next day: the daily period only
    const std::string nextDay = sale(10, 0, {{"MA1", 1, 10}}, "2024-06-16 09:00:00");
    EXPECT_EQ("112", balance());
    EXPECT_EQ("1 rows, 1", released(nextDay));

    // 1 July starts a new month after the release of 15 June, giving 10 more. The daily schedule
    // ran out on the 16th: 2 left minus 1 and 1.
    store.clock.set({2024, 7, 1, 9, 0, 0});  // a new month; the daily bonus is used up
    const std::string nextMonth = sale(10, 0, {{"MA1", 1, 10}}, "2024-07-01 09:00:00");
    EXPECT_EQ("122", balance());
    EXPECT_EQ("1 rows, 10", released(nextMonth));
    EXPECT_EQ("0", v("select hs_zsje from jxc_hyxf where gl_djh='XF24061410001'"));
}

// Every due schedule is released, and the stored value grows by what the
// release rows hold together.
TEST_F(MemberAccountTest, SeveralSchedulesDueAtOnce) {
    // The second member is added without a bonus group as well, so a stray release would show as a
    // nonzero balance.
    exec("update jxc_hyxx set hh_sn='' where hy_sn in ('900001','900002')");
    exec(
        "insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hl_sn,hy_zhje) values "
        "('900002','T900002','另一会员','01',0)");
    exec(
        "insert into jxc_hyxf (gl_djh,hy_sn,xf_zsrq,hs_zsfs,hs_myje,hs_zsje) values "
        "('XF1','900001','2024-05-01',2,10,50),"   // due
        "('XF2','900001','2024-04-20',2,20,20),"   // due, its last period
        "('XF3','900001','2024-06-10',4,1,5),"     // due
        "('XF4','900001','2024-06-01',2,10,50),"   // released this month already
        "('XF5','900001','2024-04-01',2,10,5),"    // less left than one period
        "('XF6','900001','2024-04-01',1,10,50),"   // released at login, not by a sale
        "('XF7','900002','2024-05-01',2,10,50)");  // another member's
    // Releases XF1 10, XF2 20 and XF3 1, total 31, all under the sale's number. XF2's remainder of
    // 20 fits exactly one period, leaving 0.
    const std::string n = sale(10, 0, {{"MA1", 1, 10}});
    EXPECT_EQ("131", v("select hy_zhje from jxc_hyxx where hy_sn='900001'"));
    EXPECT_EQ("3", v("select count(*) from jxc_hyxf where gl_djh='" + n + "'"));
    EXPECT_EQ("31", v("select sum(xf_je) from jxc_hyxf where gl_djh='" + n + "'"));
    EXPECT_EQ("40|0|4|50|5|50|50", v("select hs_zsje from jxc_hyxf where gl_djh='XF1'") + "|" +
                                       v("select hs_zsje from jxc_hyxf where gl_djh='XF2'") + "|" +
                                       v("select hs_zsje from jxc_hyxf where gl_djh='XF3'") + "|" +
                                       v("select hs_zsje from jxc_hyxf where gl_djh='XF4'") + "|" +
                                       v("select hs_zsje from jxc_hyxf where gl_djh='XF5'") + "|" +
                                       v("select hs_zsje from jxc_hyxf where gl_djh='XF6'") + "|" +
                                       v("select hs_zsje from jxc_hyxf where gl_djh='XF7'"));
    EXPECT_EQ("0", v("select hy_zhje from jxc_hyxx where hy_sn='900002'"));
}

// A return takes back what its amount earns, the fixed points of the special
// goods and the reward; it releases no instalment.
TEST_F(MemberAccountTest, AReturnTakesThePointsBack) {
    // 55 plus 7 carried earns 6, and two MA2 units earn 10, giving the 16 points asserted next.
    sale(95, 0, {{"MA1", 1, 55}, {"MA2", 2, 40}});
    ASSERT_EQ("16|16|1102|4|101|2|01", member());
    exec(
        "insert into jxc_hyxf (gl_djh,hy_sn,xf_zsrq,hs_zsfs,hs_myje,hs_zsje) values "
        "('XF1','900001','2024-05-01',2,10,50)");

    const std::string r = record("XT", -95, -30, {{"MA1", -1, -55}, {"MA2", -2, -40}});
    // The return also reverses the spend (1102 to 1007) and the visit (4 to 3), and carries 7
    // again. It leaves the due schedule XF1 at 50 and pos_zftype at 0.
    postMemberAccount(store.ctx, r, kMember, PostingKind::Return);
    // 55 earns 5 (nothing carried into a return), the goods 10, the reward 1.
    EXPECT_EQ("1|1|1007|3|100|7|01", member());
    EXPECT_EQ("-15|1|-1", header(r));
    EXPECT_EQ("50", v("select hs_zsje from jxc_hyxf where gl_djh='XF1'"));
    EXPECT_EQ("0", v("select pos_zftype from jxc_posxsd where gl_djh='" + r + "'"));
}

// Codes holding a quote reach the statements as text, never as SQL.
TEST_F(MemberAccountTest, CodesAreQuoted) {
    // Every code holds a quote: class 0'3 covers 5000 to 9999, and group G'2 gives 1 per 10.
    exec(
        "insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx) values "
        "('0''3','引号',1,5000,9999)");
    exec(
        "insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3) values "
        "('G''2','引号',1,1,10,1)");
    exec(
        "insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hl_sn,hh_sn,hy_zjf,hy_jf,hy_zje,hy_ye,hy_sj) "
        "values ('9''01','T9''01','引号会员','02','G''2',4995,4995,0,0,1)");
    // Starting at 4995 points with nothing carried, 95 earns 9 and reaches 5004, which is in 0'3.
    // The reward of 9 becomes the whole stored value, since hy_zhje is not set in the insert.
    const std::string n = record("XS", 95, 0, {{"MA1", 1, 95}}, "2024-06-15 10:30:00", "9'01");
    postMemberAccount(store.ctx, n, "9'01", PostingKind::Sale);
    EXPECT_EQ("9|5004|9", header(n));
    EXPECT_EQ("5004|0'3|9", v("select hy_zjf from jxc_hyxx where hy_sn='9''01'") + "|" +
                                v("select hl_sn from jxc_hyxx where hy_sn='9''01'") + "|" +
                                v("select hy_zhje from jxc_hyxx where hy_sn='9''01'"));
}

// On its own the member posting is one transaction: a failure after the
// instalments were released leaves none of them.
TEST_F(MemberAccountTest, AFailureLeavesNothing) {
    exec(
        "insert into jxc_hyxf (gl_djh,hy_sn,xf_zsrq,hs_zsfs,hs_myje,hs_zsje) values "
        "('XF1','900001','2024-05-01',2,10,50)");
    const std::string n = record("XS", 95, 0, {{"MA1", 1, 95}});
    const std::string before = member();
    // With the bonus table gone, the posting fails part way through.
    exec("alter table jxc_hyyh rename to jxc_hyyh_away");
    EXPECT_ANY_THROW(postMemberAccount(store.ctx, n, kMember, PostingKind::Sale));
    exec("alter table jxc_hyyh_away rename to jxc_hyyh");
    // The member row, the schedule's 50 and the header's pos_zftype all stay as they were before
    // the failed posting.
    EXPECT_EQ(before, member());
    EXPECT_EQ("1", v("select count(*) from jxc_hyxf"));
    EXPECT_EQ("50", v("select hs_zsje from jxc_hyxf"));
    EXPECT_EQ("0", v("select pos_zftype from jxc_posxsd where gl_djh='" + n + "'"));
    // A number with no record behind it throws std::runtime_error.
    EXPECT_THROW(postMemberAccount(store.ctx, "XS240615999", kMember, PostingKind::Sale),
                 std::runtime_error);
}

}  // namespace
}  // namespace pos::test
