#include "document/workingDocument.h"

#include <gtest/gtest.h>

#include "support/testStore.h"

namespace pos::test {
namespace {

class WorkingDocumentTest : public ::testing::Test {
  protected:
    TestStore store;
    PosContext& ctx = store.ctx;
    void SetUp() override { store.session.operatorName = "收银员"; }
    void add(const std::string& table, const std::string& number,
             const std::string& op = "收银员") {
        store.db.execSql("insert into " + table + " (gl_djh, a_name) values ('" + number + "','" +
                         op + "')");
    }
    // A sale line of `amount` under `number` by `op`.
    void addLine(const std::string& number, const std::string& op, const std::string& goods,
                 double amount) {
        store.db.execSql("insert into jxc_lsxssp (gl_djh,a_name,g_sn,ls_zje) values ('" + number +
                         "','" + op + "','" + goods + "'," + std::to_string(amount) + ")");
    }
    std::string count(const std::string& where) {
        return store.value("select count(*) from jxc_lsxssp where " + where);
    }
};

TEST_F(WorkingDocumentTest, NumberInUseByAnotherOperatorOrAlreadyPosted) {
    add("jxc_lsxssp", "XS24061510001");            // my own working lines
    add("jxc_lsxssp", "XS24061510002", "管理员");  // another operator's
    add("jxc_lsxssp", "XS24061510003");
    add("jxc_lsxssp", "XS24061510003", "管理员");  // both of us
    store.db.execSql("insert into jxc_posxssp (gl_djh) values ('XS24061510004')");
    store.db.execSql("insert into jxc_posthsp (gl_djh) values ('XT24061510001')");
    struct Case {
        const char* number;
        bool used;
    } cases[] = {{"XS24061510001", false}, {"XS24061510002", true},  {"XS24061510003", true},
                 {"XS24061510004", true},  {"XS24061510005", false}, {"XT24061510001", true},
                 {"RK24061510001", false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.used, isDjhUsed(ctx, "jxc_lsxssp", "gl_djh", c.number)) << c.number;
}

// Another till entering under the same number: this till's lines move to the
// next free number, the other's stay; totals and deletion see only this till's.
TEST_F(WorkingDocumentTest, ClaimingMovesOnlyThisTillsLines) {
    addLine("XS24061510001", "收银员", "10000010", 89);
    addLine("XS24061510001", "收银员", "00000000", -0.5);  // a rounding line
    addLine("XS24061510001", "管理员", "10000012", 3);
    WorkingDocument sale(ctx, kSaleDocument, "XS24061510001");
    EXPECT_EQ("88.5", sale.total());
    EXPECT_EQ("89", sale.goodsTotal());

    EXPECT_TRUE(sale.claimNumber());
    EXPECT_EQ("XS24061510002", sale.number());
    EXPECT_EQ("2", count("gl_djh='XS24061510002' and a_name='收银员'"));
    EXPECT_EQ("1", count("gl_djh='XS24061510001' and a_name='管理员'"));
    EXPECT_FALSE(sale.claimNumber());  // the new number is this till's own

    sale.deleteLines();
    EXPECT_EQ("", sale.total());
    EXPECT_EQ("0", sale.goodsTotal());
    EXPECT_EQ("1", count("1=1"));
}

// A posted document keeps its number even for its own operator.
TEST_F(WorkingDocumentTest, APostedNumberIsNeverClaimedAgain) {
    add("jxc_dhd", "DH24061510001");
    addLine("XS24061510001", "收银员", "10000010", 89);
    store.db.execSql(
        "insert into jxc_dhzp (gl_djh,a_name,g_sn) values "
        "('DH24061510001','收银员','10000012')");
    WorkingDocument redemption(ctx, kRedemptionDocument, "DH24061510001");
    EXPECT_TRUE(redemption.claimNumber());
    EXPECT_EQ("DH24061510002", redemption.number());
    EXPECT_EQ("DH24061510002", store.value("select gl_djh from jxc_dhzp"));
    EXPECT_FALSE(WorkingDocument(ctx, kSaleDocument, "XS24061510001").claimNumber());
}

}  // namespace
}  // namespace pos::test
