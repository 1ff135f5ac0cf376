// The rules that keep a printed document honest: a number is never cut, no
// control byte reaches the printer, @if blocks, templates in GB18030, and the
// warnings that tell a shop what is wrong with its template.
#include <gtest/gtest.h>
#include <iconv.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "common/reportCheck.h"
#include "common/reportEscPos.h"
#include "common/reportNames.h"
#include "common/reportRenderer.h"
#include "common/reportText.h"
#include "support/reportGolden.h"

namespace pos::test {
namespace {

std::string render(const std::string& templateText, int width,
                   const std::map<std::string, std::string>& variables = {},
                   const ReportTable& lines = {}) {
    ReportRenderer r;
    r.loadText(templateText);
    for (const auto& [name, value] : variables) r.setVariable(name, value);
    if (!lines.columns.empty()) r.bindDataSet(kDataSet1, lines);
    return r.renderText(width);
}

std::vector<std::string> warningsOf(const std::string& templateText, int width = kCells58mm) {
    return checkReportTemplate(parseReportTemplate(templateText), width);
}

// Only text is cut; a number takes the cells it needs from the blank room of
// its neighbours, or prints whole on a line of its own.
TEST(ReportNumbersTest, ANumberIsNeverCut) {
    const struct {
        const char* what;
        const char* columns;
        const char* row;
        int width;
        const char* expected;
    } cases[] = {
        {"fits: as before", "*< 8> 5> 9>", " | 12.50 | 2 | 25.00", 32,
         "           12.50     2     25.00\n"},
        {"a price and an amount one cell too wide borrow from the blank room on their left",
         "*< 8> 5> 9>", " | 123456.78 | 10 | 1234567.89", 32, "       123456.78   10 1234567.89\n"},
        {"the room on the right when the left has none", "4< 6> *<", "名称 | 12345678 | x", 20,
         "名称 12345678 x\n"},
        {"no room anywhere: the number prints whole below, ending where its column ends", "6< 6>",
         "药品名称 | 1234567.89", 13, "药品名\n   1234567.89\n"},
        {"a label with a formatted amount is kept whole too", "*< *>", "应付： | 合计 [yfje:0.00]",
         24, "应付：   合计 1234567.89\n"},
        {"not even then: a text cell is cut, the number prints below", "*< *>",
         "应付金额： | 合计 [yfje:0.00]", 20, "应付金额\n     合计 1234567.89\n"},
        {"text is still cut", "4< *>", "阿莫西林胶囊 | 1", 10, "阿莫     1\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected,
                  render(std::string("@columns ") + c.columns + "\n@row " + c.row + "\n", c.width,
                         {{"yfje", "1234567.89"}}))
            << c.what;
    }
}

// A text line too long for the paper wraps before a figure, not inside it.
TEST(ReportNumbersTest, ALongLineWrapsBeforeAFigure) {
    EXPECT_EQ("累计积分：\n1234567.5 分\n", render("累计积分：[x]分\n", 12, {{"x", "1234567.5 "}}));
    EXPECT_EQ("单号XS\n24061510001\n", render("单号[n]\n", 13, {{"n", "XS24061510001"}}));
    EXPECT_EQ("单号\n12345678\n901\n", render("单号[n]\n", 8, {{"n", "12345678901"}}))
        << "a figure longer than the line breaks where it must";
}

// The 58 mm receipt with amounts of a large sale: every figure prints whole.
TEST(ReportNumbersTest, TheNarrowReceiptPrintsLargeAmountsWhole) {
    ReportRenderer r;
    ASSERT_TRUE(r.load(kTemplateDir + "posxp58.rpt"));
    r.setVariable("yfje", "1234567.89");
    r.setVariable("sfje", "1234567.89");
    r.bindDataSet(kDataSet1, ReportTable{{"g_name", "pos_dj", "pos_sl", "pos_zje", "gl_djh"},
                                         {{"验光仪", "123456.78", "10", "1234567.89", "XS01"}}});
    const std::string text = r.renderText(kCells58mm);
    EXPECT_NE(text.find("123456.78"), std::string::npos) << text;
    EXPECT_NE(text.find("合计 1234567.89"), std::string::npos) << text;
    EXPECT_NE(text.find("应付金额：            1234567.89"), std::string::npos) << text;
    for (const ReportLine& line : r.render(kCells58mm).lines)
        EXPECT_LE(textCells(line.text), kCells58mm) << line.text;
}

TEST(ReportControlsTest, ControlCharactersBecomeBreaksOrBlanks) {
    const struct {
        const char* in;
        const char* withBreaks;
        const char* withoutBreaks;
    } cases[] = {
        {"a\r\nb", "a\nb", "a b"},
        {"a\rb\nc", "a\nb\nc", "a b c"},
        {"a\x1b@b", "a @b", "a @b"},
        {"\x1d\x56\x01x", " V x", " V x"},
        {"a\tb\x7f", "a b ", "a b "},
        {"C1\xc2\x9b!", "C1 !", "C1 !"},
        {"药\r\n\r\n房", "药\n\n房", "药  房"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.withBreaks, printableText(c.in, true)) << c.in;
        EXPECT_EQ(c.withoutBreaks, printableText(c.in, false)) << c.in;
    }
    EXPECT_EQ(std::string("a b", 3), printableText(std::string("a\0b", 3), true));
}

// Walks ESC/POS bytes: every ESC, GS and FS starts one of the back-end's own
// commands, and no other control byte than a line feed is there.
void expectOnlyOwnCommands(const std::string& bytes) {
    const std::vector<std::string> commands = {
        std::string("\x1b\x40", 2),     std::string("\x1c\x26", 2),
        std::string("\x1b\x45\x00", 3), std::string("\x1b\x45\x01", 3),
        std::string("\x1d\x21\x00", 3), std::string("\x1d\x21\x11", 3),
        std::string("\x1d\x56\x01", 3), std::string("\x1b\x70\x00\x3f\x3f", 5)};
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b == 0x1b && i + 2 < bytes.size() && bytes[i + 1] == '\x64') {
            i += 3;  // feed n lines
            continue;
        }
        // A barcode's, QR code's or picture's commands, their data skipped.
        auto at = [&](std::size_t k) {
            return k < bytes.size() ? static_cast<unsigned char>(bytes[k]) : 0;
        };
        if (b == 0x1b && at(i + 1) == 0x61) {
            i += 3;  // ESC a n: alignment
            continue;
        }
        if (b == 0x1d &&
            (at(i + 1) == 0x68 || at(i + 1) == 0x77 || at(i + 1) == 0x48 || at(i + 1) == 0x66)) {
            i += 3;  // GS h, GS w, GS H, GS f: the bars' settings
            continue;
        }
        if (b == 0x1d && at(i + 1) == 0x6b && at(i + 2) == 73) {
            i += 4 + at(i + 3);  // GS k 73 n d1…dn
            continue;
        }
        if (b == 0x1d && at(i + 1) == 0x28 && at(i + 2) == 0x6b) {
            i += 5 + at(i + 3) + 256 * at(i + 4);  // GS ( k pL pH …
            continue;
        }
        if (b == 0x1d && at(i + 1) == 0x76 && at(i + 2) == 0x30) {
            const std::size_t x = at(i + 4) + 256 * at(i + 5), y = at(i + 6) + 256 * at(i + 7);
            i += 8 + x * y;  // GS v 0 m xL xH yL yH d…
            continue;
        }
        if (b == 0x1b || b == 0x1d || b == 0x1c) {
            const auto own = std::find_if(commands.begin(), commands.end(), [&](const auto& c) {
                return bytes.compare(i, c.size(), c) == 0;
            });
            ASSERT_NE(own, commands.end()) << "a stray command byte at " << i;
            i += own->size();
            continue;
        }
        ASSERT_TRUE(b >= 0x20 || b == '\n') << "control byte " << int(b) << " at " << i;
        ++i;
    }
}

TEST(ReportControlsTest, ARemarkNeverSendsACommandToThePrinter) {
    ReportRenderer r;
    ASSERT_TRUE(r.load(kTemplateDir + "posxp.rpt"));
    // An ESC @ would reset the printer, GS V cut the paper; CR LF is a new line.
    r.setVariable("Note", std::string("先生\x1b@\x1dV") + '\0' + "要发票\r\n明天取\ttab");
    r.setVariable("bt1", "青禾\x1b\x45\x01");
    r.bindDataSet(kDataSet1, ReportTable{{"g_name", "pos_dj", "pos_sl", "pos_zje"},
                                         {{"棉签\x1b\x64\x09", "3", "1", "3"}}});
    const std::string text = r.renderText(kCells80mm);
    EXPECT_NE(text.find("备注：先生 @ V 要发票\n明天取 tab\n"), std::string::npos) << text;
    expectOnlyOwnCommands(r.renderEscPos(kCells80mm));
    // The back-end guards a layout made elsewhere too.
    ReportLayout layout;
    layout.lines = {{ReportLine::Kind::Text, "x\x1b\x40y\x1d", false, false}};
    expectOnlyOwnCommands(escPosBytes(layout));
}

TEST(ReportBlocksTest, AnIfBlockPrintsItsLinesOnlyWhenItsValueIsSet) {
    const std::string t =
        "@if:hybh\n"
        "会员：[hybh]\n"
        "@columns *< *>\n"
        "@row 积分 | [hyjf]\n"
        "@if:hyye\n"
        "余额：[hyye]\n"
        "@endif\n"
        "@rule -\n"
        "@endif\n"
        "@row 收银员 | 甲\n";
    const struct {
        const char* hybh;
        const char* hyye;
        const char* expected;
    } cases[] = {
        {"8800001", "12.5",
         "会员：8800001\n积分           9\n余额：12.5\n----------------\n"
         "收银员        甲\n"},
        {"8800001", "0", "会员：8800001\n积分           9\n----------------\n收银员        甲\n"},
        {"", "12.5", "收银员        甲\n"},  // the inner block goes with the outer one
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, render(t, 16, {{"hybh", c.hybh}, {"hyye", c.hyye}, {"hyjf", "9"}}))
            << c.hybh << "/" << c.hyye;
    }
    EXPECT_TRUE(warningsOf(t).empty());
}

TEST(ReportBlocksTest, BlocksInsideABandAndFaultyBlocksAreReported) {
    const ReportTable lines{{"g_name", "t_ph"}, {{"棉签", "Q1"}, {"纸袋", ""}}};
    EXPECT_EQ("棉签\n 批号 Q1\n纸袋\n",
              render("@band frxDBDataset1\n[g_name]\n@if:t_ph\n 批号 [t_ph]\n@endif\n@end\n", 32,
                     {}, lines));
    const struct {
        const char* text;
        std::vector<std::string> warnings;
    } cases[] = {
        {"a\n@if:hybh\nb\n", {"line 2: @if:hybh is not closed by @endif"}},
        {"a\n@endif\n", {"line 2: @endif without @if"}},
        {"@band frxDBDataset1\n@if:t_ph\nx\n@end\n",
         {"line 4: @if:t_ph of line 2 is not closed by @endif"}},
        {"@end\n", {"line 1: @end without @band"}},
        {"@if:hybh @columns *< *>\n",
         {"line 1: @if:hybh does not apply to @columns: they hold for the @row lines after them"}},
        {"@if:\nx\n@endif\n", {"line 1: @if: without a name"}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.warnings, warningsOf(c.text)) << c.text;
}

std::string toGb18030File(const std::string& utf8) {
    const std::string bytes = toGb18030(utf8);
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("gbk-" + std::to_string(getpid()) + ".rpt");
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

// A template saved by a Windows editor in GBK reads as the shop wrote it.
TEST(ReportTextTest, AGb18030TemplateReadsCorrectly) {
    const std::string utf8 = "@center 青禾大药房\n应付：[yfje:0.00]元\n价格：￥5\n";
    const std::string path = toGb18030File(utf8);
    ReportRenderer r;
    ASSERT_TRUE(r.load(path));
    r.setVariable("yfje", "8");
    EXPECT_EQ("   青禾大药房\n应付：8.00元\n价格：￥5\n", r.renderText(16));
    EXPECT_TRUE(r.render(16).warnings.empty());
    std::filesystem::remove(path);

    EXPECT_TRUE(isValidUtf8(utf8));
    EXPECT_FALSE(isValidUtf8(toGb18030(utf8)));
    EXPECT_FALSE(isValidUtf8("\xc0\xaf"));      // an overlong "/"
    EXPECT_FALSE(isValidUtf8("\xed\xa0\x80"));  // a surrogate
    EXPECT_FALSE(isValidUtf8("\xe8\x8d"));      // cut short
    EXPECT_EQ("\xEF\xBB\xBFok", templateTextAsUtf8("\xEF\xBB\xBFok"));
}

// Every conversion of the terminal goes one way: what cannot be converted
// becomes the replacement, and the rest of the text still arrives.
TEST(ReportTextTest, ACharsetConversionReplacesWhatItCannotConvertAndGoesOn) {
    const std::string gbk = *convertCharset("药房", "UTF-8", "GBK", "?");
    EXPECT_EQ("\xd2\xa9\xb7\xbf", gbk);
    EXPECT_EQ("药房", *convertCharset(gbk, "GBK", "UTF-8", "?"));
    // A UTF-8 character cut short is one replacement; a stray byte is one too.
    EXPECT_EQ("?ok", *convertCharset("\xe8\x8dok", "UTF-8", "GB18030", "?"));
    EXPECT_EQ(
        "a\xEF\xBF\xBD"
        "b",
        *convertCharset("a\xff"
                        "b",
                        "GB18030", "UTF-8", "\xEF\xBF\xBD"));
    EXPECT_FALSE(convertCharset("x", "UTF-8", "NO-SUCH-SET", "?"));
}

TEST(ReportCheckTest, AFaultyTemplateSaysWhatIsWrong) {
    const std::string t =
        "@centre [bt1]\n"
        "应付：[yfj:0.00] [sum(frxDBDataset1,pos_zjee)] [frxDBDataset3.gl_djh]\n"
        "@columns 20< 12>\n"
        "@row [g_name] | [pos_zje]\n"
        "@row a | b\n"
        "@if:hyhb 会员\n"
        "[[literal] [now] [row] [count(frxDBDataset1)] [frxDBDataset1.GL_DJH]\n";
    EXPECT_EQ((std::vector<std::string>{
                  "line 1: unknown command @centre (printed as text)",
                  "line 2: unknown name [yfj]",
                  "line 2: unknown name [pos_zjee]",
                  "line 2: unknown data set frxDBDataset3 (frxDBDataset1 or frxDBDataset2)",
                  "line 3: the columns take 33 cells, the paper has 32",
                  "line 6: unknown name [hyhb]",
              }),
              warningsOf(t));
    EXPECT_EQ(5u, warningsOf(t, kCells80mm).size());
    // A double-size row has half the cells.
    EXPECT_EQ(
        (std::vector<std::string>{"line 1: the columns take 20 cells, the paper has 16 (@double)"}),
        warningsOf("@columns 10< 9>\n@double @row a | b\n"));

    // The preview sees the same, and also knows what this document sets.
    ReportRenderer r;
    r.loadText("[own] [extra] [g_name]\n");
    r.setVariable("own", "1");
    r.bindDataSet(kDataSet1, ReportTable{{"extra"}, {{"x"}}});
    EXPECT_TRUE(r.render(32).warnings.empty());
    r.loadText("[unset]\n");
    EXPECT_EQ((std::vector<std::string>{"line 1: unknown name [unset]"}), r.render(32).warnings);
}

// Every template the terminal ships passes the check at the paper it is for.
TEST(ReportCheckTest, TheShippedTemplatesHaveNothingWrong) {
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kTemplateDir)) {
        if (entry.path().extension() != kReportExtension) continue;
        ReportRenderer r;
        ASSERT_TRUE(r.load(entry.path().string()));
        const bool narrow = entry.path().stem().string().ends_with("58");
        for (int width : {kCells58mm, kCells80mm}) {
            if (narrow && width == kCells80mm) continue;
            EXPECT_EQ(std::vector<std::string>{}, r.render(width).warnings)
                << entry.path() << " at " << width;
        }
        ++checked;
    }
    EXPECT_GE(checked, 13);
}

// The list of names the check knows is the one the documentation gives.
TEST(ReportCheckTest, TheDocumentationDescribesEveryKnownName) {
    const std::string doc = readGolden("../docs/report-templates.md");
    ASSERT_FALSE(doc.empty());
    for (const ReportName& n : reportNames())
        EXPECT_NE(doc.find(std::string("`") + n.name + "`"), std::string::npos) << n.name;
}

}  // namespace
}  // namespace pos::test
