#include "members/smsNotice.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "support/httpGateway.h"
#include "support/memberOnStore.h"
#include "support/saleOnScreen.h"
#include "support/testStore.h"

namespace pos::test {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// The value of field `name` of a form body, decoded (UTF-8 text as sent).
std::string formField(const std::string& body, const std::string& name) {
    const std::string key = name + "=";
    size_t at = body.compare(0, key.size(), key) == 0 ? 0 : body.find("&" + key);
    if (at == std::string::npos) return "<missing>";
    at += at == 0 ? key.size() : key.size() + 1;
    const std::string raw = body.substr(at, body.find('&', at) - at);
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i)
        if (raw[i] == '%' && i + 2 < raw.size()) {
            out += static_cast<char>(std::stoi(raw.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += raw[i];
        }
    return out;
}

// The demo store with text messages on and its gateway on a local listener.
class SmsNoticeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gateway.listening());
        loadSystemParameters(store.ctx, {});
        SystemParameters& p = store.params;
        p.cs_sms = "1";
        p.sms_sign = "青禾";
        p.sms_user = "门店&1";
        p.sms_pwd = "a=b+c";
        p.sms_host = gateway.host();
        p.sms_charset = "UTF-8";
    }
    void TearDown() override {
        EXPECT_TRUE(SmsOutbox::instance().waitIdle(15s));
        SmsOutbox::instance().setTimeouts(SmsOutbox::kConnectTimeout, SmsOutbox::kRequestTimeout);
    }

    // The requests the gateway got once the outbox has sent everything.
    std::vector<HttpRequest> sent() {
        EXPECT_TRUE(SmsOutbox::instance().waitIdle(15s));
        return gateway.received();
    }
    std::string records() { return store.value("select count(*) from jxc_smshy"); }
    std::string lastRecord(const char* column) {
        return store.value(std::string("select top 1 ") + column +
                           " from jxc_smshy order by id desc");
    }

    HttpGateway gateway;
    TestStore store;
};

// One notice: a form POST to /shortMessage? with the fields in the gateway's
// order, every value URL-encoded (Chinese text, '&', '=', '+', blanks), and
// its record holding the signed message.
TEST_F(SmsNoticeTest, TheGatewayGetsTheFormAndTheNoticeIsRecorded) {
    sendMemberNotice(store.ctx, "100002", "13800000001", "张伟 & 1+1=2");
    const std::vector<HttpRequest> requests = sent();
    ASSERT_EQ(1u, requests.size());
    const HttpRequest& r = requests[0];
    EXPECT_EQ("POST", r.method);
    EXPECT_EQ("/shortMessage?", r.target);
    EXPECT_EQ("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8",
              r.header("Accept"));
    EXPECT_EQ("application/x-www-form-urlencoded", r.header("Content-Type"));
    EXPECT_EQ(
        "username=%E9%97%A8%E5%BA%97%261&passwd=a%3Db%2Bc&phone=13800000001"
        "&msg=%E5%BC%A0%E4%BC%9F%20%26%201%2B1%3D2%E3%80%90%E9%9D%92%E7%A6%BE%E3%80%91"
        "&needstatus=true&port=&sendtime=",
        r.body);

    EXPECT_EQ("1", records());
    EXPECT_EQ("SM24061510001", lastRecord("gl_djh"));
    EXPECT_EQ("100002", lastRecord("hy_sn"));
    EXPECT_EQ("13800000001", lastRecord("hy_mobile"));
    EXPECT_EQ("2024-06-15 10:30:00", lastRecord("sms_rq"));
    EXPECT_EQ("张伟 & 1+1=2【青禾】", lastRecord("sms_note"));
    EXPECT_EQ("收银员", lastRecord("a_name"));

    // The next notice takes the next record number.
    sendMemberNotice(store.ctx, "100002", "13800000001", "again");
    EXPECT_EQ("SM24061510002", lastRecord("gl_djh"));
}

// When a request goes out and when a record is written: messages switched
// off send and record nothing; without an account or a gateway address the
// notice is still recorded as composed, but nothing is sent.
TEST_F(SmsNoticeTest, WhatIsSentAndWhatIsRecorded) {
    struct Case {
        const char* what;
        const char* sms;
        const char* user;
        const char* pwd;
        const char* host;  // "gw": the listener
        const char* mobile;
        bool request;
        bool record;
    } cases[] = {
        {"on", "1", "u", "p", "gw", "13800000001", true, true},
        {"stored as True", "True", "u", "p", "gw", "13800000001", true, true},
        {"off", "0", "u", "p", "gw", "13800000001", false, false},
        {"off, empty", "", "u", "p", "gw", "13800000001", false, false},
        {"no mobile", "1", "u", "p", "gw", "", false, false},
        {"no user", "1", "", "p", "gw", "13800000001", false, true},
        {"no password", "1", "u", "", "gw", "13800000001", false, true},
        {"no gateway", "1", "u", "p", "", "13800000001", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SystemParameters& p = store.params;
        p.cs_sms = c.sms;
        p.sms_user = c.user;
        p.sms_pwd = c.pwd;
        p.sms_host = std::string(c.host) == "gw" ? gateway.host() : c.host;
        const size_t before = sent().size();
        const std::string recordsBefore = records();
        sendMemberNotice(store.ctx, "100002", c.mobile, "hello");
        EXPECT_EQ(c.request ? before + 1 : before, sent().size());
        EXPECT_EQ(c.record, records() != recordsBefore);
    }
}

// The record keeps the message exactly, quotes included; the gateway gets
// the message in GBK when it asks for it.
TEST_F(SmsNoticeTest, QuotesAreKeptAndGbkIsSentWhenAsked) {
    sendMemberNotice(store.ctx, "100002", "13800000001", "It's O'Brien's 'card'");
    EXPECT_EQ("It's O'Brien's 'card'【青禾】", lastRecord("sms_note"));
    EXPECT_EQ("It's O'Brien's 'card'【青禾】", formField(sent().at(0).body, "msg"));

    store.params.sms_charset = "gbk";
    sendMemberNotice(store.ctx, "100002", "13800000001", "张伟");
    const std::string body = sent().at(1).body;
    EXPECT_NE(std::string::npos, body.find("&msg=%D5%C5%CE%B0%A1%BE%C7%E0%BA%CC%A1%BF&")) << body;
    EXPECT_EQ("张伟【青禾】", lastRecord("sms_note"));  // the record stays in the store's text
}

// A gateway that takes the connection and never answers costs the till
// nothing: the notice returns at once and the outbox gives up after its limit.
TEST_F(SmsNoticeTest, AGatewayThatNeverAnswersDoesNotHoldTheTill) {
    HttpGateway silent(HttpGateway::Mode::Silent);
    ASSERT_TRUE(silent.listening());
    store.params.sms_host = silent.host();
    SmsOutbox::instance().setTimeouts(3000ms, 1000ms);

    const auto start = SteadyClock::now();
    sendMemberNotice(store.ctx, "100002", "13800000001", "hello");
    EXPECT_LT(SteadyClock::now() - start, 500ms);
    EXPECT_EQ("1", records());

    EXPECT_EQ(1u, silent.waitFor(1, 5000ms).size());
    EXPECT_TRUE(SmsOutbox::instance().waitIdle(5000ms));
    EXPECT_GE(SteadyClock::now() - start, 900ms);

    // The next notice goes out as usual.
    store.params.sms_host = gateway.host();
    sendMemberNotice(store.ctx, "100002", "13800000001", "next");
    EXPECT_EQ(1u, sent().size());
}

TEST(SmsTemplate, PlaceholdersAreFilledWhateverTheirCase) {
    const SmsValues values = {{"{hyname}", "张伟"}, {"{hybh}", "8800001"}, {"{zjf}", "{hybh}"}};
    struct Case {
        const char* text;
        const char* filled;
    } cases[] = {
        {"尊敬的{hyname}会员", "尊敬的张伟会员"},
        {"{HYNAME}/{HyName}/{hyname}", "张伟/张伟/张伟"},
        {"卡号{hybh}{hybh}", "卡号88000018800001"},
        {"没有占位符", "没有占位符"},
        {"{hyname", "{hyname"},
        {"{czje}元", "{czje}元"},  // not given: left as written
        {"{zjf}", "{hybh}"},       // a value is not filled in its turn
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.filled, fillSmsTemplate(c.text, values)) << c.text;
}

TEST(SmsGateway, TheAddressTakesPort8500UnlessTheHostNamesOne) {
    EXPECT_EQ("http://sms.example.net:8500/shortMessage?", smsGatewayUrl("sms.example.net"));
    EXPECT_EQ("http://10.0.0.5:8500/shortMessage?", smsGatewayUrl(" 10.0.0.5 "));
    EXPECT_EQ("http://10.0.0.5:9000/shortMessage?", smsGatewayUrl("10.0.0.5:9000"));
}

// The settings load reads the gateway's row; an older store without the
// address and character set columns still loads (nothing is sent), and one
// without the table leaves everything empty.
TEST(SmsSettings, TheLoadReadsTheGatewayRowOfAnyStore) {
    TestStore store;
    store.db.execSql(
        "update jxc_smscs set sms_user='u',sms_pwd='p',sms_host='10.0.0.5',sms_charset='GBK'");
    loadSystemParameters(store.ctx, {});
    const SystemParameters& p = store.params;
    EXPECT_EQ("青禾大药房|u|p|10.0.0.5|GBK", p.sms_sign + "|" + p.sms_user + "|" + p.sms_pwd + "|" +
                                                 p.sms_host + "|" + p.sms_charset);
    EXPECT_NE(std::string::npos, p.sms_xfnote.find("{xfje}"));
    EXPECT_NE(std::string::npos, p.sms_cznote.find("{czje}"));

    store.db.execSql("drop table jxc_smscs");
    store.db.execSql(
        "create table jxc_smscs (sms_sign TEXT,sms_user TEXT,sms_pwd TEXT,sms_cznote TEXT,"
        "sms_xfnote TEXT)");
    store.db.execSql("insert into jxc_smscs (sms_sign,sms_user,sms_pwd) values ('店','u','p')");
    loadSystemParameters(store.ctx, {});
    EXPECT_EQ("店|u|p||UTF-8", p.sms_sign + "|" + p.sms_user + "|" + p.sms_pwd + "|" + p.sms_host +
                                   "|" + p.sms_charset);

    store.db.execSql("drop table jxc_smscs");
    loadSystemParameters(store.ctx, {});
    EXPECT_EQ("||||UTF-8", p.sms_sign + "|" + p.sms_user + "|" + p.sms_pwd + "|" + p.sms_host +
                               "|" + p.sms_charset);
    EXPECT_FALSE(p.jf_mfje.empty());  // the rest of the load went on
}

// The purchase notice after a member's sale, filled with the member as the
// posting left him; a sale without a member sends none.
class PurchaseNoticeTest : public SaleOnScreen {
  protected:
    void SetUp() override {
        SaleOnScreen::SetUp();
        ASSERT_TRUE(gateway.listening());
        setUpMember(store, false);
        SystemParameters& p = store.params;
        p.cs_sms = "1";
        p.sms_sign = "青禾";
        p.sms_user = "u";
        p.sms_pwd = "p";
        p.sms_host = gateway.host();
        p.sms_xfnote = "{HYNAME}|{hybh}|{hysr}|消费{xfje}|积分{bcjf}|余额{czkje}|{zjf}";
    }
    HttpGateway gateway;
};

TEST_F(PurchaseNoticeTest, AMembersSaleSendsTheFilledPurchaseTemplate) {
    screen.attachMember("100002");
    ASSERT_TRUE(screen.hasMember());
    scan("2001000000111");  // 电子体温计 25
    scan("2001000000111");
    const std::string n = postInCash(store.ctx, screen);
    ASSERT_TRUE(SmsOutbox::instance().waitIdle(15s));
    const std::vector<HttpRequest> requests = gateway.received();
    ASSERT_EQ(1u, requests.size());

    const std::string points =
        store.value("select pos_bcjf from jxc_posxsd where gl_djh='" + n + "'");
    const std::string expected =
        "张伟|8800001|1985-03-12|消费50|积分" + points + "|余额" +
        store.value("select hy_zhje from jxc_hyxx where hy_sn='100002'") + "|" +
        store.value("select hy_jf from jxc_hyxx where hy_sn='100002'") + "【青禾】";
    EXPECT_EQ("张伟|8800001|1985-03-12|消费50|积分5|余额301|985【青禾】", expected);
    EXPECT_EQ(expected, formField(requests[0].body, "msg"));
    EXPECT_EQ("13800000001", formField(requests[0].body, "phone"));
    EXPECT_EQ(expected, store.value("select sms_note from jxc_smshy where hy_sn='100002'"));

    // A sale without a member: no notice.
    ASSERT_EQ(ResetOutcome::Ready, screen.setInitValue(""));
    scan("2001000000111");
    postInCash(store.ctx, screen);
    ASSERT_TRUE(SmsOutbox::instance().waitIdle(15s));
    EXPECT_EQ(1u, gateway.received().size());
    EXPECT_EQ("1", store.value("select count(*) from jxc_smshy"));
}

// A notice that cannot be recorded (here its table is gone) leaves the sale
// in the books and the message still goes out.
TEST_F(PurchaseNoticeTest, ANoticeThatFailsDoesNotFailTheSale) {
    screen.attachMember("100002");
    scan("2001000000111");
    store.db.execSql("alter table jxc_smshy rename to jxc_smshy_away");
    std::string n;
    EXPECT_NO_THROW(n = postInCash(store.ctx, screen));
    store.db.execSql("alter table jxc_smshy_away rename to jxc_smshy");
    EXPECT_EQ("1", store.value("select count(*) from jxc_lsxsd where gl_djh='" + n + "'"));
    ASSERT_TRUE(SmsOutbox::instance().waitIdle(15s));
    EXPECT_EQ(1u, gateway.received().size());
}

// The end of the program waits a short grace period for a gateway that never
// answers and then drops the send, rather than wait for its whole timeout.
// The program is this test program again, running the step below alone.
TEST(SmsOutboxAtExit, APendingSendDoesNotHoldUpTheExit) {
    HttpGateway silent(HttpGateway::Mode::Silent);
    ASSERT_TRUE(silent.listening());
    const std::string command = "POS_SMS_EXIT_GATEWAY=" + silent.host() + " /proc/" +
                                std::to_string(getpid()) +
                                "/exe --gtest_filter=SmsOutboxAtExit.Step >/dev/null 2>&1";
    const auto start = SteadyClock::now();
    EXPECT_EQ(0, std::system(command.c_str()));
    const auto took = SteadyClock::now() - start;
    EXPECT_EQ(1u, silent.waitFor(1, 1000ms).size());  // the send was under way
    // Never the whole request timeout (generous for a loaded machine).
    EXPECT_LT(took, SmsOutbox::kRequestTimeout);
    EXPECT_GE(took, SmsOutbox::kGracePeriod);
}

TEST(SmsOutboxAtExit, Step) {
    const char* host = std::getenv("POS_SMS_EXIT_GATEWAY");
    if (!host) GTEST_SKIP() << "run by APendingSendDoesNotHoldUpTheExit";
    SmsOutbox::instance().setTimeouts(3000ms, 60000ms);
    SmsOutbox::instance().post(smsGatewayUrl(host), "msg=never+answered");
    SmsOutbox::instance().post(smsGatewayUrl(host), "msg=still+queued");
}

}  // namespace
}  // namespace pos::test
