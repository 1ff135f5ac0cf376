/*
 * Passes each byte of the text through a per-character table. The full guard turns quotes,
 * punctuation and a few operators into full-width or typographic look-alikes, and it drops ^ and
 * the backquote. The light guard keeps ( ) + - / as typed and hands every other byte to the full
 * guard. Bytes that match no case are copied unchanged by the shared loop, so the bytes of
 * multibyte characters pass through as they are.
 */
#include "common/textGuards.h"

namespace pos {

namespace {

// Replacement of one ASCII character; nullptr keeps it, "" removes it.
const char* fullGuard(char c) {
    // Each replacement that is not empty is longer than the character it replaces, so the guarded
    // text can be longer than the input.
    switch (c) {
        case '\'':
            return "‘";
        case '?':
            return "？";
        case '%':
            return "％";
        case '!':
            return "！";
        case '$':
            return "￥";
        case '&':
            return "＆";
        case ',':
            return "，";
        case '(':
            return "（";
        case ')':
            return "）";
        case '+':
            return "＋";
        case '-':
            return "－";
        case '/':
            return "／";
        case '@':
            return "＠";
        case '^':
            return "";
        case '~':
            return "～";
        case '`':
            return "";
        case '"':
            return "“";
        default:
            return nullptr;
    }
}

const char* lightGuard(char c) {
    switch (c) {
        case '(':
        case ')':
        case '+':
        case '-':
        case '/':
            // Returning nullptr here, before the full table is consulted, is what keeps these five
            // characters.
            return nullptr;
        default:
            return fullGuard(c);
    }
}

template <typename Guard>
std::string guard(std::string_view text, Guard g) {
    std::string out;
    // The input length is only a starting size: replacements make the text longer and dropped
    // characters make it shorter.
    out.reserve(text.size());
    for (char c : text) {
        const char* r = g(c);
        // An empty replacement is not null, so it appends nothing and the character disappears.
        if (r)
            out += r;
        else
            out += c;
    }
    return out;
}

}  // namespace

std::string safeText(std::string_view text) { return guard(text, fullGuard); }

std::string safeTextLight(std::string_view text) { return guard(text, lightGuard); }

bool isRefusedInputCharacter(char c) {
    static constexpr std::string_view refused = "!%&',=?@[\\]^\"";
    return c != '\0' && refused.find(c) != std::string_view::npos;
}

std::string trimBlanks(std::string_view text) {
    // Only spaces are trimmed; tabs and newlines stay. Empty or all-blank input gives "". For
    // example, "  ab c " gives b=2 and a last non-blank of 5, so substr(2, 4) is "ab c".
    size_t b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return std::string(text.substr(b, text.find_last_not_of(' ') - b + 1));
}

std::string upperAscii(std::string text) {
    // Every byte outside a–z is left alone, including each byte of a multibyte character.
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace pos
