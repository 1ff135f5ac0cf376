/*
 * Checks that print settings load from the one jxc_posprint row, that saving rewrites that row
 * rather than adding another, and what loading gives once the row is deleted.
 */
#include "checkout/printSettings.h"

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
    // The name is padded with spaces so the read-back can show they are trimmed.
    s.title1 = "  新店名 ";
    s.paperWidth = 0;
    s.preview = false;
    s.blankLines = "  ";  // left empty
    s.printMethod = 1;
    savePrintSettings(store.ctx, s);
    // Still one row, so the save replaced the demo's row instead of appending one.
    EXPECT_EQ("1", store.value("select count(*) from jxc_posprint"));
    const PrintSettings back = loadPrintSettings(store.ctx);
    EXPECT_EQ(2, back.copies);
    EXPECT_EQ("新店名", back.title1);
    EXPECT_EQ("欢迎光临", back.title2);
    EXPECT_EQ(0, back.paperWidth);
    EXPECT_FALSE(back.preview);
    EXPECT_TRUE(back.printAfterCheckout);
    // The spaces saved for blankLines are not what reads back: the row holds "5".
    EXPECT_EQ("5", back.blankLines);
    EXPECT_EQ(1, back.printMethod);

    // No row: every setting reads as empty, the width as 80 mm.
    store.db.execSql("delete from jxc_posprint");
    const PrintSettings none = loadPrintSettings(store.ctx);
    EXPECT_FALSE(none.stored);
    EXPECT_FALSE(none.printAfterCheckout);
    EXPECT_EQ(0, none.copies);
    // A width of 1 is what the comment above calls 80 mm; the earlier save wrote 0.
    EXPECT_EQ(1, none.paperWidth);
}

}  // namespace
}  // namespace pos::test
