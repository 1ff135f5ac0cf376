#pragma once
// A refusal: what the rules do not allow now, with the message the cashier
// reads. It is the one way a rule says no: a check returns a `Check` (empty
// when it allows); a posting that meets a refusal inside its transaction
// throws it, so that everything it wrote is rolled back, and the window shows
// its message as it is.
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/messages.h"

namespace pos {

class Refusal : public std::runtime_error {
  public:
    explicit Refusal(const std::string& message) : std::runtime_error(message) {}
    std::string message() const { return what(); }
};

// What a check found: nothing, or the refusal.
using Check = std::optional<Refusal>;

// Shows the refusal a check found; true when it found none.
inline bool allowed(MessageService& messages, const Check& check) {
    if (!check) return true;
    messages.inform(check->message());
    return false;
}

// The message of what a check found; empty when it found nothing.
inline std::string messageOf(const Check& check) {
    return check ? check->message() : std::string();
}

}  // namespace pos
