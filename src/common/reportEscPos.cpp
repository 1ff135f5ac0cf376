#include "common/reportEscPos.h"

#include <algorithm>
#include <stdexcept>

#include "common/reportCodes.h"
#include "common/reportText.h"

namespace pos {

std::string toGb18030(std::string_view utf8) {
    std::u32string text = decodeUtf8(utf8);
    for (char32_t& c : text)
        if (c == 0xa5) c = 0xffe5;
    const std::string in = encodeUtf8(text);
    // A character without a GB18030 form (or a broken byte) prints as "?".
    std::optional<std::string> out = convertCharset(in, "UTF-8", "GB18030", "?");
    if (!out) throw std::runtime_error("iconv: no GB18030");
    return *out;
}

namespace {

std::string byte(int b) { return std::string(1, static_cast<char>(b & 0xff)); }

// ESC a n: where the code or picture stands (0 left, 1 centre, 2 right).
std::string alignment(Align align) {
    return "\x1b\x61" + byte(align == Align::Centre ? 1 : align == Align::Right ? 2 : 0);
}

// GS ( k pL pH cn fn …: a function of the QR code, pL pH the bytes after them.
std::string qrFunction(int fn, const std::string& parameters) {
    const std::size_t n = parameters.size() + 2;
    return "\x1d\x28\x6b" + byte(static_cast<int>(n)) + byte(static_cast<int>(n >> 8)) + "\x31" +
           byte(fn) + parameters;
}

}  // namespace

std::string escPosBarcode(const ReportLine& line) {
    const std::string data = code128PrinterData(line.data);
    return alignment(line.align) +                                   //
           "\x1d\x68" + byte(std::clamp(line.heightDots, 1, 255)) +  // GS h: height
           "\x1d\x77" + byte(std::clamp(line.moduleDots, 2, 6)) +    // GS w: module width
           "\x1d\x48\x02" +                                          // GS H: number below
           "\x1d\x66" + byte(0) +                                    // GS f: in font A
           "\x1d\x6b\x49" + byte(static_cast<int>(data.size())) + data + alignment(Align::Left);
}

std::string escPosQr(const ReportLine& line) {
    return alignment(line.align) +                                       //
           qrFunction(0x41, "\x32" + byte(0)) +                          // model 2
           qrFunction(0x43, byte(std::clamp(line.moduleDots, 1, 16))) +  // module size
           qrFunction(0x45, "\x31") +                                    // level M
           qrFunction(0x50, "\x30" + line.data) +                        // store the data
           qrFunction(0x51, "\x30") + alignment(Align::Left);            // print it
}

std::string escPosRaster(const ReportLine& line) {
    const ReportDots& d = line.dots;
    const int rowBytes = (d.width + 7) / 8;
    std::string out = alignment(line.align);
    // In bands of at most 256 rows: a printer's buffer holds that much.
    for (int top = 0; top < d.height; top += 256) {
        const int rows = std::min(256, d.height - top);
        out += "\x1d\x76\x30" + byte(0) + byte(rowBytes) + byte(rowBytes >> 8) + byte(rows) +
               byte(rows >> 8);
        for (int y = top; y < top + rows; ++y) {
            for (int b = 0; b < rowBytes; ++b) {
                int bits = 0;
                for (int k = 0; k < 8; ++k) {
                    const int x = b * 8 + k;
                    if (x < d.width && d.at(x, y)) bits |= 0x80 >> k;
                }
                out += byte(bits);
            }
        }
    }
    return out + alignment(Align::Left);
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
            case ReportLine::Kind::Barcode:
                out += escPosBarcode(line);
                break;
            case ReportLine::Kind::Qr:
                out += escPosQr(line);
                break;
            case ReportLine::Kind::Image:
                out += escPosRaster(line);
                break;
        }
    }
    if (bold) out += std::string("\x1b\x45\x00", 3);
    if (twice) out += std::string("\x1d\x21\x00", 3);
    return out;
}

}  // namespace pos
