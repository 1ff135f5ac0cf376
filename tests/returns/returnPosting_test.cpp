/*
 * Tests that confirming a sale's return posts it into every ledger: the cash journal, the customer
 * account, the invoice register, the goods list, the stock and batch rows, the log and the stock
 * month. Each run sells first, takes a snapshot of the balances and stock, loads the sale with
 * setPosxsd, then confirms; the expectations are those snapshots moved by the 2 units and 178
 * returned.
 */
#include "returns/returnPosting.h"

#include <gtest/gtest.h>

#include "returns/saleToReturn.h"

namespace pos::test {
namespace {

using ReturnPostingTest = SaleReturnTest;

// Two boxes of strips (89 each, cost 52, by batch) sold and returned: the cash
// journal pays 178 out, the customer account and the invoice register keep
// their balances, the goods come back into the warehouse, the goods' stock and
// their batch, and the quantity sold goes down. Warehouse and batch rows that
// are gone by then are made again; without invoicing no invoice row is written.
TEST_F(ReturnPostingTest, TheReturnIsBookedIntoTheLedgers) {
    // The two cases run one after the other on the same store, each with a sale of its own.
    struct Case {
        const char* invoicing;  // cs_kp
        bool stockRowsGone;
    } cases[] = {{"1", false}, {"0", true}};
    const std::string strips = " where ck_sn='100001' and g_sn='10000010'";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("cs_kp ") + c.invoicing);
        store.params.cs_kp = c.invoicing;
        decodeSettings(store.params);
        scan("2001000000104");
        setSoldQuantity("10000010", 2);
        const std::string sale = sell();
        const std::string onSale = " where gl_djh='" + sale + "'";
        // These snapshots are taken after the sale and before the return, so each expectation
        // below is a difference from them.
        const std::string cash = v("select xj_ljje from jxc_xjyh" + onSale);
        const std::string account = v("select kh_lwje from jxc_khxx where kh_sn='100001'");
        const int stock = std::stoi(v("select kc_sl from jxc_kcsp" + strips));
        const int sold = std::stoi(v("select kc_xssl from jxc_kcsp" + strips));
        const int goods = std::stoi(v("select g_kc from jxc_goods where g_sn='10000010'"));
        const int batch = std::stoi(v("select sum(t_sl) from jxc_tkc" + strips));
        // The stock and batch rows are removed after the sale, so the confirm has to write them
        // again.
        if (c.stockRowsGone) {
            store.db.execSql("delete from jxc_kcsp" + strips);
            store.db.execSql("delete from jxc_tkc" + strips);
        }

        // A falsy result from setPosxsd means the sale loaded; confirm returns the new return's
        // number.
        ASSERT_FALSE(ret.setPosxsd(sale));
        const std::string n = ret.confirm(refund(m("178")));
        const std::string w = " where gl_djh='" + n + "'";

        EXPECT_EQ("-178|顾客退货|现金", v("select xj_je from jxc_xjyh" + w) + "|" +
                                            v("select xj_dlx from jxc_xjyh" + w) + "|" +
                                            v("select xj_kmmc from jxc_xjyh" + w));
        // The return's journal row carries on from the sale's running balance: the sale's balance
        // less 178.
        EXPECT_EQ(std::stod(cash) - 178, std::stod(v("select xj_ljje from jxc_xjyh" + w)));
        EXPECT_EQ("XT|顾客退货单|-178|-178", v("select k_djlx from jxc_ysyfk" + w) + "|" +
                                                 v("select k_djtxt from jxc_ysyfk" + w) + "|" +
                                                 v("select k_yfje from jxc_ysyfk" + w) + "|" +
                                                 v("select k_sfje from jxc_ysyfk" + w));
        // The amount owed and the amount paid are both -178, so the customer's balance ends where
        // it was.
        EXPECT_EQ(account, v("select kh_lwje from jxc_khxx where kh_sn='100001'"));
        if (*c.invoicing == '1') {
            EXPECT_EQ("XT|-178|-178", v("select fp_djlx from jxc_fpdjb" + w) + "|" +
                                          v("select fp_yfje from jxc_fpdjb" + w) + "|" +
                                          v("select fp_kpje from jxc_fpdjb" + w));
            // The invoice row's owed and invoiced amounts cancel, leaving the running balance
            // equal to the sale's.
            EXPECT_EQ(v("select fp_ljje from jxc_fpdjb" + onSale),
                      v("select fp_ljje from jxc_fpdjb" + w));
        } else {
            EXPECT_EQ("0", v("select count(*) from jxc_fpdjb" + w));
        }

        // The goods-list row books the return as negative stock movement and points back to the
        // sale through gl_djh2.
        EXPECT_EQ("xt|-2|-178|2|99|" + sale + "|2024-06-15",
                  v("select gl_flag from jxc_goodslist" + w) + "|" +
                      v("select gl_sl from jxc_goodslist" + w) + "|" +
                      v("select gl_zje from jxc_goodslist" + w) + "|" +
                      v("select gl_sysl from jxc_goodslist" + w) + "|" +
                      v("select gl_fdmc from jxc_goodslist" + w) + "|" +
                      v("select gl_djh2 from jxc_goodslist" + w) + "|" +
                      v("select gl_kdrq from jxc_goodslist" + w));
        EXPECT_EQ(std::to_string(goods + 2), v("select g_kc from jxc_goods where g_sn='10000010'"));
        if (c.stockRowsGone) {
            // The remade stock row holds only the 2 returned units, with -2 sold and the cost of
            // 52 taken from the sale.
            EXPECT_EQ("2|2|-2|52", v("select kc_sl from jxc_kcsp" + strips) + "|" +
                                       v("select kc_zsl from jxc_kcsp" + strips) + "|" +
                                       v("select kc_xssl from jxc_kcsp" + strips) + "|" +
                                       v("select kc_cbj from jxc_kcsp" + strips));
            EXPECT_EQ("1|2", v("select count(*) from jxc_tkc" + strips) + "|" +
                                 v("select t_sl from jxc_tkc" + strips));
        } else {
            EXPECT_EQ(std::to_string(stock + 2), v("select kc_sl from jxc_kcsp" + strips));
            EXPECT_EQ(std::to_string(sold - 2), v("select kc_xssl from jxc_kcsp" + strips));
            EXPECT_EQ(std::to_string(batch + 2), v("select sum(t_sl) from jxc_tkc" + strips));
            // The goods list records the warehouse stock as it stood after the return was added.
            EXPECT_EQ(std::to_string(stock + 2),
                      v("select gl_kc from jxc_goodslist" + w));  // the running stock
        }
        EXPECT_EQ("审核顾客退货单" + n + "，共1种商品",
                  v("select top 1 log_note from jxc_log order by id desc"));
        // Confirming in both cases leaves a single month row, so the confirm never writes a second
        // one.
        EXPECT_EQ("1", v("select count(*) from jxc_kcjs where js_rq='2024-06' and ck_sn='100001'"));
    }
}

// A return whose customer is gone from the store would book nameless rows: it
// is refused, and nothing of the confirm stays.
TEST_F(ReturnPostingTest, AReturnWithoutItsCustomerIsRefused) {
    scan("2001000000128");
    const std::string sale = sell();
    ASSERT_FALSE(ret.setPosxsd(sale));
    store.db.execSql("delete from jxc_khxx where kh_sn='100001'");
    // The snapshot is taken after the customer is deleted; the refused confirm has to leave it
    // exactly as it was.
    const std::string before = state();
    try {
        ret.confirm(refund(m("3")));
        ADD_FAILURE() << "booked";
    } catch (const Refusal& e) {
        EXPECT_EQ(kReturnHeaderMissingMessage, e.message());
    }
    EXPECT_EQ(before, state());
}

}  // namespace
}  // namespace pos::test
