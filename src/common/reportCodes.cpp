/*
 * Turns barcode and QR values and PNG files into ReportDots, and builds the byte data of the
 * printer's own CODE128 command. code128Runs splits a value into code set B and C runs, and
 * code128PrinterData and code128PrinterModules walk the same runs, so the width counted for
 * fitting matches the bytes sent. code128Modules and qrModules take their modules from zint and
 * libqrencode. readPicture checks the file, its pixel count and its printed length, lays grey and
 * alpha on white, and hands the grey levels to ditheredDots to shrink and dither.
 */
#include "common/reportCodes.h"

#include <png.h>
#include <qrencode.h>
#include <zint.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace pos {
namespace {

// Pictures past these are refused rather than read: a photograph saved by
// mistake would take the memory of the till and metres of paper.
constexpr long long kMaxPicturePixels = 25'000'000;
// At 8 dots a millimetre, 1600 dots is the 200 mm of the message below; it limits the printed
// height after shrinking, not the file.
constexpr int kMaxPictureDots = 1600;  // 200 mm of paper

}  // namespace

bool code128Printable(std::string_view value) {
    // Any byte outside 0x20…0x7e, each byte of a UTF-8 sequence included, makes the whole value
    // unprintable.
    if (value.empty()) return false;
    return std::all_of(value.begin(), value.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0x20 && b <= 0x7e;
    });
}

namespace {

// A part of a barcode's value in one code set: B for characters, C for
// digits in pairs.
struct Code128Run {
    bool digits = false;
    std::string_view text;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Runs of four digits or more go in pairs in code set C, taking half the
// width (an odd run leaves its first digit to code set B); the rest in B.
std::vector<Code128Run> code128Runs(std::string_view value) {
    // "AB123456" gives B "AB" and C "123456"; "A12345" has an odd run of five, so pairsFrom moves
    // one on and it gives B "A1" and C "2345"; "12A3" has no run of four and stays one B run; an
    // empty value gives no runs.
    std::vector<Code128Run> runs;
    std::size_t i = 0, plainFrom = 0;
    while (i < value.size()) {
        if (!isDigit(value[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < value.size() && isDigit(value[end])) ++end;
        if (end - i >= 4) {
            const std::size_t pairsFrom = i + (end - i) % 2;
            // Skipped when the digits start the value, so no empty B run is pushed.
            if (pairsFrom > plainFrom)
                runs.push_back({false, value.substr(plainFrom, pairsFrom - plainFrom)});
            runs.push_back({true, value.substr(pairsFrom, end - pairsFrom)});
            plainFrom = end;
        }
        i = end;
    }
    // What follows the last C run, or the whole value when there was none, closes as one B run.
    if (plainFrom < value.size()) runs.push_back({false, value.substr(plainFrom)});
    return runs;
}

}  // namespace

int code128PrinterModules(std::string_view value) {
    // 11 modules a symbol (the start, a code set change, a character or a
    // pair of digits, the check), 13 for the stop.
    int symbols = 2;
    // Start and check make the first 2 symbols; each run adds its characters (a C run half its
    // digits), and each run after the first one code set change. "AB123456": 2 + 2 + (1 + 3) = 8
    // symbols, 11 × 8 + 13 = 101 modules.
    const std::vector<Code128Run> runs = code128Runs(value);
    for (std::size_t i = 0; i < runs.size(); ++i)
        symbols += (i > 0 ? 1 : 0) +
                   static_cast<int>(runs[i].digits ? runs[i].text.size() / 2 : runs[i].text.size());
    return 11 * symbols + 13;
}

std::string code128PrinterData(std::string_view value) {
    std::string data;
    for (const Code128Run& run : code128Runs(value)) {
        if (run.digits) {
            // Each pair becomes one byte of its value, "12" the byte 12; C runs from code128Runs
            // always hold whole pairs.
            data += "{C";
            for (std::size_t k = 0; k + 1 < run.text.size(); k += 2)
                data += static_cast<char>((run.text[k] - '0') * 10 + (run.text[k + 1] - '0'));
            continue;
        }
        data += "{B";
        for (char c : run.text) {
            data += c;
            if (c == '{') data += '{';
        }
    }
    return data;
}

std::optional<ReportDots> code128Modules(std::string_view value) {
    if (!code128Printable(value)) return std::nullopt;
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol) return std::nullopt;
    symbol->symbology = BARCODE_CODE128;
    const int rc =
        ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(value.data()),
                        static_cast<int>(value.size()));
    // Return codes below ZINT_ERROR are warnings and still give a symbol; only row 0 is read,
    // module x being bit x & 7 of byte x >> 3.
    if (rc >= ZINT_ERROR || symbol->rows < 1 || symbol->width < 1) return std::nullopt;
    ReportDots dots;
    dots.width = symbol->width;
    dots.height = 1;
    for (int x = 0; x < dots.width; ++x)
        dots.dots.push_back((symbol->encoded_data[0][x >> 3] >> (x & 7)) & 1);
    return dots;
}

std::optional<ReportDots> qrModules(std::string_view value) {
    if (value.empty()) return std::nullopt;
    QRcode* code =
        QRcode_encodeData(static_cast<int>(value.size()),
                          reinterpret_cast<const unsigned char*>(value.data()), 0, QR_ECLEVEL_M);
    if (!code) return std::nullopt;
    ReportDots dots;
    dots.width = dots.height = code->width;
    dots.dots.resize(static_cast<std::size_t>(code->width) * code->width);
    // Only the low bit of each byte is kept, 1 a dark module; libqrencode uses the other bits for
    // the module's kind.
    for (std::size_t i = 0; i < dots.dots.size(); ++i) dots.dots[i] = code->data[i] & 1;
    QRcode_free(code);
    return dots;
}

ReportDots ditheredDots(const std::vector<unsigned char>& grey, int width, int height,
                        int maxWidthDots) {
    // Shrink by averaging the source pixels each dot covers.
    const int w = std::max(1, std::min(width, maxWidthDots));
    // Height keeps the aspect ratio: 800 × 400 shrunk to 576 gives h = lround(400 × 576 / 800) =
    // 288; w never passes the source width, so nothing is enlarged.
    const int h = std::max(1, static_cast<int>(std::lround(double(height) * w / width)));
    std::vector<double> level(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const int y0 = static_cast<int>(std::int64_t(y) * height / h);
        const int y1 = std::max(y0 + 1, static_cast<int>(std::int64_t(y + 1) * height / h));
        for (int x = 0; x < w; ++x) {
            const int x0 = static_cast<int>(std::int64_t(x) * width / w);
            // Each dot averages the pixels from its own start to the next dot's start, at least
            // one: for 800 to 576, x = 1 covers pixel 1, x = 2 pixels 2 and 3.
            const int x1 = std::max(x0 + 1, static_cast<int>(std::int64_t(x + 1) * width / w));
            double sum = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    sum += grey[static_cast<std::size_t>(sy) * width + sx];
            level[static_cast<std::size_t>(y) * w + x] = sum / ((y1 - y0) * (x1 - x0));
        }
    }
    // Floyd–Steinberg: black and white stay as they are, greys become a pattern.
    ReportDots dots;
    dots.width = w;
    dots.height = h;
    dots.dots.assign(level.size(), 0);
    auto spread = [&](int x, int y, double error) {
        if (x >= 0 && x < w && y < h) level[static_cast<std::size_t>(y) * w + x] += error;
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double old = level[static_cast<std::size_t>(y) * w + x];
            // A grey of 100 prints black and passes its error of 100 on: 43.75 right, 18.75 below
            // left, 31.25 below, 6.25 below right; error past an edge is dropped.
            const bool black = old < 128;
            dots.dots[static_cast<std::size_t>(y) * w + x] = black ? 1 : 0;
            const double error = old - (black ? 0 : 255);
            spread(x + 1, y, error * 7 / 16);
            spread(x - 1, y + 1, error * 3 / 16);
            spread(x, y + 1, error * 5 / 16);
            spread(x + 1, y + 1, error * 1 / 16);
        }
    }
    return dots;
}

Picture readPicture(const std::string& path, int maxWidthDots) {
    Picture picture;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        picture.problem = "picture file not found";
        return picture;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        picture.problem = "not a readable PNG picture";
        return picture;
    }
    // Read from the header alone, so a huge file is refused before any pixel buffer is allocated.
    if (static_cast<long long>(image.width) * image.height > kMaxPicturePixels) {
        png_image_free(&image);
        picture.problem = "picture too large";
        return picture;
    }
    // Grey with its alpha, laid on white paper.
    image.format = PNG_FORMAT_GA;
    std::vector<unsigned char> ga(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, ga.data(), 0, nullptr)) {
        png_image_free(&image);
        picture.problem = "not a readable PNG picture";
        return picture;
    }
    const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
    // A 1000 × 3000 picture at 576 dots prints 3000 × 576 / 1000 = 1728 rows, over 1600, and is
    // refused.
    if (double(height) * std::min(width, maxWidthDots) / width > kMaxPictureDots) {
        picture.problem = "picture longer than 200 mm of paper";
        return picture;
    }
    std::vector<unsigned char> grey(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < grey.size(); ++i) {
        const int g = ga[2 * i], a = ga[2 * i + 1];
        // Alpha 0 gives white 255, alpha 255 the grey itself; grey 0 at alpha 128 gives (255 × 127
        // + 127) / 255 = 127.
        grey[i] = static_cast<unsigned char>((g * a + 255 * (255 - a) + 127) / 255);
    }
    picture.dots = ditheredDots(grey, width, height, maxWidthDots);
    return picture;
}

}  // namespace pos
