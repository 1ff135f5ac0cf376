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
// A receipt printer prints 8 dots a millimetre, 12 to a character cell: 384
// dots across 58 mm paper, 576 across 80 mm.
inline constexpr int kDotsPerCell = 12;

enum class Align { Left, Right, Centre };

// A black-and-white picture in printer dots, row by row (1 where it is black):
// a barcode's modules (one row), a QR code's matrix (one dot a module), a
// picture at the size it prints.
struct ReportDots {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> dots;
    bool at(int x, int y) const { return dots[static_cast<std::size_t>(y * width + x)] != 0; }
};

struct ReportLine {
    enum class Kind { Text, Cut, Drawer, Barcode, Qr, Image };
    Kind kind = Kind::Text;
    // Text lines: the text already placed in its cells (leading blanks
    // included, trailing blanks dropped). A double-size line is laid out in
    // half the paper's cells, each of them printed twice as wide. A barcode,
    // QR code or picture carries the readable stand-in the plain text prints
    // in its place ("[条码 XS24061510001]").
    std::string text;
    bool bold = false;
    bool doubleSize = false;
    // Barcode, Qr, Image: where it stands across the paper; the value encoded
    // (the picture's file name); the modules or the picture; a module's width
    // (barcode) or side (QR) in printer dots; the barcode's height in dots.
    Align align = Align::Left;
    std::string data{};
    ReportDots dots{};
    int moduleDots = 0;
    int heightDots = 0;
};

struct ReportLayout {
    int width = kCells80mm;  // cells of the paper
    std::vector<ReportLine> lines;
    // What is wrong with the template ("line 7: unknown name [yfj]") and what
    // it asked for and could not be printed (a picture not found, a barcode
    // too long for the paper), for the preview and the template check; the
    // rest of the document prints all the same.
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

// The text cut to `cells` and padded to exactly `cells` by `align`.
std::string fitCells(std::string_view utf8, int cells, Align align);
// The text broken into pieces of at most `cells` (at least one piece).
std::vector<std::string> wrapCells(std::string_view utf8, int cells);

// Plain text at the paper's width, one line per printed line ("\n" after
// each). A double-size line keeps its characters and doubles its leading
// blanks, so it starts where the printer starts it; cut and drawer marks
// print nothing; a code or picture prints its stand-in.
std::string layoutText(const ReportLayout& layout);

}  // namespace pos
