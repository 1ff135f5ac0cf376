/*
 * Measures and places UTF-8 text in the printer's character cells: decodeUtf8 turns bytes into
 * code points, cellWidth gives each its cells, and textCells, fitCells and wrapCells build on
 * those two, with encodeUtf8 turning the kept code points back into UTF-8. layoutText writes a
 * whole layout as plain text.
 */
#include "common/reportLayout.h"

namespace pos {

int cellWidth(char32_t c) {
    // C0 and C1 controls take no cell, like the combining accents and the zero-width and direction
    // marks below.
    if (c < 0x20 || (c >= 0x7f && c < 0xa0)) return 0;
    if ((c >= 0x0300 && c <= 0x036f) || (c >= 0x200b && c <= 0x200f)) return 0;
    if ((c >= 0x1100 && c <= 0x115f) ||  // hangul jamo
        (c >= 0x2e80 && c <= 0x303e) ||  // CJK radicals, punctuation
        (c >= 0x3041 && c <= 0x33ff) ||  // kana, CJK compatibility
        (c >= 0x3400 && c <= 0x4dbf) ||  // extension A
        (c >= 0x4e00 && c <= 0x9fff) ||  // unified ideographs
        (c >= 0xa000 && c <= 0xa4cf) ||  // yi
        (c >= 0xac00 && c <= 0xd7a3) ||  // hangul syllables
        (c >= 0xf900 && c <= 0xfaff) ||  // compatibility ideographs
        (c >= 0xfe10 && c <= 0xfe19) ||  // vertical forms
        (c >= 0xfe30 && c <= 0xfe6f) ||  // CJK compatibility forms, small forms
        (c >= 0xff00 && c <= 0xff60) ||  // full-width forms
        (c >= 0xffe0 && c <= 0xffe6) ||  // full-width signs (￥)
        (c >= 0x20000 && c <= 0x3fffd))
        return 2;
    return 1;
}

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        char32_t c = b;
        if (b >= 0x80) {
            if ((b & 0xe0) == 0xc0) {
                extra = 1;
                c = b & 0x1f;
            } else if ((b & 0xf0) == 0xe0) {
                extra = 2;
                c = b & 0x0f;
            } else if ((b & 0xf8) == 0xf0) {
                extra = 3;
                c = b & 0x07;
            } else {
                extra = 99;
            }
        }
        // Every continuation byte must be present and start with bits 10; "é" is C3 A9, giving
        // (0x03 << 6) | 0x29 = 0xE9.
        bool ok = i + extra < s.size();
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            const unsigned char t = static_cast<unsigned char>(s[i + k]);
            ok = (t & 0xc0) == 0x80;
            c = (c << 6) | (t & 0x3f);
        }
        // A bad sequence gives one U+FFFD and moves on one byte only, so the next byte is read
        // afresh as a possible lead.
        if (!ok) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xc0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xe0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else {
            // Four bytes from U+10000 on: U+20000 gives F0 A0 80 80.
            out += static_cast<char>(0xf0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return out;
}

int textCells(std::string_view utf8) {
    int n = 0;
    for (char32_t c : decodeUtf8(utf8)) n += cellWidth(c);
    return n;
}

std::string fitCells(std::string_view utf8, int cells, Align align) {
    if (cells <= 0) return {};
    std::u32string kept;
    int used = 0;
    for (char32_t c : decodeUtf8(utf8)) {
        const int w = cellWidth(c);
        // Cutting stops at the first character that does not fit: a wide character with one cell
        // left is dropped and that cell is padded.
        if (used + w > cells) break;
        kept.push_back(c);
        used += w;
    }
    const int room = cells - used;
    // Centre puts the odd blank on the right: "AB" in 5 cells is one blank, "AB", two blanks.
    const int left = align == Align::Right ? room : align == Align::Centre ? room / 2 : 0;
    return std::string(static_cast<std::size_t>(left), ' ') + encodeUtf8(kept) +
           std::string(static_cast<std::size_t>(room - left), ' ');
}

std::vector<std::string> wrapCells(std::string_view utf8, int cells) {
    std::vector<std::string> pieces;
    std::u32string piece;
    int used = 0;
    for (char32_t c : decodeUtf8(utf8)) {
        const int w = cellWidth(c);
        // A piece closes only when it holds something, so a character wider than `cells` still
        // gets a piece of its own; zero-width characters stay with the piece before them.
        if (used + w > cells && !piece.empty()) {
            pieces.push_back(encodeUtf8(piece));
            piece.clear();
            used = 0;
        }
        piece.push_back(c);
        used += w;
    }
    // Empty text still gives one empty piece.
    if (!piece.empty() || pieces.empty()) pieces.push_back(encodeUtf8(piece));
    return pieces;
}

std::string layoutText(const ReportLayout& layout) {
    std::string out;
    for (const ReportLine& line : layout.lines) {
        if (line.kind == ReportLine::Kind::Cut || line.kind == ReportLine::Kind::Drawer) continue;
        // The printer prints each cell of this line twice as wide, so its leading blanks are
        // doubled for the text to start at the same place.
        if (line.doubleSize) {
            const std::size_t lead = line.text.find_first_not_of(' ');
            const std::size_t n = lead == std::string::npos ? 0 : lead;
            out += std::string(2 * n, ' ') + line.text.substr(n);
        } else {
            out += line.text;
        }
        out += '\n';
    }
    return out;
}

}  // namespace pos
