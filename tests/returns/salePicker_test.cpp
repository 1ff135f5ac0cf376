#include "returns/salePicker.h"

#include <gtest/gtest.h>

#include "sales/heldSales.h"
#include "support/saleOnScreen.h"

namespace pos::test {
namespace {

class SalePickerTest : public SaleOnScreen {
  protected:
    // Sells one test strip (89), to a member when a code is given, on the
    // clock's day; returns the sale's number.
    std::string sell(const std::string& member = "") {
        EXPECT_EQ(ResetOutcome::Ready, screen.setInitValue(""));
        if (!member.empty()) screen.attachMember(member);
        scan("2001000000104");
        return postInCash(store.ctx, screen);
    }
    // The numbers listed, in order.
    std::vector<std::string> listed(const std::string& key, const std::string& from = "2024-06-01",
                                    const std::string& to = "2024-06-15") {
        searchSales(store.ctx, key, from, to);
        std::vector<std::string> numbers;
        Query& q = store.db.Q_Poslsz;
        for (q.first(); !q.eof(); q.next()) numbers.push_back(q.fieldText("gl_djh"));
        q.first();  // the picker's current row, as the search leaves it
        return numbers;
    }
};

TEST_F(SalePickerTest, FindsSalesByDateNumberAndMember) {
    store.clock.set({2024, 5, 31, 18, 0, 0});
    const std::string may = sell();
    store.clock.set(testNow());
    const std::string walkIn = sell();
    const std::string zhang = sell("100002");  // 张伟, card 8800001
    const std::string li = sell("100003");     // 李娜, card 8800002

    using Numbers = std::vector<std::string>;
    EXPECT_EQ((Numbers{li, zhang, walkIn}), listed(""));              // newest first
    EXPECT_EQ(Numbers{may}, listed("", "2024-05-31", "2024-05-31"));  // the whole last day
    EXPECT_EQ((Numbers{li, zhang, walkIn, may}), listed("", "2024-05-01", "2024-06-15"));

    struct Case {
        const char* key;
        Numbers found;
    } cases[] = {
        {"  张伟 ", {zhang}},   // member name, trimmed
        {"8800002", {li}},      // member number
        {"100002", {zhang}},    // member code
        {"8800", {li, zhang}},  // part of a number
        {"%", {}},              // typed text is no wildcard
        {"nobody", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.found, listed(c.key));
    }
    EXPECT_EQ(Numbers{walkIn}, listed(walkIn.substr(4)));  // part of the document number

    // The lines of the current record come with the goods' names.
    listed(walkIn);
    EXPECT_EQ(walkIn, openPickedSaleLines(store.ctx));
    ASSERT_EQ(1, store.db.Q_Poslsz2.recordCount());
    EXPECT_EQ(0u, store.db.Q_Poslsz2.fieldText("g_name").find("血糖试纸"));
    ASSERT_EQ(Numbers{zhang}, listed(zhang));
    EXPECT_EQ("8800001", store.db.Q_Poslsz.fieldText("hy_bh"));
    EXPECT_EQ("张伟", store.db.Q_Poslsz.fieldText("hy_name"));

    // An empty list: no lines, no number.
    listed("nobody");
    EXPECT_EQ("", openPickedSaleLines(store.ctx));
    EXPECT_FALSE(store.db.Q_Poslsz2.active());
    EXPECT_EQ("", pickedSaleNumber(store.ctx));
}

TEST_F(SalePickerTest, ListsHeldSalesAndReturnsToo) {
    const std::string sold = sell();
    ASSERT_EQ(ResetOutcome::Ready, screen.setInitValue(""));
    scan("2001000000128");
    const std::string held = screen.saleNumber;
    ASSERT_TRUE(posGD(store.ctx, screen));
    store.db.execSql(
        "insert into jxc_posxsd (gl_djh,pos_xsrq,pos_yfje,pos_sfje,a_name,u_sn,ck_sn) values "
        "('XT24061510001','2024-06-15 11:00:00',-89,-89,'管理员','','100001')");

    EXPECT_EQ((std::vector<std::string>{"XT24061510001", held, sold}), listed(""));
}

TEST_F(SalePickerTest, AnOperatorBoundToWarehousesSeesOnlyTheirRecords) {
    const std::string counter = sell();
    const std::string backStore = sell();
    store.db.execSql("update jxc_posxsd set ck_sn='100002' where gl_djh='" + backStore + "'");
    store.params.cs_cgyh = "1";
    decodeSettings(store.params);

    struct Case {
        const char *code, *role;
        std::vector<std::string> found;
    } cases[] = {
        {"002", "100002", {counter}},             // 收银员: the counter only
        {"001", "100002", {backStore, counter}},  // bound to both
        {"003", "100002", {}},                    // bound to none
        {"003", "100001", {backStore, counter}},  // the administrator role sees all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.role);
        store.session.operatorCode = c.code;
        store.session.roleCode = c.role;
        EXPECT_EQ(c.found, listed(""));
    }
    store.params.cs_cgyh = "0";
    decodeSettings(store.params);
    store.session.operatorCode = "002";
    store.session.roleCode = "100002";
    EXPECT_EQ((std::vector<std::string>{backStore, counter}), listed(""));
}

}  // namespace
}  // namespace pos::test
