/*
 * Drives runAdminCommand with argument lists, a fixed clock and string streams for output and
 * errors. Each test works in a temporary folder of its own process, removed after every test. The
 * tests check the init, demo, index, sql and report check commands. They cover the exact text of
 * the output and the exit code: 0 on success and non-zero on failure, with report check giving 1
 * for template problems and 2 for a bad width or an unreadable file.
 */
#include "admin/adminCommand.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/testStore.h"

namespace pos::test {
namespace {

class AdminCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id in the folder name keeps parallel test runs apart. Anything left by an
        // earlier run is removed first.
        dir = std::filesystem::temp_directory_path() / ("pos-admin-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        file = (dir / "jxc.db").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Both streams are emptied first, so each check sees only the output of this run.
    int run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        return runAdminCommand(args, clock, out, err);
    }
    FixedClock clock{testNow()};
    std::filesystem::path dir;
    std::string file;
    std::ostringstream out, err;
};

TEST_F(AdminCommand, CreatesStoresAndRefusesToOverwrite) {
    // A fresh store has no goods, and sql prints a header line followed by one line per row.
    EXPECT_EQ(0, run({"init", file}));
    EXPECT_EQ(0, run({"sql", file, "select count(*) as n from jxc_goods"}));
    EXPECT_EQ("n\n0\n", out.str());
    // demo refuses a file that already exists and reports "exists". A new file gets more than 20
    // goods besides the one numbered '00000000'.
    EXPECT_NE(0, run({"demo", file}));
    EXPECT_NE(err.str().find("exists"), std::string::npos);
    std::string demo = (dir / "demo.db").string();
    EXPECT_EQ(0, run({"demo", demo}));
    EXPECT_EQ(0, run({"sql", demo, "select count(*) from jxc_goods where g_sn<>'00000000'"}));
    EXPECT_GT(std::stoi(out.str().substr(out.str().find('\n') + 1)), 20);
}

TEST_F(AdminCommand, IndexBuildsTheGoodsSearchOfAStoreMadeWithoutIt) {
    ASSERT_EQ(0, run({"demo", file}));
    // Counts how many of the five named search objects exist in sqlite_master, reading the file
    // without changing it.
    auto parts = [&] {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db,
                           "select count(*) from sqlite_master where name in ('goods_search',"
                           "'goods_search_queue','goods_search_insert','goods_search_update',"
                           "'goods_search_delete')",
                           -1, &s, nullptr);
        sqlite3_step(s);
        const int n = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        sqlite3_close_v2(db);
        return n;
    };
    EXPECT_EQ(0, parts());
    EXPECT_EQ(0, run({"index", file}));
    EXPECT_NE(out.str().find("goods search index of " + file + " ready"), std::string::npos);
    EXPECT_EQ(5, parts());
    // The index command fails on a file that does not exist.
    EXPECT_NE(0, run({"index", (dir / "none.db").string()}));
}

TEST_F(AdminCommand, SqlPrintsRowsInTextFormOrTheChangedCount) {
    ASSERT_EQ(0, run({"init", file}));
    ASSERT_EQ(0, run({"sql", file,
                      "insert into jxc_log (log_time, a_name, log_note) values "
                      "('2024-06-15 10:00:00','甲',null)"}));
    // A statement that changes rows prints only the changed count.
    EXPECT_EQ("1\n", out.str());
    run({"sql", file, "insert into jxc_log (log_time, a_name, log_note) values ('x','乙','a\tb')"});
    // The query uses top 1 and joins strings with '+'. The unnamed column is printed as Expr1000,
    // 10.0 is printed as 10, and the tab in the note is printed as a space so the columns stay
    // tab-separated.
    EXPECT_EQ(
        0, run({"sql", file,
                "select top 1 a_name, log_note, 10.0 as n, 'x'+'y' from jxc_log order by a_name"}));
    EXPECT_EQ("a_name\tlog_note\tn\tExpr1000\n乙\ta b\t10\txy\n", out.str());
    EXPECT_EQ(0, run({"sql", file, "update jxc_log set log_note='z'"}));
    // The update has no where clause, so both rows change.
    EXPECT_EQ("2\n", out.str());
}

TEST_F(AdminCommand, ErrorsGoToStandardErrorWithAFailingExit) {
    ASSERT_EQ(0, run({"init", file}));
    // An SQL error goes to err with the message text and a failing exit. A missing store and an
    // unknown command fail too, the last printing the usage.
    EXPECT_NE(0, run({"sql", file, "select x from nowhere"}));
    EXPECT_NE(err.str().find("no such table"), std::string::npos) << err.str();
    EXPECT_NE(0, run({"sql", (dir / "missing.db").string(), "select 1"}));
    EXPECT_NE(0, run({"bogus"}));
    EXPECT_NE(err.str().find("usage"), std::string::npos);
}

// The template check: the shipped templates pass, a faulty one lists what is
// wrong and fails, a bad width or a missing file is told.
TEST_F(AdminCommand, ReportCheckListsWhatIsWrongWithATemplate) {
    // The template paths are relative, so the test must run from a folder beside report.
    EXPECT_EQ(0, run({"report", "check", "../report/posxp58.rpt"}));
    EXPECT_EQ("../report/posxp58.rpt: no problems found (32 cells)\n", out.str());
    EXPECT_EQ(0, run({"report", "check", "../report/pospjd.rpt", "--width", "32"}));

    const std::string file = (dir / "mine58.rpt").string();
    // The template holds four faults: an unknown command, columns wider than the paper, an @if
    // with no @endif and an unknown name.
    std::ofstream(file) << "@centre [bt1]\n@columns 20< 12>\n@row [g_name] | [pos_zje]\n"
                           "@if:hybh\n[yfj]\n";
    EXPECT_EQ(1, run({"report", "check", file}));
    EXPECT_EQ(file + ": line 1: unknown command @centre (printed as text)\n" + file +
                  ": line 2: the columns take 33 cells, the paper has 32\n" + file +
                  ": line 4: @if:hybh is not closed by @endif\n" + file +
                  ": line 5: unknown name [yfj]\n" + file + ": 4 problems found (32 cells)\n",
              out.str());
    // At 48 cells the columns fit, so only three problems remain.
    EXPECT_EQ(1, run({"report", "check", file, "--width", "48"}));
    EXPECT_NE(out.str().find("3 problems found (48 cells)"), std::string::npos) << out.str();

    // A picture that is not beside the template, a barcode that cannot be one.
    const std::string codes = (dir / "codes.rpt").string();
    // Checked without --width, this file is checked at 48 cells, as the expected text shows.
    std::ofstream(codes) << "@image logo.png\n@barcode 会员卡\n@barcode [hybh]\n";
    EXPECT_EQ(1, run({"report", "check", codes}));
    EXPECT_EQ(codes + ": line 1: @image logo.png: picture file not found\n" + codes +
                  ": line 2: @barcode 会员卡: a barcode holds letters, digits and English signs "
                  "only (printed as text)\n" +
                  codes + ": 2 problems found (48 cells)\n",
              out.str());

    // A width of 40 is refused with exit 2, and the message mentions --width 32. An unreadable
    // file also gives exit 2 with "cannot read".
    EXPECT_EQ(2, run({"report", "check", file, "--width", "40"}));
    EXPECT_NE(err.str().find("--width 32"), std::string::npos);
    EXPECT_EQ(2, run({"report", "check", (dir / "none.rpt").string()}));
    EXPECT_NE(err.str().find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace pos::test
