#pragma once
// Text messages to members: a registration with stored value, a top-up and a
// purchase. The shop's templates and gateway account live in jxc_smscs; a
// notice is filled from a template, signed, handed to the gateway off the
// till's thread and recorded in jxc_smshy.
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace pos {

struct PosContext;
struct SystemParameters;

// Each placeholder ("{hyname}", …) replaced everywhere it occurs, letter case
// ignored, by its value.
using SmsValues = std::vector<std::pair<std::string, std::string>>;
std::string fillSmsTemplate(std::string text, const SmsValues& values);

// Signs `text` with the shop's signature ("【" sign "】"), hands it to the
// gateway for `mobile` and writes its jxc_smshy record for the member
// `memberSn`. Nothing when text messages are off or the mobile number is
// empty. Call it after the posting it tells of has committed; it never throws
// for the gateway and never waits for it.
void sendMemberNotice(PosContext& ctx, const std::string& memberSn, const std::string& mobile,
                      const std::string& text);

// Hands one message for `mobile` to the gateway of `settings` (an HTTP form
// POST to http://sms_host/shortMessage?, port 8500 unless the host names one)
// and returns at once; the outbox sends it in the background. Nothing unless
// text messages are on and the mobile number, the gateway account and
// password and the host are all given. The gateway's answer and every failure
// are ignored.
void sendSms(const SystemParameters& settings, const std::string& mobile,
             const std::string& message);

// The form body of one message as the gateway takes it, fields in the
// gateway's order, values URL-encoded; the message in `charset` ("GBK", else
// UTF-8).
std::string smsRequestBody(const std::string& user, const std::string& password,
                           const std::string& mobile, const std::string& message,
                           const std::string& charset);

// The address of the gateway's message service for a host or host:port.
std::string smsGatewayUrl(const std::string& host);

// The one background sender of the process: requests are sent in the order
// they were handed in, one at a time, each bounded by the timeouts, so a
// gateway that is down or never answers costs the till nothing. When the
// program ends, what is still queued gets a short grace period and is then
// dropped.
class SmsOutbox {
  public:
    static SmsOutbox& instance();

    void post(std::string url, std::string body);

    // Waits until nothing is queued or being sent; false when `timeout` passed first.
    bool waitIdle(std::chrono::milliseconds timeout);

    // The limits of one request: to connect, and for the whole exchange.
    void setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds whole);
    static constexpr std::chrono::milliseconds kConnectTimeout{3000};
    static constexpr std::chrono::milliseconds kRequestTimeout{10000};
    // How long the end of the program waits for the queue.
    static constexpr std::chrono::milliseconds kGracePeriod{2000};

    SmsOutbox(const SmsOutbox&) = delete;
    SmsOutbox& operator=(const SmsOutbox&) = delete;

  private:
    SmsOutbox();
    ~SmsOutbox();
    struct State;
    State* state_;
};

}  // namespace pos
