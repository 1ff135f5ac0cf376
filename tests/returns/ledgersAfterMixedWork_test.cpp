// After a random mix of sales, returns and edits of the stock rows behind the
// terminal's back (the back office inserting, changing, deleting and moving
// rows), the stock totals each warehouse keeps and the month rows written from
// them equal a full sum of the stock rows, and the running balances the
// postings left equal a recomputation of each ledger from its start.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "common/stockLedger.h"
#include "database/rounding.h"
#include "database/sqlText.h"
#include "saleToReturn.h"

namespace pos::test {
namespace {

class LedgersAfterMixedWork : public SaleReturnTest {
  protected:
    // "warehouse quantity value" per row of `sql`, the quantity at the store's
    // quantity decimals and the value to the cent: what a month row means.
    std::string rounded(const std::string& sql) {
        const int qd = ledgerQuantityDecimals(store.params);
        std::string r;
        const ResultSet rs = store.db.backend().query(sql);
        for (const auto& row : rs.rows)
            r += row[0].asText() + " " + sqlNumber(roundDec(row[1].asFloat(), qd)) + " " +
                 sqlNumber(roundDec(row[2].asFloat(), 2)) + "|";
        return r;
    }
    std::string fullSums() {
        return rounded(
            "select ck_sn,sum(kc_sl),sum(kc_sl*kc_cbj) from jxc_kcsp where ck_sn is not null "
            "group by ck_sn order by ck_sn");
    }
    // The running balances of a ledger, one line per account and row.
    std::string balances(const char* sql) {
        std::string r;
        for (const auto& row : store.db.backend().query(sql).rows)
            r += row[0].asText() + ":" + row[1].asText() + "\n";
        return r;
    }
    // Every account of a ledger recomputed from its first row on.
    template <typename Recalc>
    void recomputeAll(const char* accounts, Recalc recalc) {
        for (const auto& row : store.db.backend().query(accounts).rows)
            recalc(store.ctx, row[0].asText(), "2000-01-01");
    }

    std::vector<std::string> ids(const std::string& sql) {
        std::vector<std::string> r;
        for (const auto& row : store.db.backend().query(sql).rows) r.push_back(row[0].asText());
        return r;
    }
};

TEST_F(LedgersAfterMixedWork, EqualAFullRecomputation) {
    store.params.cs_kp = "1";  // invoicing: the invoice register gets its rows too
    decodeSettings(store.params);
    const char* barcodes[] = {"2001000000104", "2001000000111", "2001000000128"};
    const char* goodsOf[] = {"10000010", "10000011", "10000012"};
    const char* warehouses[] = {"'100001'", "'100002'", "'100003'"};
    std::mt19937 random(20240615);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto quantity = [&] { return sqlNumber((pick(40001) - 10000) / 100.0); };
    auto cost = [&] { return sqlNumber(pick(2000000) / 10000.0); };
    auto anyRow = [&] {
        const std::vector<std::string> rows = ids("select id from jxc_kcsp order by id");
        return rows[static_cast<size_t>(pick(static_cast<int>(rows.size())))];
    };

    std::vector<std::string> sales;
    int day = 15, sold = 0, returned = 0;
    for (int step = 0; step < 120; ++step) {
        // Now and then the next day, or a posting dated the day before the
        // latest (a till whose clock was behind): its rows land before others.
        if (pick(10) == 0 && day < 28) ++day;
        const int today = pick(12) == 0 && day > 15 ? day - 1 : day;
        store.clock.set({2024, 6, today, 10, pick(50), 0});
        switch (pick(8)) {
            case 0:
            case 1:
            case 2: {  // a sale of one to three goods
                const int first = pick(3), count = 1 + pick(3);
                for (int g = 0; g < count; ++g)
                    screen.setFilterGoods(barcodes[(first + g) % 3], prompt);
                if (store.value("select count(*) from jxc_lsxssp where gl_djh='" +
                                screen.saleNumber + "'") == "0")
                    break;
                setSoldQuantity(goodsOf[first], 1 + pick(3));
                sales.push_back(sell());
                ++sold;
                break;
            }
            case 3: {  // a return of a sale, whole or its first line
                if (sales.empty()) break;
                if (ret.setPosxsd(sales[static_cast<size_t>(pick(static_cast<int>(sales.size())))]))
                    break;
                if (pick(2)) {
                    const std::string lines = "gl_djh='" + ret.number() + "'";
                    store.db.execSql("delete from jxc_xsthsp where " + lines +
                                     " and id>(select min(id) from jxc_xsthsp where " + lines +
                                     ")");
                }
                ret.confirm(refund(ret.refundTotal()));
                ++returned;
                break;
            }
            case 4:  // a stock row entered by hand, in any warehouse
                store.db.execSql("insert into jxc_kcsp (ck_sn,g_sn,kc_sl,kc_cbj) values (" +
                                 std::string(warehouses[pick(3)]) + ",'X" + std::to_string(step) +
                                 "'," + quantity() + "," + cost() + ")");
                break;
            case 5:  // a quantity or a cost corrected
                store.db.execSql("update jxc_kcsp set " +
                                 (pick(2) ? "kc_sl=" + quantity() : "kc_cbj=" + cost()) +
                                 " where id=" + anyRow());
                break;
            case 6:  // a row deleted
                store.db.execSql("delete from jxc_kcsp where id=" + anyRow());
                break;
            default:  // a row moved to another warehouse
                store.db.execSql("update jxc_kcsp set ck_sn=" + std::string(warehouses[pick(3)]) +
                                 " where id=" + anyRow());
        }
    }
    ASSERT_GT(sold, 20);
    ASSERT_GT(returned, 5);

    // The totals kept, and the month rows written from them.
    const std::string full = fullSums();
    EXPECT_EQ(full, rounded("select ck_sn,hz_sl,hz_je from jxc_kchz order by ck_sn"));
    for (const char* w : {"100001", "100002"}) refreshStockMonth(store.ctx, w, "2024-06");
    openStockMonth(store.ctx, "2024-07");
    store.db.execSql("insert into jxc_ckxx (ck_sn) values ('100003')");
    openStockMonth(store.ctx, "2024-08");
    for (const char* month : {"2024-06", "2024-07", "2024-08"}) {
        const std::string rows = std::string(" from jxc_kcjs j where js_rq='") + month + "'";
        EXPECT_EQ(rounded("select ck_sn,(select sum(kc_sl) from jxc_kcsp k where "
                          "k.ck_sn=j.ck_sn),(select sum(kc_sl*kc_cbj) from jxc_kcsp k where "
                          "k.ck_sn=j.ck_sn)" +
                          rows + " order by ck_sn"),
                  rounded("select ck_sn,js_sl,js_zje" + rows + " order by ck_sn"))
            << month;
    }
    EXPECT_EQ("3", store.value("select count(*) from jxc_kcjs where js_rq='2024-08'"));

    // The running balances: kept by the postings, then recomputed from the start.
    const char* cash =
        "select xj_kmmc,xj_ljje from jxc_xjyh where xj_chk='1' order by xj_kmmc,xj_rq,id";
    const char* account =
        "select k_ghskh,k_ljje from jxc_ysyfk where k_type='kh' order by k_ghskh,k_rq,id";
    const char* invoices =
        "select fp_ghskh,fp_ljje from jxc_fpdjb where fp_check<>0 and fp_type='kh' "
        "order by fp_ghskh,fp_rq,id";
    const std::string keptCash = balances(cash), keptAccount = balances(account),
                      keptInvoices = balances(invoices);
    EXPECT_NE("", keptCash);
    EXPECT_NE("", keptAccount);
    EXPECT_NE("", keptInvoices);
    recomputeAll("select distinct xj_kmmc from jxc_xjyh where xj_chk='1'", recalcCashJournal);
    recomputeAll("select distinct k_ghskh from jxc_ysyfk where k_type='kh'", recalcBalances);
    recomputeAll("select distinct fp_ghskh from jxc_fpdjb where fp_check<>0 and fp_type='kh'",
                 recalcInvoiceBalances);
    EXPECT_EQ(keptCash, balances(cash));
    EXPECT_EQ(keptAccount, balances(account));
    EXPECT_EQ(keptInvoices, balances(invoices));
}

}  // namespace
}  // namespace pos::test
