#include "members/smsNotice.h"

namespace pos {

// The sending comes with the gateway client; until then nothing is sent.
std::string fillSmsTemplate(std::string text, const SmsValues&) { return text; }

void sendMemberNotice(PosContext&, const std::string&, const std::string&, const std::string&) {}

}  // namespace pos
