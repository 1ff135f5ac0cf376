#pragma once
// The ESC/POS back-end: the bytes a thermal receipt printer prints a layout
// from, Chinese text in GB18030.
//
//   1B 40          ESC @     initialise (at the start)
//   1C 26          FS &      Chinese character mode
//   1B 45 n        ESC E n   bold on (1) or off (0), where it changes
//   1D 21 n        GS ! n    double width and height (0x11) or normal (0x00)
//   0A             LF        after each line
//   1B 64 n        ESC d n   at a cut mark: feed n lines past the cutter (4 unless told),
//   1D 56 01       GS V 1    then a partial cut (unless the printer does not cut)
//   1B 70 00 3F 3F ESC p     at a drawer mark: pulse drawer pin 2, 126 ms on, 126 ms off
//
// A barcode, QR code or picture stands where its line says (ESC a n, 1B 61 n;
// back to the left after it):
//   1D 68 n  1D 77 n  1D 48 02  1D 66 00    GS h, GS w, GS H, GS f: the bars' height
//                                           and module width in dots, the number
//                                           printed below them in font A
//   1D 6B 49 n "{B" d1…     GS k 73: CODE128 in code set B, n bytes of data
//   1D 28 6B pL pH 31 fn …  GS ( k: the QR code's model 2 (fn 41), module size
//                           (43), error level M (45), the data stored (50 30 d…)
//                           and printed (51 30)
//   1D 76 30 00 xL xH yL yH d…  GS v 0: a picture, x bytes a row (the left dot
//                           in the high bit), y rows, in bands of 256 rows
//
// Bold and size are set back to normal at the end of the document.
#include <string>
#include <string_view>

#include "common/reportLayout.h"

namespace pos {

// UTF-8 to GB18030 (the yen sign ¥ becomes the full-width ￥ first, which
// receipt printers' Chinese fonts have); an unconvertible character becomes "?".
std::string toGb18030(std::string_view utf8);

// What a cut mark does on the shop's printer.
struct EscPosCut {
    int feedLines = 4;  // 0 to 255
    bool cut = true;
};

std::string escPosBytes(const ReportLayout& layout, EscPosCut cut = {});

// The commands of one barcode, QR code or picture line.
std::string escPosBarcode(const ReportLine& line);
std::string escPosQr(const ReportLine& line);
std::string escPosRaster(const ReportLine& line);

}  // namespace pos
