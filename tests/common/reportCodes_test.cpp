#include "common/reportCodes.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "common/reportEscPos.h"
#include "common/reportRenderer.h"

namespace pos::test {
namespace {

namespace fs = std::filesystem;

// A folder of its own with a template and the pictures a test writes into it.
class PictureFolder {
  public:
    PictureFolder()
        : dir_(fs::temp_directory_path() / ("report-codes-" + std::to_string(::getpid()))) {
        fs::create_directories(dir_);
    }
    ~PictureFolder() { fs::remove_all(dir_); }

    // A grey picture with alpha: pixel(x, y) gives {grey, alpha}.
    template <typename Pixel>
    void writePng(const std::string& name, int width, int height, Pixel pixel) const {
        std::vector<unsigned char> ga;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const auto [grey, alpha] = pixel(x, y);
                ga.push_back(static_cast<unsigned char>(grey));
                ga.push_back(static_cast<unsigned char>(alpha));
            }
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(width);
        image.height = static_cast<png_uint_32>(height);
        image.format = PNG_FORMAT_GA;
        ASSERT_TRUE(
            png_image_write_to_file(&image, (dir_ / name).c_str(), 0, ga.data(), 0, nullptr));
    }

    void writeText(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }

    ReportLayout render(const std::string& templateText, int width,
                        const std::map<std::string, std::string>& variables = {}) const {
        writeText("t.rpt", templateText);
        ReportRenderer r;
        r.load((dir_ / "t.rpt").string());
        for (const auto& [name, value] : variables) r.setVariable(name, value);
        return r.render(width);
    }

  private:
    fs::path dir_;
};

std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s += static_cast<char>(c);
    return s;
}

int blackDots(const ReportDots& d) {
    int n = 0;
    for (unsigned char dot : d.dots) n += dot;
    return n;
}

// What a barcode line becomes: printed as bars, or as its text with a warning
// when the printer cannot print it; an empty value prints nothing at all.
TEST(ReportCodesTest, BarcodesPrintWhatTheyCanAndSayWhatTheyCannot) {
    const struct {
        const char* value;
        int width;
        ReportLine::Kind kind;
        int moduleDots;
        const char* text;
        bool warned;
    } cases[] = {
        {"XS26121310001", 48, ReportLine::Kind::Barcode, 3, "[条码 XS26121310001]", false},
        {"XS26121310001", 32, ReportLine::Kind::Barcode, 2, "[条码 XS26121310001]", false},
        // 20 letters: 255 modules, too wide at 3 dots on 80 mm, fits at 2.
        {"ABCDEFGHIJKLMNOPQRST", 48, ReportLine::Kind::Barcode, 2, "[条码 ABCDEFGHIJKLMNOPQRST]",
         false},
        // Past the paper even at 2 dots a module: the value prints as text.
        {"ABCDEFGHIJKLMNOPQRST", 32, ReportLine::Kind::Text, 0, "ABCDEFGHIJKLMNOPQRST", true},
        // Chinese has no CODE128 form.
        {"会员8800001", 48, ReportLine::Kind::Text, 0, "会员8800001", true},
    };
    for (const auto& c : cases) {
        ReportRenderer r;
        r.loadText("@barcode [v]\n");
        r.setVariable("v", c.value);
        const ReportLayout layout = r.render(c.width);
        ASSERT_EQ(1u, layout.lines.size()) << c.value;
        const ReportLine& line = layout.lines[0];
        EXPECT_EQ(c.kind, line.kind) << c.value;
        EXPECT_EQ(c.text, line.text) << c.value;
        EXPECT_EQ(c.warned, !layout.warnings.empty()) << c.value;
        if (c.kind == ReportLine::Kind::Barcode) {
            EXPECT_EQ(c.moduleDots, line.moduleDots) << c.value;
            EXPECT_LE(code128PrinterModules(c.value) * line.moduleDots, c.width * kDotsPerCell);
        }
    }
    ReportRenderer r;
    r.loadText("@barcode [hybh]\n@qr [hybh]\n@barcode\n");
    const ReportLayout layout = r.render(48);
    EXPECT_TRUE(layout.lines.empty());
    EXPECT_EQ((std::vector<std::string>{"line 3: @barcode has nothing to print"}), layout.warnings);
}

// The printer's commands, byte by byte as the command layout has them.
TEST(ReportCodesTest, EscPosCommandsFollowTheirLayout) {
    ReportRenderer r;
    r.loadText("@center @barcode [n]\n@right @qr [q]\n@barcode a{b\n");
    r.setVariable("n", "XS26121310001");
    r.setVariable("q", "RETURN:XS26121310001");
    const ReportLayout layout = r.render(48);
    ASSERT_EQ(3u, layout.lines.size());

    // GS h 80, GS w 3, GS H 2, GS f 0, GS k 73 n d1…dn, centred then left again.
    // The digits after the first go in pairs in code set C.
    EXPECT_EQ(bytes({0x1b, 0x61, 1, 0x1d, 0x68, 80, 0x1d, 0x77, 3, 0x1d, 0x48, 2, 0x1d, 0x66, 0,
                     0x1d, 0x6b, 73, 12}) +
                  "{BXS2{C" + bytes({61, 21, 31, 0, 1}) + bytes({0x1b, 0x61, 0}),
              escPosBarcode(layout.lines[0]));
    EXPECT_EQ(bytes({0x1d, 0x6b, 73, 6}) + "{Ba{{b" + bytes({0x1b, 0x61, 0}),
              escPosBarcode(layout.lines[2]).substr(15));

    // GS ( k pL pH 31 fn …: pL pH count the bytes after themselves.
    const std::string qr = escPosQr(layout.lines[1]);
    ASSERT_EQ(bytes({0x1b, 0x61, 2}), qr.substr(0, 3));
    std::vector<std::pair<int, std::string>> functions;
    std::size_t at = 3;
    while (qr.compare(at, 3, "\x1d\x28\x6b") == 0) {
        const std::size_t n =
            static_cast<unsigned char>(qr[at + 3]) + 256 * static_cast<unsigned char>(qr[at + 4]);
        ASSERT_EQ(0x31, qr[at + 5]);
        functions.emplace_back(qr[at + 6], qr.substr(at + 7, n - 2));
        at += 5 + n;
    }
    EXPECT_EQ(bytes({0x1b, 0x61, 0}), qr.substr(at));
    const std::vector<std::pair<int, std::string>> expected{
        {0x41, bytes({0x32, 0})},  // model 2
        {0x43, bytes({layout.lines[1].moduleDots})},
        {0x45, "\x31"},                      // level M
        {0x50, "\x30RETURN:XS26121310001"},  // store
        {0x51, "\x30"}};                     // print
    EXPECT_EQ(expected, functions);
    EXPECT_GE(layout.lines[1].moduleDots, 2);
    EXPECT_LE(layout.lines[1].dots.width * layout.lines[1].moduleDots, 48 * kDotsPerCell / 2);
}

// Runs of four digits or more go to the printer in pairs (code set C), the
// rest as characters (code set B); the modules count what the printer prints.
TEST(ReportCodesTest, DigitsGoInPairsAndTheWidthCountsThem) {
    const struct {
        const char* value;
        std::string data;
        int modules;
    } cases[] = {
        {"12345678", "{C" + bytes({12, 34, 56, 78}), 11 * 6 + 13},
        {"12345", "{B1{C" + bytes({23, 45}), 11 * 6 + 13},
        {"A123", "{BA123", 11 * 6 + 13},
        {"AB1234CD", "{BAB{C" + bytes({12, 34}) + "{BCD", 11 * 10 + 13},
        {"{x}", "{B{{x}", 11 * 5 + 13},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.data, code128PrinterData(c.value)) << c.value;
        EXPECT_EQ(c.modules, code128PrinterModules(c.value)) << c.value;
    }
}

// GS v 0: a row of x bytes, the left dot in the high bit, rows in bands of 256.
TEST(ReportCodesTest, PicturesGoToThePrinterAsRasterBands) {
    ReportLine line;
    line.kind = ReportLine::Kind::Image;
    line.dots.width = 10;
    line.dots.height = 300;
    line.dots.dots.assign(10 * 300, 0);
    line.dots.dots[0] = 1;             // (0, 0)
    line.dots.dots[9] = 1;             // (9, 0)
    line.dots.dots[299 * 10 + 1] = 1;  // (1, 299)
    const std::string raster = escPosRaster(line);
    const std::string first = bytes({0x1d, 0x76, 0x30, 0, 2, 0, 0, 1});  // 2 bytes × 256 rows
    ASSERT_EQ(first, raster.substr(3, 8));
    EXPECT_EQ(bytes({0x80, 0x40}), raster.substr(11, 2));
    const std::size_t second = 11 + 2 * 256;
    ASSERT_EQ(bytes({0x1d, 0x76, 0x30, 0, 2, 0, 44, 0}), raster.substr(second, 8));
    EXPECT_EQ(bytes({0x40, 0}), raster.substr(second + 8 + 2 * 43, 2));
    EXPECT_EQ(second + 8 + 2 * 44 + 3, raster.size());
}

// A picture is read from the template's folder, laid on white, shrunk to the
// paper and never enlarged; what cannot be printed is told, not printed.
TEST(ReportCodesTest, PicturesFitThePaperOrAreReported) {
    PictureFolder folder;
    // 1000 × 20: the left half black, the right half transparent.
    folder.writePng("half.png", 1000, 20, [](int x, int) {
        return std::pair{0, x < 500 ? 255 : 0};
    });
    // 100 × 40 of middle grey.
    folder.writePng("grey.png", 100, 40, [](int, int) { return std::pair{128, 255}; });
    folder.writeText("broken.png", "not a picture");
    // 10 × 1700 dots: 212 mm of paper.
    folder.writePng("tall.png", 10, 1700, [](int, int) { return std::pair{0, 255}; });

    ReportLayout wide = folder.render("@image half.png\n", 48);
    ASSERT_EQ(1u, wide.lines.size());
    const ReportDots& half = wide.lines[0].dots;
    EXPECT_EQ(576, half.width);
    EXPECT_EQ(12, half.height);
    EXPECT_EQ(288 * 12, blackDots(half));
    EXPECT_TRUE(half.at(287, 6));
    EXPECT_FALSE(half.at(288, 6));
    EXPECT_EQ("[图片 half.png 576×12]", wide.lines[0].text);
    EXPECT_EQ(384, folder.render("@image half.png\n", 32).lines[0].dots.width);

    const ReportLayout grey = folder.render("@center @image grey.png\n", 32);
    const ReportDots& g = grey.lines[0].dots;
    EXPECT_EQ(100, g.width);  // smaller than the paper: as it is
    EXPECT_EQ(40, g.height);
    EXPECT_NEAR(0.5, double(blackDots(g)) / (100 * 40), 0.05);  // dithered, not all black
    EXPECT_EQ("     [图片 grey.png 100×40]", grey.lines[0].text);

    const ReportLayout bad = folder.render(
        "@image missing.png\n@image broken.png\n@image tall.png\n"
        "@image ../t.rpt\n@image [logo]\n",
        48, {{"logo", "/etc/passwd"}});
    EXPECT_TRUE(bad.lines.empty());
    EXPECT_EQ((std::vector<std::string>{
                  "line 1: @image missing.png: picture file not found",
                  "line 2: @image broken.png: not a readable PNG picture",
                  "line 3: @image tall.png: picture longer than 200 mm of paper",
                  "line 4: @image ../t.rpt: a picture must be in the template's folder",
                  "line 5: @image [logo]: a picture must be in the template's folder"}),
              bad.warnings);
}

TEST(ReportCodesTest, DitheringKeepsBlackAndWhiteAndShadesGrey) {
    const std::vector<unsigned char> twoTone{0, 255, 255, 0};
    EXPECT_EQ((std::vector<unsigned char>{1, 0, 0, 1}), ditheredDots(twoTone, 2, 2, 8).dots);
    const std::vector<unsigned char> lightGrey(64 * 64, 192);
    EXPECT_NEAR(0.25, double(blackDots(ditheredDots(lightGrey, 64, 64, 64))) / (64 * 64), 0.02);
    // Halved: each dot averages the pixels it covers.
    const std::vector<unsigned char> stripes{0, 0, 255, 255};
    const ReportDots half = ditheredDots(stripes, 4, 1, 2);
    EXPECT_EQ(2, half.width);
    EXPECT_EQ((std::vector<unsigned char>{1, 0}), half.dots);
}

}  // namespace
}  // namespace pos::test
