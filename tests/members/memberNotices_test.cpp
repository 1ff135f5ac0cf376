// The text messages a member gets over a first visit: the registration with
// stored value, a top-up and a purchase, each through a real local gateway and
// each recorded; the cases that send nothing record nothing.
#include <gtest/gtest.h>

#include <chrono>

#include "members/memberFees.h"
#include "members/memberRegistration.h"
#include "members/memberTopUp.h"
#include "members/smsNotice.h"
#include "support/httpGateway.h"
#include "support/saleOnScreen.h"

namespace pos::test {
namespace {

using namespace std::chrono_literals;

// Turns member texts on, points them at the local gateway, and pays every fee window in full cash,
// so registrations and top-ups carrying money never stop for a prompt.
class MemberNoticesTest : public SaleOnScreen {
  protected:
    void SetUp() override {
        SaleOnScreen::SetUp();
        // The sends can only be seen through this gateway, so the test stops before registering
        // anything if it is not listening.
        ASSERT_TRUE(gateway.listening());
        SystemParameters& p = store.params;
        p.cs_sms = "1";
        p.sms_sign = "青禾";
        p.sms_user = "u";
        p.sms_pwd = "p";
        p.sms_host = gateway.host();
        p.sms_charset = "UTF-8";
        // The braced placeholders are filled for each notice, and the first test shows the sign
        // added in 【】 after the filled text.
        p.sms_cznote = "{hyname}充值{czje}，余额{czkje}";
        p.sms_xfnote = "{hyname}消费{xfje}，余额{czkje}";
        steps.collectFee = [](const FeeDue& due) -> std::optional<FeePayment> {
            FeePayment paid;
            paid.tenders.cash = due.amount;
            return paid;
        };
    }

    // Returns the new member's code, or an empty string when the registration is refused.
    std::string registered(const char* card, const char* mobile, const char* storedValue) {
        NewMember m = newMemberDefaults(store.ctx);
        m.card = card;
        m.name = "李四";
        m.mobile = mobile;
        m.storedValue = Money::fromText(storedValue);
        return registerMember(store.ctx, m, steps).value_or("");
    }
    void topUp(const std::string& sn, const char* amount) {
        const TopUpMember m = *readTopUpMember(store.ctx, sn);
        TopUpRequest r;
        r.amount = Money::fromText(amount);
        // The credited amount is derived from the member's group and the typed amount.
        r.actual = actualTopUp(m.group, r.amount);
        TopUpSteps top;
        top.collectFee = steps.collectFee;
        ASSERT_TRUE(topUpMember(store.ctx, m, r, top));
    }
    // The messages as the gateway got them, once the outbox is idle.
    std::vector<std::string> messages() {
        // The bodies are read only once the outbox is idle or 15 seconds have passed, since the
        // messages reach the gateway through the outbox.
        EXPECT_TRUE(SmsOutbox::instance().waitIdle(15s));
        std::vector<std::string> r;
        for (const HttpRequest& q : gateway.received()) r.push_back(q.body);
        return r;
    }
    std::string records() { return store.value("select count(*) from jxc_smshy"); }

    HttpGateway gateway;
    RegistrationSteps steps;
};

// A registration with 100 stored value, a top-up of 50 and a purchase of 25 give three texts to
// one mobile; the lowest record id is the registration and the highest is the purchase.
TEST_F(MemberNoticesTest, RegistrationTopUpAndPurchaseEachSendOneRecordedNotice) {
    const std::string sn = registered("T7001", "13900000007", "100");
    ASSERT_FALSE(sn.empty());
    topUp(sn, "50");
    screen.attachMember(sn);
    ASSERT_TRUE(screen.hasMember());
    scan("2001000000111");  // 电子体温计 25
    postInCash(store.ctx, screen);

    const std::vector<std::string> sent = messages();
    ASSERT_EQ(3u, sent.size());
    for (const std::string& body : sent)
        EXPECT_NE(std::string::npos, body.find("phone=13900000007")) << body;
    EXPECT_EQ("3", records());
    const std::string balance =
        store.value("select hy_zhje from jxc_hyxx where hy_sn='" + sn + "'");
    EXPECT_EQ("李四消费25，余额" + balance + "【青禾】",
              store.value("select top 1 sms_note from jxc_smshy order by id desc"));
    EXPECT_EQ("李四充值100，余额100【青禾】",
              store.value("select top 1 sms_note from jxc_smshy order by id"));
}

TEST_F(MemberNoticesTest, NoStoredValueOrNoMobileSendsAndRecordsNothing) {
    // One member has a mobile but no stored value, the other has money but no mobile; neither
    // registration nor the later top-up sends or records anything.
    const std::string plain = registered("T7002", "13900000008", "0");
    const std::string noMobile = registered("T7003", "", "100");
    ASSERT_FALSE(plain.empty());
    ASSERT_FALSE(noMobile.empty());
    topUp(noMobile, "50");
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ("0", records());
}

}  // namespace
}  // namespace pos::test
