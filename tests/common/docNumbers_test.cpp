/*
 * Checks how document and member numbers are generated against a test store. getNewDjh builds the
 * prefix, a six-digit day and a serial that starts at 10001, one past the highest matching number;
 * for XS and XT it also looks in a second table. getNewDjhByDate does the same for a given date,
 * and getNewSn counts member serials from 100001.
 */
#include "common/docNumbers.h"

#include <gtest/gtest.h>

#include "support/testStore.h"

namespace pos::test {
namespace {

class DocNumbers : public ::testing::Test {
  protected:
    TestStore store;
    PosContext& ctx = store.ctx;
    void add(const std::string& table, const std::string& number,
             const std::string& op = "收银员") {
        store.db.execSql("insert into " + table + " (gl_djh, a_name) values ('" + number + "','" +
                         op + "')");
    }
};

TEST_F(DocNumbers, FollowTheHighestNumberOfThePrefixAndDay) {
    // The store's clock says 2024-06-15.
    EXPECT_EQ("XS24061510001", getNewDjh(ctx, "jxc_lsxsd", "gl_djh", "XS"));
    add("jxc_lsxsd", "XS24061510057");
    add("jxc_posxssp", "XS24061510060");
    add("jxc_lsxsd", "XS24061499999");  // yesterday
    // 61 is one past the 60 in jxc_posxssp, which beats the 57 in jxc_lsxsd; the earlier day's
    // 99999 is ignored.
    EXPECT_EQ("XS24061510061", getNewDjh(ctx, "jxc_lsxsd", "gl_djh", "XS"));
    // Cash in and cash out share a table but count separately.
    store.db.execSql("insert into jxc_crk (gl_djh) values ('RK24061510003')");
    EXPECT_EQ("RK24061510004", getNewDjh(ctx, "jxc_crk", "gl_djh", "RK"));
    EXPECT_EQ("CK24061510001", getNewDjh(ctx, "jxc_crk", "gl_djh", "CK"));
    // The day part comes from the date passed in, not the clock, so that day's serial starts at
    // 10001.
    EXPECT_EQ("XF24070110001", getNewDjhByDate(ctx, "jxc_hyxf", "gl_djh", "XF", "2024-07-01"));
}

TEST_F(DocNumbers, OddOlderNumbersStartTheSerialAfresh) {
    // Its three-digit serial does not count, so numbering still starts at 10001.
    add("jxc_xsthd", "XT240615123");  // an older, shorter format
    EXPECT_EQ("XT24061510001", getNewDjh(ctx, "jxc_xsthd", "gl_djh", "XT"));
    add("jxc_xsthd", "XT24061500012");  // serial below 10000
    EXPECT_EQ("XT24061510001", getNewDjh(ctx, "jxc_xsthd", "gl_djh", "XT"));
    // A shorter number sorts above every full one as text; it must not hide them.
    store.db.execSql("insert into jxc_posthsp (gl_djh) values ('XT24061510020')");
    // The 10020 found in jxc_posthsp still counts, so the next is 10021.
    EXPECT_EQ("XT24061510021", getNewDjh(ctx, "jxc_xsthd", "gl_djh", "XT"));
}

TEST_F(DocNumbers, NeverRepeatPastSerial99999) {
    add("jxc_lsxsd", "XS24061599999");
    std::string next = getNewDjh(ctx, "jxc_lsxsd", "gl_djh", "XS");
    // The serial widens to six digits rather than wrapping back into the five-digit range.
    EXPECT_EQ("XS240615100000", next);
    add("jxc_lsxsd", next);
    EXPECT_EQ("XS240615100001", getNewDjh(ctx, "jxc_lsxsd", "gl_djh", "XS"));
    add("jxc_lsxsd", "XS2406159999999");
    // 9999999 plus one gives a seven-digit serial, 10000000.
    EXPECT_EQ("XS24061510000000", getNewDjh(ctx, "jxc_lsxsd", "gl_djh", "XS"));
}

TEST_F(DocNumbers, MemberSerials) {
    store.db.execSql("delete from jxc_hyxx");
    // With no members at all, the first serial is 100001.
    EXPECT_EQ("100001", getNewSn(ctx, "jxc_hyxx", "hy_sn"));
    store.db.execSql("insert into jxc_hyxx (hy_sn) values ('100057')");
    EXPECT_EQ("100058", getNewSn(ctx, "jxc_hyxx", "hy_sn"));
}

}  // namespace
}  // namespace pos::test
