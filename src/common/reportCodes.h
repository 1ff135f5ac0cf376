#pragma once
// The printed codes and pictures of a document: a CODE128 barcode (zint), a
// QR code (libqrencode) and a picture file (PNG through libpng), each turned
// into the black dots a back-end prints. The receipt printer draws barcodes
// and QR codes itself from the value (see reportEscPos.h); the modules here
// are for the painted page and for fitting the code to the paper. The
// printer's barcode data is split into code sets here, since zint does not
// tell which sets it chose. Pictures are read here, in the logic without Qt,
// because the ESC/POS back-end needs their dots too: both back-ends print the
// same dots.
#include <optional>
#include <string>
#include <string_view>

#include "common/reportLayout.h"

namespace pos {

// Whether a value can be a CODE128 barcode as the receipt printer prints it
// (code set B): printable ASCII only, at least one character.
bool code128Printable(std::string_view value);

// The data of the printer's barcode command: the value in code set B ("{B",
// a "{" doubled as the command wants it), its runs of four digits or more in
// code set C ("{C" and a byte 0…99 a pair of digits).
std::string code128PrinterData(std::string_view value);

// Modules the printer's symbol of that data takes (start, symbols, check,
// stop), without the quiet zones.
int code128PrinterModules(std::string_view value);

// The bars of `value` as CODE128 (one row of modules, 1 a bar), or nothing
// when zint cannot encode it.
std::optional<ReportDots> code128Modules(std::string_view value);

// The QR code of `value` (bytes as they are; level M), one dot a module, or
// nothing when it is too long for a QR code.
std::optional<ReportDots> qrModules(std::string_view value);

// A picture file read for printing: grey on white (transparent parts are
// white), shrunk to at most `maxWidthDots` across (never enlarged) and
// dithered to one bit a dot. Only PNG files are read.
struct Picture {
    std::optional<ReportDots> dots;
    std::string problem;  // why there is no picture ("picture file not found" …)
};
Picture readPicture(const std::string& path, int maxWidthDots);

// Grey levels (0 black … 255 white, width × height) shrunk to at most
// `maxWidthDots` across and dithered to black dots (Floyd–Steinberg).
ReportDots ditheredDots(const std::vector<unsigned char>& grey, int width, int height,
                        int maxWidthDots);

}  // namespace pos
