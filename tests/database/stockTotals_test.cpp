// The stock totals the store keeps per warehouse (jxc_kchz): in step with
// every write of jxc_kcsp, whoever makes it, equal to a fresh sum of the rows,
// and added to a store made before they existed.
#include <gtest/gtest.h>

#include <random>

#include "database/sqlText.h"
#include "database/sqliteBackend.h"
#include "support/testStore.h"

namespace pos::test {
namespace {

class StockTotals : public ::testing::Test {
  protected:
    // "warehouse rows quantity value" of every warehouse, as the store keeps them.
    std::string kept() {
        return lines("select ck_sn,hz_hs,hz_sl,hz_je from jxc_kchz order by ck_sn");
    }
    // The same, summed afresh from the stock rows.
    std::string summed() {
        return lines(
            "select ck_sn,count(*),sum(kc_sl),sum(kc_sl*kc_cbj) from jxc_kcsp where ck_sn is "
            "not null group by ck_sn order by ck_sn");
    }
    std::string lines(const std::string& sql) {
        std::string r;
        const ResultSet rs = store.db.backend().query(sql);
        for (const auto& row : rs.rows) {
            for (const Value& v : row) r += (v.isNull() ? "0" : v.asText()) + " ";
            r.back() = '|';
        }
        return r;
    }
    SqliteBackend& backend() { return dynamic_cast<SqliteBackend&>(store.db.backend()); }
    void reopen() {
        store.db.backend().close();
        store.db.openPath(store.path());
    }

    TestStore store{false};
};

// The back office writes the stock rows with its own statements, on its own
// connection: every kind of change reaches the totals.
TEST_F(StockTotals, FollowEveryWriteOfTheStockRows) {
    SqliteBackend office(store.clock);
    office.open(store.path());
    struct Case {
        const char* what;
        const char* sql;
        const char* totals;
    } cases[] = {
        {"rows inserted",
         "insert into jxc_kcsp (ck_sn,g_sn,kc_sl,kc_cbj) values ('01','A',5,2),('01','B',3,1.5),"
         "('02','A',4,2.25)",
         "01 2 8 14.5|02 1 4 9|"},
        {"quantities changed", "update jxc_kcsp set kc_sl=kc_sl-1.5 where g_sn='A'",
         "01 2 6.5 11.5|02 1 2.5 5.625|"},
        {"a cost changed", "update jxc_kcsp set kc_cbj=3.1 where ck_sn='01' and g_sn='B'",
         "01 2 6.5 16.3|02 1 2.5 5.625|"},
        {"a row moved to another warehouse",
         "update jxc_kcsp set ck_sn='02' where ck_sn='01' and g_sn='B'",
         "01 1 3.5 7|02 2 5.5 14.925|"},
        {"a cost taken away: the row's value counts nothing",
         "update jxc_kcsp set kc_cbj=null where ck_sn='02' and g_sn='A'",
         "01 1 3.5 7|02 2 5.5 9.3|"},
        {"a row of no warehouse is in no total",
         "insert into jxc_kcsp (ck_sn,g_sn,kc_sl,kc_cbj) values (null,'C',7,1)",
         "01 1 3.5 7|02 2 5.5 9.3|"},
        {"... until it gets one", "update jxc_kcsp set ck_sn='03' where g_sn='C'",
         "01 1 3.5 7|02 2 5.5 9.3|03 1 7 7|"},
        {"a column not summed", "update jxc_kcsp set kc_xssl=kc_xssl+1,kc_zsl=9",
         "01 1 3.5 7|02 2 5.5 9.3|03 1 7 7|"},
        {"a warehouse's last row deleted", "delete from jxc_kcsp where ck_sn='01'",
         "02 2 5.5 9.3|03 1 7 7|"},
        {"every row deleted", "delete from jxc_kcsp", ""},
    };
    for (const Case& c : cases) {
        office.runScript(c.sql);
        EXPECT_EQ(c.totals, kept()) << c.what;
        EXPECT_EQ(summed(), kept()) << c.what;
    }
    // A write that fails leaves the totals as they were.
    office.runScript("insert into jxc_kcsp (ck_sn,g_sn,kc_sl,kc_cbj) values ('01','A',5,2)");
    office.begin();
    office.runScript("update jxc_kcsp set kc_sl=100");
    office.rollback();
    EXPECT_EQ("01 1 5 10|", kept());
}

// A running sum of `new - old` loses the digits below a large figure that is
// later taken back, and drifts over many edits; the kept totals read as a
// fresh sum reads.
TEST_F(StockTotals, DoNotDriftFromAFreshSum) {
    store.db.execSql(
        "insert into jxc_kcsp (ck_sn,g_sn,kc_sl,kc_cbj) values ('01','A',3,0.1),('01','B',1,0.2),"
        "('01','C',0.3,0.7)");
    // A cost typed with a slip of the hand, corrected again.
    for (const char* cost : {"1e15", "123456789012.34", "0.1"})
        store.db.execSql(std::string("update jxc_kcsp set kc_cbj=") + cost + " where g_sn='A'");
    EXPECT_EQ("01 3 4.3 0.71|", kept());
    EXPECT_EQ(summed(), kept());

    // Many edits of quantities and costs, rows coming and going.
    std::mt19937 random(5);
    for (int i = 0; i < 20; ++i)
        store.db.execSql("insert into jxc_kcsp (ck_sn,g_sn,kc_sl,kc_cbj) values ('02','G" +
                         std::to_string(i) + "',1,1)");
    for (int i = 0; i < 4000; ++i) {
        const std::string goods = "'G" + std::to_string(random() % 20) + "'";
        const double quantity = static_cast<int>(random() % 200001 - 50000) / 100.0;
        const double cost = static_cast<int>(random() % 5000000) / 10000.0;
        switch (random() % 4) {
            case 0:
                store.db.execSql("update jxc_kcsp set kc_sl=" + sqlNumber(quantity) +
                                 " where g_sn=" + goods);
                break;
            case 1:
                store.db.execSql("update jxc_kcsp set kc_cbj=" + sqlNumber(cost) +
                                 " where g_sn=" + goods);
                break;
            case 2:
                store.db.execSql("delete from jxc_kcsp where g_sn=" + goods);
                break;
            default:
                store.db.execSql("insert into jxc_kcsp (ck_sn,g_sn,kc_sl,kc_cbj) values ('02'," +
                                 goods + "," + sqlNumber(quantity) + "," + sqlNumber(cost) + ")");
        }
    }
    EXPECT_EQ(summed(), kept());
}

// A store made before the totals were kept, or one that lost a part of them,
// gets them again when it is opened, filled from its stock rows.
TEST_F(StockTotals, AreAddedToAStoreThatLacksThem) {
    const char* parts[] = {"drop trigger pos_kchz_ins", "drop trigger pos_kchz_upd",
                           "drop trigger pos_kchz_del", "drop view jxc_kchz",
                           "drop trigger pos_kchz_ins;drop trigger pos_kchz_upd;"
                           "drop trigger pos_kchz_del;drop view jxc_kchz;drop table pos_kchz"};
    store.db.execSql(
        "insert into jxc_kcsp (ck_sn,g_sn,kc_sl,kc_cbj) values ('01','A',5,2),('02','A',1,3)");
    for (const char* missing : parts) {
        backend().runScript(missing);
        // Written while a part is missing: the totals, if any, fall behind.
        store.db.execSql("update jxc_kcsp set kc_sl=kc_sl+1,kc_cbj=kc_cbj+0.5");
        store.db.execSql("insert into jxc_kcsp (ck_sn,g_sn,kc_sl,kc_cbj) values ('03','A',1,1)");
        store.db.execSql("delete from jxc_kcsp where ck_sn='03'");
        reopen();
        EXPECT_EQ(summed(), kept()) << missing;
        EXPECT_EQ("5", store.value("select count(*) from sqlite_master where name like '%kchz%'"))
            << missing;
        store.db.execSql("update jxc_kcsp set kc_sl=kc_sl*2 where ck_sn='01'");
        EXPECT_EQ(summed(), kept()) << missing;
    }
}

}  // namespace
}  // namespace pos::test
