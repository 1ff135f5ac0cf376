#include "members/memberRegistration.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "common/textGuards.h"
#include "database/sqlText.h"
#include "support/memberOnStore.h"
#include "support/testStore.h"

namespace pos::test {
namespace {

// Classes, bonus groups and top-up rules of the fixture's own, a fee window
// that pays what it is asked for (or is cancelled), and the photo and slip
// steps recorded.
class RegistrationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        loadSystemParameters(store.ctx, {});
        store.session.operatorName = "收银员";
        exec("delete from jxc_hyfl");
        exec(
            "insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx) values "
            "('01','普通',1,0,999),('02','银卡',0.95,1000,4999)");
        exec("delete from jxc_hyyh");
        exec(
            "insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1) values "
            "('G0','无优惠',1,1),('G1','充值赠送10%',0,1.1),('G2','满额赠送',2,1)");
        exec("delete from jxc_hyxf");
        exec("delete from jxc_xjyh");
        exec("delete from jxc_hyczzs");
        exec(
            "insert into jxc_hyczzs (hs_sn,hs_czje,hs_zsje,hs_zsfs,hs_myje,hs_txt,hs_note) values "
            "('1',500,100,0,0,'充值后立即全额赠送',''),"
            "('2',1000,120,1,10,'按月赠送','每月到账10元')");
        steps.collectFee = [this](const FeeDue& due) -> std::optional<FeePayment> {
            dues.push_back(due);
            if (cancelFee) return std::nullopt;
            FeePayment p;
            p.tenders.cash = due.amount;
            p.printSlip = printSlip;
            p.copies = 0;
            return p;
        };
        steps.savePhoto = [this](const std::string& sn) { photos.push_back(sn); };
        steps.printSlip = [this](const std::string& number, int copies) {
            slips.push_back(number + "x" + std::to_string(copies));
        };
    }

    void exec(const std::string& sql) { store.db.execSql(sql); }
    std::string v(const std::string& sql) { return store.value(sql); }
    std::string count(const std::string& table) { return v("select count(*) from " + table); }
    std::string member(const std::string& sn, const std::string& columns) {
        return memberColumns(store, sn, columns);
    }

    NewMember newMember() {
        NewMember m = newMemberDefaults(store.ctx);
        m.card = " T0001 ";
        m.name = "王小明";
        m.password = m.passwordAgain = "123";
        m.classCode = "01";
        m.bonusGroup = "G0";
        return m;
    }

    TestStore store;
    RegistrationSteps steps;
    std::vector<FeeDue> dues;
    std::vector<std::string> photos, slips;
    bool cancelFee = false;
    bool printSlip = false;
};

TEST_F(RegistrationTest, DefaultsComeFromTheClockAndTheFirstRows) {
    const NewMember m = newMemberDefaults(store.ctx);
    EXPECT_EQ("2025-06-15", m.expiry);
    EXPECT_EQ("1994-06-15", m.birthday);
    EXPECT_EQ("2024-06-15", m.joined);
    EXPECT_EQ("01", m.classCode);
    EXPECT_EQ("G0", m.bonusGroup);
    EXPECT_TRUE(m.enabled && m.classByPoints && !m.hasExpiry);
    EXPECT_EQ("02", classCoveringPoints(store.ctx, 1000));
    EXPECT_EQ("", classCoveringPoints(store.ctx, 5000));
}

// Without stored value no fee window is asked and nothing is paid in: the
// member has exactly the points typed and the class chosen or derived.
TEST_F(RegistrationTest, WithoutStoredValueTheMemberKeepsTheTypedPointsAndClass) {
    struct Case {
        double points;
        bool byPoints;
        const char* chosen;
        const char* expected;  // hy_jf|hy_zjf|hl_sn|hy_zhje
    } cases[] = {{0, true, "02", "0|0|01|0"},
                 {1500, true, "01", "1500|1500|02|0"},
                 {1500, false, "01", "1500|1500|01|0"},
                 {9000, true, "02", "9000|9000|01|0"}};  // no class holds it: the lowest
    int n = 0;
    for (const Case& c : cases) {
        NewMember m = newMember();
        m.card = "C" + std::to_string(++n);
        m.points = c.points;
        m.classByPoints = c.byPoints;
        m.classCode = c.chosen;
        const std::optional<std::string> sn = registerMember(store.ctx, m, steps);
        ASSERT_TRUE(sn) << m.card;
        EXPECT_EQ(c.expected, member(*sn, "hy_jf,hy_zjf,hl_sn,hy_zhje")) << m.card;
    }
    EXPECT_TRUE(dues.empty());
    EXPECT_EQ("0", count("jxc_hyxf"));
    EXPECT_EQ("0", count("jxc_xjyh where xj_dlx='会员开户时充值'"));
    EXPECT_TRUE(slips.empty());
}

TEST_F(RegistrationTest, TheMemberRowKeepsWhatWasTypedInItsStoredForm) {
    NewMember m = newMember();
    m.name = " 王小明 ";
    m.note = " it's ";
    m.mobile = "13800000009";
    m.hasExpiry = true;
    m.enabled = false;
    const std::string before = v("select max(hy_sn) from jxc_hyxx");
    const std::optional<std::string> sn = registerMember(store.ctx, m, steps);
    ASSERT_TRUE(sn);
    EXPECT_EQ(std::to_string(std::stoll(before) + 1), *sn);
    EXPECT_EQ(
        "T0001|王小明|WXM|123|G0|2025-06-15|1994-06-15|2024-06-15|男|13800000009",
        member(*sn, "hy_bh,hy_name,hy_jm,hy_mm,hh_sn,hy_dqrq,hy_sr,hy_jrrq,hy_sex,hy_mobile"));
    EXPECT_EQ("False|True|True", member(*sn, "hy_status,hy_sj,hy_qx"));
    EXPECT_EQ(safeTextLight("it's"), member(*sn, "hy_note"));
    EXPECT_EQ(std::vector<std::string>{*sn}, photos);
    EXPECT_EQ(DialogResult::Ok, store.session.dialogResult);
    EXPECT_EQ("1", count("jxc_log where log_note='新添加会员：T0001'"));
    // The expiry date is kept only when the card has one.
    m.card = "T0002";
    m.hasExpiry = false;
    EXPECT_EQ("", member(*registerMember(store.ctx, m, steps), "hy_dqrq"));
}

// With classes starting above 0, 0 points put the member in the lowest class;
// without any class, in "0".
TEST_F(RegistrationTest, PointsNoClassHoldsGiveTheLowestClassOrNone) {
    exec("delete from jxc_hyfl");
    exec(
        "insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx) values "
        "('G','金卡',0.9,1000,4999),('S','银卡',0.95,100,999)");
    NewMember m = newMember();
    m.classCode = "G";
    EXPECT_EQ("S", member(*registerMember(store.ctx, m, steps), "hl_sn"));
    exec("delete from jxc_hyfl");
    m.card = "T0002";
    EXPECT_EQ("0", member(*registerMember(store.ctx, m, steps), "hl_sn"));
}

// The opening stored value is paid through the fee window: the fee record, the
// cash journal and the balance with the group's bonus.
TEST_F(RegistrationTest, TheOpeningStoredValueIsPaidAndCreditedWithTheGroupsBonus) {
    struct Case {
        const char* group;
        const char* amount;
        const char* balance;
        const char* record;  // xf_je|xf_yhje|hs_zsfs|hs_zsje|xf_zsrq|xf_note
    } cases[] = {
        {"G0", "100", "100", "100|0|0|0||会员开户时充值"},
        {"G1", "100", "110", "100|10|0|10||会员开户时充值"},
        {"G2", "500", "600", "500|100|0|100|2024-06-15|会员开户时充值"},
        {"G2", "300", "300", "300|0|0|0||会员开户时充值"},               // no rule for the amount
        {"G2", "1000", "1000", "1000|0|1|120|2024-06-15|每月到账10元"},  // released later
        {"NONE", "100", "100", "100|0|0|0||会员开户时充值"},             // no such group: factor 1
    };
    int n = 0;
    for (const Case& c : cases) {
        NewMember m = newMember();
        m.card = "C" + std::to_string(++n);
        m.bonusGroup = c.group;
        m.storedValue = Money::fromText(c.amount);
        const std::optional<std::string> sn = registerMember(store.ctx, m, steps);
        ASSERT_TRUE(sn) << m.card;
        EXPECT_EQ(c.balance, member(*sn, "hy_zhje")) << m.card;
        const std::string number = v("select gl_djh from jxc_hyxf where hy_sn=" + sqlQuote(*sn));
        EXPECT_EQ("XF240615" + std::to_string(10000 + n), number);
        std::string record;
        for (const char* col : {"xf_je", "xf_yhje", "hs_zsfs", "hs_zsje", "xf_zsrq", "xf_note"})
            record +=
                (record.empty() ? "" : "|") +
                v(std::string("select ") + col + " from jxc_hyxf where gl_djh=" + sqlQuote(number));
        EXPECT_EQ(c.record, record) << m.card;
        EXPECT_EQ(c.amount + std::string("|现金|王小明|") + *sn + "|储值卡续费|收银员",
                  v("select xf_xj from jxc_hyxf where gl_djh=" + sqlQuote(number)) + "|" +
                      v("select xj_kmmc+'|'+ghs_name+'|'+ghs_sn from jxc_xjyh where gl_djh=" +
                        sqlQuote(number)) +
                      "|" +
                      v("select xf_zt+'|'+a_name from jxc_hyxf where gl_djh=" + sqlQuote(number)))
            << m.card;
        EXPECT_EQ(c.amount, v("select xj_je from jxc_xjyh where xj_dlx='会员开户时充值' and "
                              "gl_djh=" +
                              sqlQuote(number)));
        ASSERT_EQ(static_cast<std::size_t>(n), dues.size());
        EXPECT_EQ(c.amount, dues.back().amount.toText());
        EXPECT_EQ("王小明", dues.back().memberName);
        EXPECT_EQ(c.group, dues.back().bonusGroup);
        EXPECT_TRUE(dues.back().printable);
    }
    // The cash account's running balance takes every payment in.
    EXPECT_EQ(v("select sum(xj_je) from jxc_xjyh where xj_kmmc='现金' and xj_chk='1'"),
              v("select top 1 xj_ljje from jxc_xjyh where xj_kmmc='现金' order by xj_rq desc,id "
                "desc"));
}

// Points for the money when stored-value payments earn none at the till:
// 95 at 10 a point is 9 more points, and the class follows them when it may.
TEST_F(RegistrationTest, TheMoneyEarnsPointsAndTheClassFollowsThem) {
    store.params.jf_jfgz = "0";
    store.params.jf_mfje = "10";
    decodeSettings(store.params);
    struct Case {
        double points;
        bool byPoints;
        const char* expected;  // hy_jf|hy_zjf|hl_sn
    } cases[] = {{0, true, "9|9|01"}, {995, true, "1004|1004|02"}, {995, false, "1004|1004|01"}};
    int n = 0;
    for (const Case& c : cases) {
        NewMember m = newMember();
        m.card = "C" + std::to_string(++n);
        m.points = c.points;
        m.classByPoints = c.byPoints;
        m.storedValue = Money::fromText("95");
        const std::optional<std::string> sn = registerMember(store.ctx, m, steps);
        ASSERT_TRUE(sn);
        EXPECT_EQ(c.expected, member(*sn, "hy_jf,hy_zjf,hl_sn")) << m.card;
    }
    // Stored-value payments earning points at the till: none for the money.
    store.params.jf_jfgz = "1";
    decodeSettings(store.params);
    NewMember m = newMember();
    m.storedValue = Money::fromText("95");
    EXPECT_EQ("0|0", member(*registerMember(store.ctx, m, steps), "hy_jf,hy_zjf"));
}

// A cancelled fee window writes nothing, and the same card can be saved again.
TEST_F(RegistrationTest, CancellingTheFeeWindowWritesNothing) {
    const std::string members = count("jxc_hyxx"), log = count("jxc_log");
    NewMember m = newMember();
    m.storedValue = Money::fromText("100");
    cancelFee = true;
    EXPECT_FALSE(registerMember(store.ctx, m, steps));
    EXPECT_EQ(1u, dues.size());
    EXPECT_EQ(members, count("jxc_hyxx"));
    EXPECT_EQ("0", count("jxc_hyxf"));
    EXPECT_EQ("0", count("jxc_xjyh"));
    EXPECT_EQ(log, count("jxc_log"));
    EXPECT_TRUE(photos.empty());
    EXPECT_EQ(DialogResult::None, store.session.dialogResult);

    cancelFee = false;
    const std::optional<std::string> sn = registerMember(store.ctx, m, steps);
    ASSERT_TRUE(sn);
    EXPECT_EQ("100", member(*sn, "hy_zhje"));
    EXPECT_EQ("1", count("jxc_hyxf"));
}

// Each check refuses with its message before the fee window, and writes nothing.
TEST_F(RegistrationTest, EachCheckRefusesWithItsMessage) {
    NewMember typed = newMember();
    typed.card = "AB'1";
    ASSERT_TRUE(registerMember(store.ctx, typed, steps));
    const std::string members = count("jxc_hyxx");
    struct Case {
        void (*change)(NewMember&);
        const char* message;
    } cases[] = {
        {[](NewMember& m) { m.card = "  "; }, kNoCardMessage},
        {[](NewMember& m) { m.passwordAgain = "124"; }, kPasswordMismatchMessage},
        {[](NewMember& m) { m.name = " "; }, kNoNameMessage},
        {[](NewMember& m) { m.storedValue = Money::fromText("-0.01"); },
         kNegativeStoredValueMessage},
        {[](NewMember& m) { m.card = "8800001"; }, kDuplicateCardMessage},
        // The card is compared as it was stored (its quote guarded).
        {[](NewMember& m) { m.card = " AB'1 "; }, kDuplicateCardMessage},
    };
    for (const Case& c : cases) {
        NewMember m = newMember();
        m.storedValue = Money::fromText("100");
        c.change(m);
        store.messages.clear();
        EXPECT_FALSE(registerMember(store.ctx, m, steps)) << c.message;
        EXPECT_EQ(std::vector<std::string>{c.message}, store.messages.texts());
    }
    // Blanks around matching passwords do not count.
    NewMember m = newMember();
    m.passwordAgain = " 123 ";
    EXPECT_FALSE(checkNewMember(store.ctx, m));
    EXPECT_TRUE(dues.empty());
    EXPECT_EQ(members, count("jxc_hyxx"));
    EXPECT_EQ("0", count("jxc_hyxf"));
}

// The photo is stored under the member's code before any row is written; a
// photo that cannot be stored leaves nothing written.
TEST_F(RegistrationTest, APhotoFailureWritesNothing) {
    const std::string members = count("jxc_hyxx");
    std::string rowsAtPhoto;
    steps.savePhoto = [&](const std::string& sn) {
        rowsAtPhoto = v("select count(*) from jxc_hyxx where hy_sn=" + sqlQuote(sn));
        throw std::runtime_error("picture folder is read-only");
    };
    NewMember m = newMember();
    m.storedValue = Money::fromText("100");
    EXPECT_THROW(registerMember(store.ctx, m, steps), std::runtime_error);
    EXPECT_EQ("0", rowsAtPhoto);
    EXPECT_EQ(members, count("jxc_hyxx"));
    EXPECT_EQ("0", count("jxc_hyxf"));
    EXPECT_EQ("0", count("jxc_xjyh"));
}

// The slip prints after the commit: another connection already sees the
// record. At least one copy.
TEST_F(RegistrationTest, TheSlipPrintsTheCommittedRecord) {
    printSlip = true;
    std::string seen;
    steps.printSlip = [&](const std::string& number, int copies) {
        TF_DataModule other(store.clock, "");
        other.openPath(store.path());
        seen = other.getSqlValue("select xf_je from jxc_hyxf where gl_djh=" + sqlQuote(number)) +
               "x" + std::to_string(copies);
        other.backend().close();
    };
    NewMember m = newMember();
    m.storedValue = Money::fromText("100");
    ASSERT_TRUE(registerMember(store.ctx, m, steps));
    EXPECT_EQ("100x1", seen);
}

// The notice tells the member's balance and points as they are after the
// registration: the bonus and the points for the money included.
TEST_F(RegistrationTest, TheNoticeTellsTheBalanceAndPointsAfterTheRegistration) {
    store.params.jf_jfgz = "0";
    store.params.jf_mfje = "10";
    decodeSettings(store.params);
    NewMember m = newMember();
    m.bonusGroup = "G1";
    m.points = 5;
    m.storedValue = Money::fromText("100");
    const std::string sn = *registerMember(store.ctx, m, steps);
    const SmsValues values = storedValueNoticeValues(store.ctx, sn, m.storedValue, 15);
    const SmsValues expected = {
        {"{hyname}", "王小明"}, {"{hybh}", "T0001"}, {"{hysr}", "1994-06-15"}, {"{czje}", "100"},
        {"{bcjf}", "15"},       {"{czkje}", "110"},  {"{zjf}", "15"}};
    EXPECT_EQ(expected, values);
}

}  // namespace
}  // namespace pos::test
