#pragma once
// Text messages to members: a registration with stored value, a top-up and a
// purchase. The shop's templates and gateway account live in jxc_smscs; a
// notice is filled from a template, signed, handed to the gateway off the
// till's thread and recorded in jxc_smshy.
#include <string>
#include <utility>
#include <vector>

namespace pos {

struct PosContext;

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

}  // namespace pos
