#include "sales/saleFlow.h"

#include <gtest/gtest.h>

#include "support/saleOnScreen.h"

namespace pos::test {
namespace {

// 血糖试纸 (89) and 医用棉签 (3) on the screen.
class SaleFlowTest : public SaleOnScreen {
  protected:
    void SetUp() override {
        SaleOnScreen::SetUp();
        scan("2001000000104");
        scan("2001000000128");
        ASSERT_EQ("92", screen.total);
    }
    std::string lines() {
        return store.value("select count(*) from jxc_lsxssp where gl_djh='" + screen.saleNumber +
                           "'");
    }
};

// The total, the status and the warehouse box follow the lines left.
TEST_F(SaleFlowTest, DeletingALineShowsWhatIsLeft) {
    deleteLine(screen, 0);
    EXPECT_EQ("1", lines());
    EXPECT_EQ("3", screen.total);
    EXPECT_EQ("销售状态", screen.status);
    EXPECT_FALSE(screen.warehouseEnabled);

    deleteLine(screen, 0);
    EXPECT_EQ("0", lines());
    EXPECT_EQ("0", screen.total);
    EXPECT_EQ("待销售状态", screen.status);
    EXPECT_TRUE(screen.warehouseEnabled);
}

TEST_F(SaleFlowTest, DeletingAllLinesFollowsTheCashiersAnswer) {
    struct Case {
        Answer answer;
        const char *lines, *total, *status;
    } cases[] = {
        {Answer::No, "2", "92", "销售状态"},
        {Answer::Yes, "0", "0", "待销售状态"},
    };
    for (const Case& c : cases) {
        store.messages.answer(c.answer);
        deleteAllLines(screen);
        EXPECT_EQ(c.lines, lines());
        EXPECT_EQ(c.total, screen.total);
        EXPECT_EQ(c.status, screen.status);
    }
}

// The member choice re-prices the lines in the store; the screen then shows them.
TEST_F(SaleFlowTest, ReloadingShowsTheLinesAsTheStoreHasThem) {
    store.db.execSql("update jxc_lsxssp set ls_zje=80.1 where g_sn='10000010'");
    reloadLines(screen);
    EXPECT_EQ("83.1", screen.total);
    Query& shown = store.db.Q_Posxs;
    shown.first();
    EXPECT_EQ("80.1", shown.fieldText("ls_zje"));
}

}  // namespace
}  // namespace pos::test
