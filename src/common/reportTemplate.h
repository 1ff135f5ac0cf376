#pragma once
// Report templates: the layout of a printed document as a small line-based
// text file (report/<name>.rpt beside the program), counted in character
// cells: 32 cells on 58 mm paper, 48 on 80 mm; a Chinese character takes two.
//
// One line of the file is one printed line:
//
//   text [var] text       a line of text; [name] is the value of a variable
//                         (inside a band, first the field of the current row);
//                         [name:0.00] shows a number with two decimals;
//                         [frxDBDataset1.gl_djh] is a field of the data set's
//                         first row (of the current row inside its band);
//                         [sum(frxDBDataset1,pos_zje):0.00], [count(frxDBDataset1)]
//                         and [row] (the row number in a band) are computed;
//                         [[ prints "[". A line too long for the paper wraps.
//   (an empty line)       an empty printed line
//   # comment             not printed
//
// Lines that begin with "@" are commands, or modifiers in front of a line:
//
//   @center @right @left  alignment of the line (left unless said)
//   @bold @double         bold; double width and height (half as many cells)
//   @if:name              print the line only when name is neither empty nor 0;
//                         alone on a line, the lines up to @endif (blocks nest)
//   @endif                the end of an @if block
//   @text                 the rest is text even when it begins with "@" or "#"
//   @rule [c]             a line of c ("-" unless given) across the paper
//   @blank [n]            n empty lines (one unless given)
//   @cut                  feed the paper and cut it
//   @drawer               open the cash drawer
//   @barcode [name]       a CODE128 barcode of the value (alignment as a line's)
//   @qr [name]            a QR code of the value
//   @image logo.png       a picture from the template's folder (PNG), at most
//                         the paper's width
//   @columns 16< 8> *>    the columns of the @row lines that follow: width in
//                         cells or * (share of the rest), then < left, > right,
//                         ^ centred, and ~ to wrap instead of cutting; one
//                         blank cell separates two columns
//   @row a | b | c        one line in the columns (cells separated by "|");
//                         a cell that prints a number is never cut (it takes
//                         room from its neighbours or a line of its own)
//   @band frxDBDataset1   the lines up to @end repeat for each row of the data set
//   @end
//
// Example:
//
//   @center @bold @double [bt1]
//   单号：[gl_djh]
//   @columns *< 7> 5> 8>
//   @row 商品名称 | 单价 | 数量 | 金额
//   @band frxDBDataset1
//   @row [g_name] | [pos_dj:0.00] | [pos_sl] | [pos_zje:0.00]
//   @end
//   @rule
//   @right 应付：[yfje:0.00]
//   @cut
#include <memory>
#include <string>
#include <vector>

#include "common/reportLayout.h"

namespace pos {

struct ReportColumn {
    int width = 0;  // cells; 0 for a share of the rest (*)
    Align align = Align::Left;
    bool wrap = false;
};

struct ReportItem {
    enum class Kind { Text, Row, Rule, Blank, Cut, Drawer, Band, Block, Barcode, Qr, Image };
    Kind kind = Kind::Text;
    // Text: the line; Rule: the character; Band: the data set; Barcode, Qr:
    // the value (with its [names]); Image: the picture's file name
    std::string text;
    std::vector<std::string> cells;     // Row
    std::vector<ReportColumn> columns;  // Row: the columns in force
    Align align = Align::Left;
    bool bold = false;
    bool doubleSize = false;
    std::string condition;         // @if:name
    int count = 1;                 // Blank
    std::vector<ReportItem> body;  // Band, Block (@if:name … @endif)
    int line = 0;                  // in the file, for warnings
    int columnsLine = 0;           // Row: the line of its @columns (0: none)
};

struct ReportTemplate {
    std::vector<ReportItem> items;
    // What is wrong with the file ("line 7: unknown command @centre"); the
    // template still prints as well as it can.
    std::vector<std::string> warnings;
    bool empty() const { return items.empty(); }
};

// Reads a template. Unknown commands print as text, so a typing error shows on
// the preview instead of silently vanishing, and are warned about; a stray
// @end or @endif is ignored, a band without @end runs to the end of the file
// and an @if block without @endif too (with a warning). @columns holds for the
// @row lines after it in the file, whatever @if blocks are around it; an @if
// in front of @columns is warned about, as it changes nothing.
ReportTemplate parseReportTemplate(const std::string& text);

}  // namespace pos
