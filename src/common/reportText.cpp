/*
 * Checks and converts the text that reaches a receipt. Template bytes are kept when they are valid
 * UTF-8 and otherwise decoded as GB18030 through iconv, with bad sequences replaced. Values are
 * then stripped of control characters before printing.
 */
#include "common/reportText.h"

#include <iconv.h>

#include <cerrno>
#include <optional>

#include "common/reportLayout.h"

namespace pos {

// Each lead byte gives the count of continuation bytes and the smallest code point that length may
// hold. The payload bits are gathered, then the result is checked: for example, C0 80 decodes to
// 0, below 0x80, so this overlong form is rejected.
bool isValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        char32_t c = b, least = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xe0) == 0xc0) {
            extra = 1, c = b & 0x1f, least = 0x80;
        } else if ((b & 0xf0) == 0xe0) {
            extra = 2, c = b & 0x0f, least = 0x800;
        } else if ((b & 0xf8) == 0xf0) {
            extra = 3, c = b & 0x07, least = 0x10000;
        } else {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            // A sequence cut off by the end of the input is invalid.
            if (i + k >= s.size()) return false;
            const unsigned char t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xc0) != 0x80) return false;
            c = (c << 6) | (t & 0x3f);
        }
        if (c < least || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return false;
        i += extra + 1;
    }
    return true;
}

std::optional<std::string> convertCharset(std::string_view bytes, const std::string& from,
                                          const std::string& to, std::string_view replacement) {
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    const bool fromUtf8 = from == "UTF-8";
    std::string out;
    char buf[1024];
    // iconv takes a non-const input pointer, so the bytes are copied first.
    std::string in(bytes);
    char* src = in.data();
    std::size_t left = in.size();
    while (left > 0) {
        char* dst = buf;
        std::size_t room = sizeof buf;
        // The output goes through a 1024-byte buffer; each pass appends what was written.
        const std::size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buf, static_cast<std::size_t>(dst - buf));
        // E2BIG only means the buffer filled up, so the loop runs again. Any other error emits the
        // replacement and skips the offending bytes so the loop keeps making progress.
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            out += replacement;
            std::size_t skip = 1;
            if (fromUtf8)
                while (skip < left && (static_cast<unsigned char>(src[skip]) & 0xc0) == 0x80)
                    ++skip;
            src += skip;
            left -= skip;
        }
    }
    iconv_close(cd);
    return out;
}

std::string templateTextAsUtf8(const std::string& bytes) {
    if (isValidUtf8(bytes)) return bytes;
    // A byte that is not GB18030 either becomes U+FFFD.
    return convertCharset(bytes, "GB18030", "UTF-8", "\xEF\xBF\xBD").value_or(bytes);
}

std::string printableText(std::string_view utf8, bool keepBreaks) {
    std::u32string text = decodeUtf8(utf8);
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\r' || c == U'\n') {
            // A CR LF pair yields a single break rather than two.
            if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
            out.push_back(keepBreaks ? U'\n' : U' ');
        } else if (c < 0x20 || (c >= 0x7f && c < 0xa0)) {
            out.push_back(U' ');
        } else {
            out.push_back(c);
        }
    }
    return encodeUtf8(out);
}

}  // namespace pos
