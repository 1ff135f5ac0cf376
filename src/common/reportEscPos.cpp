#include "common/reportEscPos.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "common/reportText.h"

namespace pos {

std::string toGb18030(std::string_view utf8) {
    std::u32string text = decodeUtf8(utf8);
    for (char32_t& c : text)
        if (c == 0xa5) c = 0xffe5;
    const std::string in = encodeUtf8(text);
    iconv_t cd = iconv_open("GB18030", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv: no GB18030");
    std::string out;
    char buf[256];
    char* src = const_cast<char*>(in.data());
    std::size_t left = in.size();
    while (left > 0) {
        char* dst = buf;
        std::size_t room = sizeof buf;
        const std::size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buf, static_cast<std::size_t>(dst - buf));
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // Skip the character that has no GB18030 form (or a broken byte).
            out += '?';
            std::size_t skip = 1;
            while (skip < left && (static_cast<unsigned char>(src[skip]) & 0xc0) == 0x80) ++skip;
            src += skip;
            left -= skip;
        }
    }
    iconv_close(cd);
    return out;
}

std::string escPosBytes(const ReportLayout& layout, EscPosCut cut) {
    std::string out = "\x1b\x40\x1c\x26";
    bool bold = false, twice = false;
    for (const ReportLine& line : layout.lines) {
        switch (line.kind) {
            case ReportLine::Kind::Text:
                if (line.bold != bold) {
                    out += std::string("\x1b\x45", 2) + (line.bold ? '\x01' : '\x00');
                    bold = line.bold;
                }
                if (line.doubleSize != twice) {
                    out += std::string("\x1d\x21", 2) + (line.doubleSize ? '\x11' : '\x00');
                    twice = line.doubleSize;
                }
                // A control byte is never data: it would be a printer command.
                out += toGb18030(printableText(line.text, false));
                out += '\n';
                break;
            case ReportLine::Kind::Cut:
                out += std::string("\x1b\x64", 2);
                out += static_cast<char>(std::clamp(cut.feedLines, 0, 255));
                if (cut.cut) out += std::string("\x1d\x56\x01", 3);
                break;
            case ReportLine::Kind::Drawer:
                out += std::string("\x1b\x70\x00\x3f\x3f", 5);
                break;
        }
    }
    if (bold) out += std::string("\x1b\x45\x00", 3);
    if (twice) out += std::string("\x1d\x21\x00", 3);
    return out;
}

}  // namespace pos
