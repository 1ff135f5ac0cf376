// The goods search index finds exactly the goods the plain test finds, however
// and by whom the goods were written: the terminal, or another program on the
// store file that knows nothing of the index.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <random>
#include <string>
#include <vector>

#include "database/dbError.h"
#include "database/sqlText.h"
#include "database/sqliteGoodsSearch.h"
#include "support/testStore.h"

namespace pos::test {
namespace {

// Another program on the store file: a bare connection without the
// terminal's functions or tokenizer.
class OtherProgram {
  public:
    explicit OtherProgram(const std::string& path) {
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(db_, 5000);
    }
    ~OtherProgram() { sqlite3_close_v2(db_); }
    // Runs statements; the engine's message when they fail, else empty.
    std::string run(const std::string& sql) {
        char* err = nullptr;
        std::string msg;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK)
            msg = err ? err : "failed";
        sqlite3_free(err);
        return msg;
    }
    void addGoods(const std::string& code, const std::string& name, const std::string& letters,
                  const std::string& barcode) {
        ASSERT_EQ("", run("insert into jxc_goods (g_sn,g_name,g_jm,g_sptm) values (" +
                          sqlQuote(code) + "," + sqlQuote(name) + "," + sqlQuote(letters) + "," +
                          sqlQuote(barcode) + ")"));
    }

  private:
    sqlite3* db_ = nullptr;
};

// The goods ids a condition on jxc_goods a selects, in id order.
std::vector<long long> idsWhere(TestStore& store, const std::string& condition) {
    std::vector<long long> ids;
    Query& q = store.db.QuerySelect;
    store.db.openSelect("select a.id from jxc_goods a where " + condition + " order by a.id");
    for (q.first(); !q.eof(); q.next()) ids.push_back(q.fieldInt("id"));
    return ids;
}

// The index's answer and the plain test's, side by side.
void expectSameGoods(TestStore& store, const std::string& fragment) {
    SCOPED_TRACE("fragment: " + fragment);
    StoreBackend& backend = store.db.backend();
    const std::string indexed = backend.goodsContaining("a", fragment);
    EXPECT_NE(std::string::npos, indexed.find("goods_search")) << "the index was not used";
    EXPECT_EQ(idsWhere(store, backend.StoreBackend::goodsContaining("a", fragment)),
              idsWhere(store, indexed));
}

TEST(GoodsSearchTerms, SingleCharactersAndPairsWithLatinLettersInLowerCase) {
    using V = std::vector<std::string>;
    EXPECT_EQ((V{"a", "b", "ab", "颗", "b颗"}), goodsSearch::documentTerms("Ab颗"));
    EXPECT_EQ(V{}, goodsSearch::documentTerms(""));
    // A broken sequence counts byte by byte and never swallows the character after it.
    EXPECT_EQ((V{"\xE9", "颗", "\xE9颗"}), goodsSearch::documentTerms("\xE9颗"));

    struct Case {
        const char* fragment;
        const char* match;
    } cases[] = {
        {"", ""},
        {"K", R"("k")"},
        {"颗粒", R"("颗粒")"},
        {"颗粒剂", R"("颗粒" AND "粒剂")"},
        {"ABAB", R"("ab" AND "ba")"},  // a pair met twice is asked for once
        {"a\"", R"("a""")"},           // a double quote inside a term is doubled
        {"[%_", R"("[%" AND "%_")"},
        {"\xE9\xA2", ""},  // not well-formed: left to the plain test
    };
    for (const Case& c : cases) EXPECT_EQ(c.match, goodsSearch::matchExpression(c.fragment));
}

class GoodsSearchTest : public ::testing::Test {
  protected:
    void SetUp() {
        other.addGoods("K1001", "复方感冒灵颗粒", "FFGMLKL", "6901001");
        other.addGoods("K1002", "板蓝根颗粒", "BLGKL", "6901002");
        other.addGoods("K1003", "颗粒剂量杯", "klJLB", "6901003");
        other.addGoods("K_104", "维C_泡腾片", "WC_PTP", "69_1004");
        other.addGoods("K%105", "百分之百[纯]", "BFZB[C]", "69%1005");
        other.addGoods("K1006", "阿莫西林胶囊", "AMXLJN", "6901006");
        other.addGoods("k1007", "胶囊外壳", "jnwk", "");
        other.run("insert into jxc_goods (g_sn,g_name) values ('K1008',null)");
    }

    TestStore store;
    OtherProgram other{store.path()};
};

TEST_F(GoodsSearchTest, TheIndexFindsWhatThePlainTestFindsAfterOtherProgramsWrite) {
    expectSameGoods(store, "颗粒");  // the goods as first written are in the index
    // Written by the other program meanwhile: a rename, a new barcode, a goods
    // taken off sale, one deleted, one whose id changes, one written by the
    // terminal itself.
    ASSERT_EQ("", other.run("update jxc_goods set g_name='板蓝根冲剂' where g_sn='K1002'"));
    ASSERT_EQ("", other.run("update jxc_goods set g_sptm='6977007' where g_sn='k1007'"));
    ASSERT_EQ("", other.run("update jxc_goods set g_jy=1, g_sj=9 where g_sn='K1001'"));
    ASSERT_EQ("", other.run("delete from jxc_goods where g_sn='K1006'"));
    ASSERT_EQ("", other.run("update jxc_goods set id=id+100000 where g_sn='K1003'"));
    store.db.execSql(
        "insert into jxc_goods (g_sn,g_name,g_jm,g_sptm) values ('K1009','小儿颗粒','XEKL','')");

    for (const char* fragment :
         {"颗",   "颗粒",     "粒剂", "感冒灵颗粒", "板蓝根", "冲剂",
          "胶囊",                                                      // Chinese, 1 to 5 characters
          "K",    "k10",      "1",    "100",        "6977",   "0070",  // codes and barcodes
          "kl",   "KL",       "Kl",   "jLb",        "WC_",             // letter codes in any case
          "_",    "%",        "[",    "[C]",        "[纯]",   "69%",
          "K_1",                                // typed literally
          "西林", "无此商品", "Q",    "粒颗"})  // gone or never there
        expectSameGoods(store, fragment);
}

TEST_F(GoodsSearchTest, ARandomRunOfWritesKeepsTheIndexInStep) {
    std::mt19937 random(20261213);
    const std::vector<std::string> pieces = {"颗粒", "胶囊", "感冒", "K", "k", "_", "%",
                                             "[",    "1",    "2",    "A", "b", "灵"};
    const std::vector<std::string> characters = {"颗", "粒", "胶", "囊", "灵", "K", "k",
                                                 "_",  "%",  "[",  "1",  "2",  "A", "b"};
    auto text = [&] {
        std::string t;
        for (int n = 1 + random() % 4; n > 0; --n) t += pieces[random() % pieces.size()];
        return t;
    };
    std::vector<std::string> codes;
    for (int step = 0; step < 300; ++step) {
        const int kind = codes.empty() ? 0 : static_cast<int>(random() % 4);
        if (kind == 0) {
            codes.push_back("R" + std::to_string(step));
            other.addGoods(codes.back(), text(), text(), text());
        } else {
            const std::string code = sqlQuote(codes[random() % codes.size()]);
            const char* column = kind == 1 ? "g_name" : kind == 2 ? "g_jm" : "g_sptm";
            ASSERT_EQ("", other.run(std::string("update jxc_goods set ") + column + "=" +
                                    sqlQuote(text()) + " where g_sn=" + code));
            if (random() % 5 == 0) other.run("delete from jxc_goods where g_sn=" + code);
        }
        if (step % 30 == 29) {
            for (int k = 0; k < 6; ++k) {
                std::string fragment;
                for (int n = 1 + random() % 3; n > 0; --n)
                    fragment += characters[random() % characters.size()];
                expectSameGoods(store, fragment);
            }
        }
    }
}

TEST_F(GoodsSearchTest, AStoreWithoutTheIndexGetsItWhenOpened) {
    // As a store made before the index, or one whose triggers another program
    // dropped: goods written meanwhile are noted nowhere.
    ASSERT_EQ("", other.run("drop trigger goods_search_insert; drop table goods_search_queue"));
    other.addGoods("K2001", "新到颗粒", "XDKL", "6902001");
    store.db.openPath(store.path());
    EXPECT_EQ("0", store.value("select count(*) from goods_search_queue"));
    EXPECT_EQ("1",
              store.value("select count(*) from sqlite_master where name='goods_search_insert'"));
    for (const char* fragment : {"颗粒", "新到", "K2", "剂量"}) expectSameGoods(store, fragment);
}

TEST_F(GoodsSearchTest, WhileAnotherTillWritesTheSearchTestsEveryGoodsInstead) {
    // Goods noted but not yet in the index, and the store locked for writing.
    other.addGoods("K4001", "锁定颗粒", "SDKL", "");
    ASSERT_EQ("", other.run("begin immediate"));
    StoreBackend& backend = store.db.backend();
    const std::string condition = backend.goodsContaining("a", "锁定");
    EXPECT_EQ(backend.StoreBackend::goodsContaining("a", "锁定"), condition);
    EXPECT_EQ(1u, idsWhere(store, condition).size());
    ASSERT_EQ("", other.run("commit"));
    expectSameGoods(store, "锁定");
}

TEST_F(GoodsSearchTest, TheOtherProgramCanStillWriteGoodsWhileTheTerminalRuns) {
    // The triggers are plain SQL: nothing the other program lacks is called.
    EXPECT_EQ("", other.run("insert into jxc_goods (g_sn,g_name) values ('K3001','三号')"));
    EXPECT_EQ("", other.run("update jxc_goods set g_name='三号颗粒' where g_sn='K3001'"));
    EXPECT_EQ("",
              other.run("insert or replace into jxc_goods (g_sn,g_name) values ('K3001','替')"));
    EXPECT_EQ("", other.run("delete from jxc_goods where g_sn like 'K3%'"));
    expectSameGoods(store, "三号");
    expectSameGoods(store, "替");
}

}  // namespace
}  // namespace pos::test
