#include "common/printSettings.h"

#include <gtest/gtest.h>

#include "support/testStore.h"

namespace pos::test {
namespace {

TEST(PrintSettings, TheRowIsReadAndReplacedWhole) {
    TestStore store;
    PrintSettings s = loadPrintSettings(store.ctx);
    ASSERT_TRUE(s.stored);  // the demo's row
    EXPECT_TRUE(s.printAfterCheckout);
    EXPECT_EQ(1, s.copies);
    EXPECT_EQ("青禾大药房", s.title1);
    EXPECT_EQ(1, s.paperWidth);
    EXPECT_TRUE(s.preview);

    s.copies = 2;
    s.title1 = "  新店名 ";
    s.paperWidth = 0;
    s.preview = false;
    s.blankLines = "  ";  // left empty
    s.printMethod = 1;
    savePrintSettings(store.ctx, s);
    EXPECT_EQ("1", store.value("select count(*) from jxc_posprint"));
    const PrintSettings back = loadPrintSettings(store.ctx);
    EXPECT_EQ(2, back.copies);
    EXPECT_EQ("新店名", back.title1);
    EXPECT_EQ("欢迎光临", back.title2);
    EXPECT_EQ(0, back.paperWidth);
    EXPECT_FALSE(back.preview);
    EXPECT_TRUE(back.printAfterCheckout);
    EXPECT_EQ("5", back.blankLines);
    EXPECT_EQ(1, back.printMethod);

    // No row: every setting reads as empty, the width as 80 mm.
    store.db.execSql("delete from jxc_posprint");
    const PrintSettings none = loadPrintSettings(store.ctx);
    EXPECT_FALSE(none.stored);
    EXPECT_FALSE(none.printAfterCheckout);
    EXPECT_EQ(0, none.copies);
    EXPECT_EQ(1, none.paperWidth);
}

// The paper is 58 mm only when pp_kd reads "0"; every receipt-sized document
// takes its template and width from that one decision.
TEST(PrintSettings, OnlyAZeroPaperWidthIsNarrow) {
    TestStore store;
    const struct {
        const char* kd;
        bool narrow;
    } cases[] = {{"0", true},   {"'0'", true},  {"1", false}, {"null", false},
                 {"''", false}, {"' '", false}, {"2", false}};
    for (const auto& c : cases) {
        store.db.execSql(std::string("update jxc_posprint set pp_kd=") + c.kd);
        const PrintSettings s = loadPrintSettings(store.ctx);
        EXPECT_EQ(c.narrow, s.narrowPaper()) << c.kd;
        EXPECT_EQ(c.narrow ? kCells58mm : kCells80mm, s.cells()) << c.kd;
        EXPECT_EQ(c.narrow ? "jbxp58" : "jbxp", s.paperTemplate("jbxp")) << c.kd;
    }
}

// The cut mark follows the blank lines and the cutter setting; a blank-lines
// text that is not a count feeds the default five.
TEST(PrintSettings, TheReceiptCutFollowsBlankLinesAndCutter) {
    struct Case {
        const char* blankLines;
        bool autoCut;
        int feed;
    } cases[] = {{"5", true, 5},  {"0", false, 0},  {" 8 ", true, 8},   {"", true, 5},
                 {"x", false, 5}, {"-3", false, 5}, {"999", true, 255}, {"1e9", true, 5}};
    for (const Case& c : cases) {
        PrintSettings s;
        s.blankLines = c.blankLines;
        s.autoCut = c.autoCut;
        const EscPosCut cut = receiptCut(s);
        EXPECT_EQ(c.feed, cut.feedLines) << c.blankLines;
        EXPECT_EQ(c.autoCut, cut.cut) << c.blankLines;
    }

    ReportLayout layout;
    ReportLine cutMark;
    cutMark.kind = ReportLine::Kind::Cut;
    layout.lines.push_back(cutMark);
    EXPECT_EQ(std::string("\x1b\x40\x1c\x26\x1b\x64\x05\x1d\x56\x01", 10),
              escPosBytes(layout, {5, true}));
    EXPECT_EQ(std::string("\x1b\x40\x1c\x26\x1b\x64\x00", 7), escPosBytes(layout, {0, false}));
}

}  // namespace
}  // namespace pos::test
