#pragma once
// A rendered document: the lines a receipt printer prints, laid out in
// character cells. Every output (plain text, ESC/POS bytes, the painted page)
// is produced from one layout, so what a test sees is what the printer prints.
#include <string>
#include <string_view>
#include <vector>

namespace pos {

// Paper widths in character cells.
inline constexpr int kCells58mm = 32;
inline constexpr int kCells80mm = 48;

struct ReportLine {
    enum class Kind { Text, Cut, Drawer };
    Kind kind = Kind::Text;
    // Text lines: the text already placed in its cells (leading blanks
    // included, trailing blanks dropped). A double-size line is laid out in
    // half the paper's cells, each of them printed twice as wide.
    std::string text;
    bool bold = false;
    bool doubleSize = false;
};

struct ReportLayout {
    int width = kCells80mm;  // cells of the paper
    std::vector<ReportLine> lines;
    // What is wrong with the template ("line 7: unknown name [yfj]"), for the
    // preview and the template check; the lines print all the same.
    std::vector<std::string> warnings;
    bool empty() const { return lines.empty(); }
};

// Cells a code point takes: 2 for East Asian wide and full-width characters
// (CJK ideographs, kana, hangul, CJK punctuation, full-width forms), 0 for
// combining marks and controls, else 1.
int cellWidth(char32_t c);
// Cells of a UTF-8 text.
int textCells(std::string_view utf8);

// Decodes UTF-8 (an invalid byte reads as U+FFFD) and encodes back.
std::u32string decodeUtf8(std::string_view utf8);
std::string encodeUtf8(std::u32string_view text);

enum class Align { Left, Right, Centre };

// The text cut to `cells` and padded to exactly `cells` by `align`.
std::string fitCells(std::string_view utf8, int cells, Align align);
// The text broken into pieces of at most `cells` (at least one piece).
std::vector<std::string> wrapCells(std::string_view utf8, int cells);

// Plain text at the paper's width, one line per printed line ("\n" after
// each). A double-size line keeps its characters and doubles its leading
// blanks, so it starts where the printer starts it; cut and drawer marks
// print nothing.
std::string layoutText(const ReportLayout& layout);

}  // namespace pos
