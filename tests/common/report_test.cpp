/*
 * Checks the receipt report engine from the cell width of single characters up to whole templates,
 * a live query bound as a data set, the ESC/POS bytes of a layout and the golden cases on disk.
 * Most cases go through render, which feeds one template, its variables and an optional table to a
 * fresh ReportRenderer and returns the page as plain text at a width in cells. Wide characters
 * count two cells throughout, so every expected string is aligned by cells, not by characters.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/reportEscPos.h"
#include "common/reportLayout.h"
#include "common/reportRenderer.h"
#include "platform/clock.h"
#include "support/reportGolden.h"
#include "support/testStore.h"

namespace pos::test {
namespace {

// A table without columns counts as absent: only a table with columns is bound, and always under
// kDataSet1.
std::string render(const std::string& templateText, int width,
                   const std::map<std::string, std::string>& variables = {},
                   const ReportTable& lines = {}) {
    ReportRenderer r;
    r.loadText(templateText);
    for (const auto& [name, value] : variables) r.setVariable(name, value);
    if (!lines.columns.empty()) r.bindDataSet(kDataSet1, lines);
    return r.renderText(width);
}

// Full-width punctuation, full-width Latin letters, the full-width ￥ and Hangul take two cells;
// ASCII and the narrow ¥ take one. Mixed text adds up, e.g. （1） is 2 + 1 + 2 = 5.
TEST(ReportLayoutTest, ChineseCharactersTakeTwoCells) {
    const struct {
        const char* text;
        int cells;
    } cases[] = {{"abc", 3}, {"青禾", 4}, {"：", 2},   {"，。", 4}, {"（1）", 5},
                 {"￥5", 3}, {"¥5", 2},   {"ＡＢ", 4}, {"", 0},     {"验光 R", 6},
                 {"가", 2},  {"ｶ", 1}};  // a half-width katakana is narrow
    for (const auto& c : cases) EXPECT_EQ(c.cells, textCells(c.text)) << c.text;
}

TEST(ReportLayoutTest, CellsAreFilledNeverOverrun) {
    // A wide character that would straddle the edge is left out, not split.
    EXPECT_EQ("青禾 ", fitCells("青禾大", 5, Align::Left));
    EXPECT_EQ(" 12.50", fitCells("12.50", 6, Align::Right));
    // The 2 cells of 药 centred in 4 leave one blank on each side.
    EXPECT_EQ(" 药 ", fitCells("药", 4, Align::Centre));
    // At two wide characters per 5-cell line, five characters give lines of 2, 2 and 1; the odd
    // cell stays unused.
    EXPECT_EQ((std::vector<std::string>{"青禾", "大药", "房"}), wrapCells("青禾大药房", 5));
    EXPECT_EQ((std::vector<std::string>{""}), wrapCells("", 5));
}

// With @double, 20 cells hold 10 double cells. 青禾 takes 4 of them, so centring leaves 3 double
// cells, which print as 6 plain blanks.
TEST(ReportTemplateTest, LinesAlignWrapAndMeasureInCells) {
    // [yfje:0.00] prints 8 as 8.00. 合计 8.00 is 4 + 1 + 4 = 9 cells, so @right puts 11 blanks
    // before it, and the 8 cells of 欢迎光临 get (20 - 8) / 2 = 6. Unlike fitCells, rendered lines
    // carry no blanks after their text.
    EXPECT_EQ(
        "      欢迎光临\n"
        "           合计 8.00\n"
        "单号：XS01\n",
        render("@center 欢迎光临\n@right 合计 [yfje:0.00]\n单号：[n]\n", 20,
               {{"yfje", "8"}, {"n", "XS01"}}));
    // A text longer than the paper wraps; the footer of 64 characters stays readable.
    EXPECT_EQ("请保留小票，凭小\n票办理退换\n",
              render("[jz1]\n", 16, {{"jz1", "请保留小票，凭小票办理退换"}}));
    // Double size: half as many cells, the plain text starts where the printer does.
    EXPECT_EQ("      青禾\n", render("@center @double 青禾\n", 20));
}

// @rule repeats its character over all 16 cells. @text prints the rest literally even when it
// looks like a command. An empty template line stays empty, and an unknown command prints as it
// stands.
TEST(ReportTemplateTest, CommandsRulesBlanksAndComments) {
    EXPECT_EQ(
        "================\n"
        "\n"
        "\n"
        "@home #1\n"
        "****************\n"
        "\n"
        "@unknown command\n",
        render("# a comment\n@rule =\n@blank 2\n@text @home #1\n@rule *\n\n@unknown command\n",
               16));
}

// A @if: line is dropped when its variable is empty, blank, zero in any spelling such as 0 or
// 0.00, or not set at all, like hybh in the second call.
TEST(ReportTemplateTest, ConditionalLinesDropWhenEmptyOrZero) {
    const std::string t = "@if:zlje 找零：[zlje]\n@if:hybh 会员：[hybh]\n末行\n";
    EXPECT_EQ("找零：5\n会员：8800001\n末行\n",
              render(t, 32, {{"zlje", "5"}, {"hybh", "8800001"}}));
    EXPECT_EQ("末行\n", render(t, 32, {{"zlje", ""}}));
    EXPECT_EQ("末行\n", render(t, 32, {{"zlje", "0"}, {"hybh", ""}}));
    EXPECT_EQ("末行\n", render(t, 32, {{"zlje", "0.00"}, {"hybh", " "}}));
}

// 32 cells, less 6 + 3 + 7 and three one-blank separators, leave 13 for the star column. 阿莫西林胶囊
// fills 12 of them and （ would need 14, so the name wraps onto lines that carry no other column.
// Here count gives 2 and sum gives 25 + 3, and the 4-cell column keeps only 截断.
TEST(ReportTemplateTest, BandsRepeatOverTheRowsInColumns) {
    ReportTable lines{{"g_name", "pos_dj", "pos_sl", "pos_zje", "gl_djh"},
                      {{"阿莫西林胶囊（0.25g*24粒）", "12.5", "2", "25", "XS01"},
                       {"棉签", "3", "1", "3", "XS01"}}};
    const std::string t =
        "单号：[frxDBDataset1.gl_djh]\n"
        "@columns *<~ 6> 3> 7>\n"
        "@band frxDBDataset1\n"
        "@row [g_name] | [pos_dj:0.00] | [pos_sl] | [pos_zje:0.00]\n"
        "@end\n"
        "@columns *< *>\n"
        "@row 共[count(frxDBDataset1)]项 | [sum(frxDBDataset1,pos_zje):0.00]\n"
        "@columns 4< *<\n"
        "@row 截断的列 | x\n";
    EXPECT_EQ(
        "单号：XS01\n"
        "阿莫西林胶囊   12.50   2   25.00\n"
        "（0.25g*24粒\n"
        "）\n"
        "棉签            3.00   1    3.00\n"
        "共2项                      28.00\n"
        "截断 x\n",
        render(t, 32, {}, lines));
}

// The failed load also drops the text loaded before it. What remains is an empty renderer: no
// lines, no text, and in ESC/POS only the four bytes that open every stream.
TEST(ReportRendererTest, AMissingTemplateIsAnEmptyDocument) {
    ReportRenderer r;
    r.loadText("something\n");
    EXPECT_FALSE(r.load("data/report/no-such-template.rpt"));
    EXPECT_TRUE(r.empty());
    r.setVariable("bt1", "x");
    EXPECT_TRUE(r.render(48).empty());
    EXPECT_EQ("", r.renderText(48));
    EXPECT_EQ("\x1b\x40\x1c\x26", r.renderEscPos(48));
}

// A bound query is read when rendering: what the caller opened then prints.
TEST(ReportRendererTest, ADataSetReadsItsQueryWhenRendering) {
    TestStore store;
    ReportRenderer r;
    r.loadText("@band frxDBDataset1\n[g_name]\n@end\n");
    r.bindDataSet(kDataSet1, store.db.Q_GoodsPrin);
    EXPECT_EQ("", r.renderText(32));  // not open yet
    store.db.openSql(store.db.Q_GoodsPrin,
                     "select g_name from jxc_goods where g_sn in ('10000012','10000013') order by "
                     "g_sn");
    // Once openSql has run, rendering picks up the rows now in the query, in its g_sn order.
    EXPECT_EQ("医用棉签\n环保购物袋\n", r.renderText(32));
    r.close();
    EXPECT_EQ("", r.renderText(32));
}

TEST(ReportEscPosTest, BytesOfAFewLines) {
    // The layout is built by hand, so the bytes are checked without any template; leading blanks
    // are kept and each text line ends in a plain newline.
    ReportLayout layout;
    layout.width = 32;
    layout.lines = {{ReportLine::Kind::Text, "  药房", true, true},
                    {ReportLine::Kind::Text, "¥1", false, false},
                    {ReportLine::Kind::Drawer, "", false, false},
                    {ReportLine::Kind::Cut, "", false, false}};
    auto bytes = [](std::initializer_list<int> b) {
        std::string s;
        for (int c : b) s += static_cast<char>(c);
        return s;
    };
    const std::string expected = bytes({0x1b, 0x40, 0x1c, 0x26}) +  // initialise, Chinese mode
                                 bytes({0x1b, 0x45, 1, 0x1d, 0x21, 0x11}) +       // bold, double
                                 "  " + bytes({0xd2, 0xa9, 0xb7, 0xbf}) + "\n" +  // 药房
                                 bytes({0x1b, 0x45, 0, 0x1d, 0x21, 0}) +          // normal again
                                 bytes({0xa3, 0xa4}) + "1\n" +                    // ￥1
                                 bytes({0x1b, 0x70, 0, 0x3f, 0x3f}) +             // drawer
                                 bytes({0x1b, 0x64, 4, 0x1d, 0x56, 1});           // feed, cut
    EXPECT_EQ(expected, escPosBytes(layout));
}

// Every golden case renders from its input as recorded.
TEST(ReportGoldenTest, EveryCaseRendersAsRecorded) {
    // The fixed clock makes any printed time repeat on every run. With updatingGoldens() set, each
    // case writes its expected files from the layout instead of comparing.
    FixedClock clock(testNow());
    int cases = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kReportGoldenDir)) {
        const std::filesystem::path dir = entry.path();
        const ReportCase c = parseCase(readGolden(dir / "input.txt"));
        ReportRenderer r(&clock);
        ASSERT_TRUE(r.load(caseTemplate(dir, c))) << dir;
        for (const auto& [name, value] : c.variables) r.setVariable(name, value);
        for (const auto& [name, table] : c.dataSets) r.bindDataSet(name, table);
        const ReportLayout layout = r.render(c.width);
        ++cases;
        if (updatingGoldens()) {
            writeGolden(dir / "expected.txt", layoutText(layout));
            if (c.escpos) writeGolden(dir / "expected.escpos", escPosBytes(layout));
            continue;
        }
        EXPECT_EQ(readGolden(dir / "expected.txt"), layoutText(layout)) << dir;
        if (c.escpos) {
            EXPECT_EQ(readGolden(dir / "expected.escpos"), escPosBytes(layout)) << dir;
        }
    }
    // The count stops an empty or misplaced golden folder from passing with nothing checked.
    EXPECT_GE(cases, 5);
}

}  // namespace
}  // namespace pos::test
