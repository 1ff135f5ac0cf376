#pragma once
// Text on its way to a receipt: the template file read whatever the shop's
// editor saved it as, and values made safe to print (a control byte in a
// remark must never reach the printer as a command).
#include <optional>
#include <string>
#include <string_view>

namespace pos {

// `bytes` converted from the character set `from` to `to` (iconv's names). A
// sequence that cannot be converted becomes `replacement` and the conversion
// goes on after it: after its byte, or after the whole character when `from`
// is UTF-8. Nothing when the system cannot convert between the two sets.
std::optional<std::string> convertCharset(std::string_view bytes, const std::string& from,
                                          const std::string& to, std::string_view replacement);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(std::string_view bytes);

// A template file's text as UTF-8: UTF-8 as it is, anything else read as
// GB18030 (the default of a Chinese Windows editor, a superset of GBK).
std::string templateTextAsUtf8(const std::string& bytes);

// The text with every control character replaced: CR LF, a lone CR and a lone
// LF become "\n" (or a blank when `keepBreaks` is false); every other control
// (NUL, ESC, GS, tab, DEL, the C1 range) becomes a blank.
std::string printableText(std::string_view utf8, bool keepBreaks);

}  // namespace pos
