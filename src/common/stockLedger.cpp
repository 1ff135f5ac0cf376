#include "common/stockLedger.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "common/defaultLookups.h"
#include "common/operationLog.h"
#include "common/reservedCodes.h"
#include "common/textGuards.h"
#include "database/dataModule.h"
#include "database/dbError.h"
#include "database/posContext.h"
#include "database/rounding.h"
#include "database/sqlText.h"
#include "database/systemParameters.h"

namespace pos {

namespace {

// A running balance is written only where it changes: rows of the same day
// before the new one keep theirs, and a busy day would otherwise rewrite
// thousands of rows for every sale. The figures that result are the same.
bool changed(const Query& q, const char* column, double value) {
    const Value old = q.field(column);
    return old.isNull() || old.asText() != sqlNumber(value);
}

// Every rounding of the ledgers nudges the value up first, so an amount stored
// as 10.00499… (10.005) still rounds up.
double ledgerRound(double value, int decimals) { return roundDec(value + 0.000000001, decimals); }

bool oneOf(const std::string& flag, std::initializer_list<std::string_view> codes) {
    for (std::string_view c : codes)
        if (flag == c) return true;
    return false;
}

bool isInbound(const std::string& f) {
    return oneOf(f, {"cj", "sc", "pd", "ct", "st", "db", "bh", "cf", "kb", "bs", "by", "jg", "pl",
                     "bf", "wp", "ws", "wt", "qc", "hh"});
}

bool isOutbound(const std::string& f) { return oneOf(f, {"xs", "xt", "lt", "ly", "dh", "jh"}); }

// Inbound kinds that re-price the stock; the transfers and similar kinds only
// when they bring goods in.
bool isAverageCostKind(const std::string& f, double quantity) {
    if (oneOf(f, {"cj", "ct", "jg", "sc", "st", "qc", "kb", "ws", "pd"})) return true;
    return quantity > 0 && oneOf(f, {"db", "bh", "cf"});
}

// Kinds whose unit price becomes the average cost when the stock comes out at zero.
bool isUnitPriceFallbackKind(const std::string& f, double quantity) {
    return f != "qc" && isAverageCostKind(f, quantity);
}

// The query's row-id column as text.
std::string rowId(const Query& q) { return q.fieldText("id"); }

// A ledger whose rows carry a running balance: `rows` picks the ledger's rows
// (a customer's account, a cash account), `next` gives a row's balance from
// the one before it.
struct RunningBalance {
    const char* table;
    std::string rows;
    const char* dateColumn;
    const char* balanceColumn;
    std::function<double(double before, const Query& row)> next;
};

// Recomputes the balances of every row from `date` on, in date and id order,
// starting from the last balance strictly before that date (every row of the
// date itself is recomputed); returns the last balance.
//
// When the account's last row is of that date (the row a posting has just
// appended), only that row can be out of step: its balance follows from the
// row before it, so two rows are read instead of every row of a busy day.
// The stored balance of the row before is the text the full recomputation
// wrote for it, and the amounts carry cents, so the sum is the same text.
double recalcRunningBalance(TF_DataModule& db, Query& q, const RunningBalance& l,
                            const std::string& date) {
    const std::string table = l.table, balanceColumn = l.balanceColumn;
    const std::string dateColumn = l.dateColumn, d = sqlQuote(date);
    db.openSql(q, "select top 2 * from " + table + " where " + l.rows + " order by " + dateColumn +
                      " desc,id desc");
    if (!q.isEmpty() && q.fieldText(l.dateColumn) == date) {
        q.next();
        const double before = q.eof() ? 0 : numberOrZero(q.fieldText(l.balanceColumn));
        q.first();
        const double balance = l.next(before, q);
        if (changed(q, l.balanceColumn, balance))
            db.execSql("update " + table + " set " + balanceColumn + "=" + sqlNumber(balance) +
                       " where id=" + rowId(q));
        q.close();
        return balance;
    }
    double balance = numberOrZero(db.getSqlValue(
        "select top 1 " + balanceColumn + " from " + table + " where " + l.rows + " and " +
        dateColumn + "<" + d + " order by " + dateColumn + " desc,id desc"));
    db.openSql(q, "select * from " + table + " where " + l.rows + " and " + dateColumn + ">=" + d +
                      " order by " + dateColumn + ",id");
    for (q.first(); !q.eof(); q.next()) {
        balance = l.next(balance, q);
        if (changed(q, l.balanceColumn, balance))
            db.execSql("update " + table + " set " + balanceColumn + "=" + sqlNumber(balance) +
                       " where id=" + rowId(q));
    }
    q.close();
    return balance;
}

}  // namespace

int ledgerPriceDecimals(const SystemParameters& params) {
    return params.cs_xsws >= 0 && params.cs_xsws <= 6 ? params.cs_xsws : 2;
}

int ledgerQuantityDecimals(const SystemParameters& params) { return params.cs_cbjs; }

int ledgerAmountDecimals(const SystemParameters& params) {
    if (!params.roundLineAmounts) return ledgerPriceDecimals(params);
    return params.amountDecimals >= 0 ? params.amountDecimals : 2;
}

// ---------------------------------------------------------------------------
// Monthly stock totals

void openStockMonth(PosContext& ctx, const std::string& month) {
    TF_DataModule& db = ctx.db;
    Query& q = db.QuerySelect;

    // 1. The placeholder stock row of every warehouse.
    db.openSelect(
        "select ck_sn from jxc_ckxx where (ck_sn not in (select ck_sn from jxc_kcsp where "
        "g_sn=" +
        sqlQuote(kPlaceholderGoods) + "))");
    for (q.first(); !q.eof(); q.next())
        db.execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,ck_sn,g_sn,kc_zsl) values (0,0,0," +
                   sqlQuote(q.fieldText("ck_sn")) + "," + sqlQuote(kPlaceholderGoods) + ",0)");

    // 2. Warehouses without their row for the month; none: the month is open.
    db.openSelect(
        "select ck_sn from jxc_ckxx where ck_sn not in (select ck_sn from jxc_kcjs where js_rq=" +
        sqlQuote(month) + ") order by ck_sn");
    if (q.isEmpty()) {
        q.close();
        return;
    }

    // 3. The month rows, all figures 0.
    for (q.first(); !q.eof(); q.next())
        db.execSql(
            "insert into jxc_kcjs "
            "(js_rq,js_sl,js_zje,ck_sn,js_xssl,js_xsje,js_cgsl,js_cgje,js_xslr,js_xscb) select " +
            sqlQuote(month) +
            ",0,0,ck_sn,0,0,0,0,0,0 from jxc_ckxx where ck_sn=" + sqlQuote(q.fieldText("ck_sn")));

    // 4. The totals of every warehouse that has stock rows.
    db.openSelect("select ck_sn,hz_sl,hz_je from jxc_kchz order by ck_sn");
    for (q.first(); !q.eof(); q.next())
        db.execSql("update jxc_kcjs set js_sl=" + orZero(q.fieldText("hz_sl")) +
                   ",js_zje=" + orZero(q.fieldText("hz_je")) + " where js_rq=" + sqlQuote(month) +
                   " and ck_sn=" + sqlQuote(q.fieldText("ck_sn")));
    q.close();
}

void refreshStockMonth(PosContext& ctx, const std::string& warehouse, const std::string& month) {
    TF_DataModule& db = ctx.db;
    Query& q = db.QuerySelect;
    db.openSelect("select hz_sl,hz_je from jxc_kchz where ck_sn=" + sqlQuote(warehouse));
    // No row: the warehouse has no stock rows, which sum to 0.
    const std::string sl = q.isEmpty() ? "0" : orZero(q.fieldText("hz_sl"));
    const std::string zje = q.isEmpty() ? "0" : orZero(q.fieldText("hz_je"));
    q.close();
    db.execSql("update jxc_kcjs set js_sl=" + sl + ",js_zje=" + zje +
               " where js_rq=" + sqlQuote(month) + " and ck_sn=" + sqlQuote(warehouse));
}

// ---------------------------------------------------------------------------
// Goods out of stock

void takeOutOfStock(PosContext& ctx, const std::string& warehouse, const StockOut& out, bool sale) {
    TF_DataModule& db = ctx.db;
    const std::string g = sqlQuote(out.goods), ck = sqlQuote(warehouse);
    const std::string qty = orZero(out.quantity), delivered = orZero(out.delivered);
    if (recordExists(ctx, "jxc_kcsp", "g_sn", "where ck_sn=" + ck + " and g_sn=" + g))
        db.execSql("update jxc_kcsp set " + (sale ? "kc_xssl=kc_xssl+" + qty + "," : "") +
                   "kc_sl=kc_sl-(" + delivered + "),kc_zsl=kc_zsl-(" + qty + ") where ck_sn=" + ck +
                   " and g_sn=" + g);
    else
        db.execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn,kc_zsl) values (" +
                   sqlNumber(-Value::text(delivered).asFloat()) + "," + orZero(out.cost) + "," +
                   (sale ? qty : "0") + "," + g + "," + ck + "," +
                   sqlNumber(-Value::text(qty).asFloat()) + ")");
    db.execSql("update jxc_goods set g_kc=g_kc-(" + delivered + ")" +
               (sale ? ",g_xspl=g_xspl+1" : "") + " where g_sn=" + g);
    recalcGoodsList(ctx, out.ledgerRow);
    // A negative quantity (a return) puts the goods back into their batch.
    if (out.byBatch && Value::text(delivered).asFloat() != 0)
        deductBatchStock(ctx, out.goods, warehouse, qty, out.expiry, out.batch,
                         out.sterilisationBatch, out.productionDate);
}

void finishStockPosting(PosContext& ctx, const std::string& warehouse, const std::string& month,
                        const std::string& logText) {
    writeLog(ctx, logText);
    openStockMonth(ctx, month);
    refreshStockMonth(ctx, warehouse, month);
}

// ---------------------------------------------------------------------------
// Stock per batch

void deductBatchStock(PosContext& ctx, const std::string& goods, const std::string& warehouse,
                      const std::string& quantity, const std::string& expiry,
                      const std::string& batch, const std::string& sterilisationBatch,
                      const std::string& productionDate) {
    if (quantity == "0") return;
    // The quantity is pasted as given inside parentheses (a negative one adds);
    // it must be a number, never a piece of statement.
    double parsed = 0;
    if (!parseNumber(quantity, parsed))
        throw ConversionError("'" + quantity + "' is not a valid quantity");

    TF_DataModule& db = ctx.db;
    const std::string g = sqlQuote(goods);
    const std::string w = sqlQuote(warehouse);
    const std::string found =
        batch.empty()
            ? db.getSqlValue("select top 1 id from jxc_tkc where ck_sn=" + w + " and g_sn=" + g +
                             " and t_ph='' ")
            : db.getSqlValue("select top 1 id from jxc_tkc where ck_sn=" + w + " and g_sn=" + g +
                             " and t_yxq=" + sqlQuote(expiry) + " and t_ph=" + sqlQuote(batch) +
                             " and t_scrq=" + sqlQuote(productionDate) +
                             " and t_mjph=" + sqlQuote(sterilisationBatch));
    if (found.empty()) {
        // The receipt date takes the production date.
        db.execSql(
            "insert into jxc_tkc (g_sn,t_jhrq,t_ph,t_yxq,t_sl,ck_sn,t_scrq,t_mjph) values (" + g +
            "," + sqlQuote(productionDate) + "," + sqlQuote(batch) + "," + sqlQuote(expiry) +
            ",-1*(" + quantity + ")," + w + "," + sqlQuote(productionDate) + "," +
            sqlQuote(sterilisationBatch) + ")");
    } else if (!batch.empty()) {
        db.execSql("update jxc_tkc set t_sl=t_sl-(" + quantity + ") where g_sn=" + g +
                   " and ck_sn=" + w + " and t_yxq=" + sqlQuote(expiry) +
                   " and t_ph=" + sqlQuote(batch) + " and t_mjph=" + sqlQuote(sterilisationBatch) +
                   " and t_scrq=" + sqlQuote(productionDate));
    } else {
        db.execSql("update jxc_tkc set t_sl=t_sl-(" + quantity + ") where g_sn=" + g +
                   " and ck_sn=" + w + " and t_ph='' ");
    }
}

// ---------------------------------------------------------------------------
// Customer account ledger

std::string getLastBalance(PosContext& ctx, const std::string& customer, const std::string& date) {
    return orZero(ctx.db.getSqlValue(
        "select top 1 k_ljje from jxc_ysyfk where k_type='kh' and k_ghskh=" + sqlQuote(customer) +
        " and k_rq<=" + sqlQuote(date) + " order by k_rq desc,id desc"));
}

void recalcBalances(PosContext& ctx, const std::string& customer, const std::string& date) {
    const double balance = recalcRunningBalance(
        ctx.db, ctx.db.QuerySelect,
        {"jxc_ysyfk", "k_type='kh' and k_ghskh=" + sqlQuote(customer), "k_rq", "k_ljje",
         [](double before, const Query& r) {
             return before + r.fieldFloat("k_qcje") + r.fieldFloat("k_yfje") -
                    r.fieldFloat("k_sfje");
         }},
        date);
    ctx.db.execSql("update jxc_khxx set kh_lwje=" + sqlNumber(balance) +
                   " where kh_sn=" + sqlQuote(customer));
}

// ---------------------------------------------------------------------------
// Invoice register

std::string getLastInvoiceBalance(PosContext& ctx, const std::string& customer,
                                  const std::string& date) {
    return orZero(ctx.db.getSqlValue(
        "select top 1 fp_ljje from jxc_fpdjb where fp_check<>0 and fp_type='kh' and fp_ghskh=" +
        sqlQuote(customer) + " and fp_rq<=" + sqlQuote(date) + " order by fp_rq desc,id desc"));
}

void recalcInvoiceBalances(PosContext& ctx, const std::string& customer, const std::string& date) {
    recalcRunningBalance(
        ctx.db, ctx.db.QuerySelect,
        {"jxc_fpdjb", "fp_check<>0 and fp_type='kh' and fp_ghskh=" + sqlQuote(customer), "fp_rq",
         "fp_ljje",
         [](double before, const Query& r) {
             return r.fieldFloat("fp_qcje") + before + r.fieldFloat("fp_yfje") -
                    r.fieldFloat("fp_kpje");
         }},
        date);
}

// ---------------------------------------------------------------------------
// Cash and bank journal

void recalcCashJournal(PosContext& ctx, const std::string& account, const std::string& date) {
    recalcRunningBalance(
        ctx.db, ctx.db.QueryTmp2,
        {"jxc_xjyh", "xj_chk='1' and xj_kmmc=" + sqlQuote(account), "xj_rq", "xj_ljje",
         [](double before, const Query& r) { return before + r.fieldFloat("xj_je"); }},
        date);
}

// ---------------------------------------------------------------------------
// Goods movement ledger

void recalcGoodsList(PosContext& ctx, const std::string& id) {
    TF_DataModule& db = ctx.db;
    Query& q = db.QueryTmp2;
    const int priceDecimals = ledgerPriceDecimals(ctx.params);
    const int qtyDecimals = ledgerQuantityDecimals(ctx.params);
    const int amountDecimals = ledgerAmountDecimals(ctx.params);

    // 1. The changed row: its goods, warehouse and date.
    textToInteger(id);  // a row id, never a piece of statement: otherwise ConversionError
    const std::string rowSelect =
        "select gl_djh,g_sn,gl_kdrq,gl_chkrq,ck_sn,gl_pjjj,gl_flag from jxc_goodslist where id=";
    db.openSql(q, rowSelect + id);
    if (q.isEmpty()) return;
    const std::string g = sqlQuote(q.fieldText("g_sn"));
    const std::string w = sqlQuote(q.fieldText("ck_sn"));
    const std::string date = sqlQuote(q.fieldText("gl_kdrq"));

    // 2. Starting point: the latest row strictly before the date.
    double Q = 0, P = 0, V = 0;
    db.openSql(q, "select top 1 gl_kc,gl_pjjj,gl_kczje from jxc_goodslist where g_sn=" + g +
                      " and ck_sn=" + w + " and gl_kdrq<" + date +
                      " order by gl_kdrq desc,id desc");
    if (!q.isEmpty()) {
        Q = q.fieldFloat("gl_kc");
        P = q.fieldFloat("gl_pjjj");
        V = q.fieldFloat("gl_kczje");
    } else {
        P = numberOrZero(db.getSqlValue("select g_pjjj from jxc_goods where g_sn=" + g));
    }
    std::string Qt = sqlNumber(Q), Vt = sqlNumber(V);

    // 3. Every row from the date on, in ledger order.
    db.openSql(q, "select * from jxc_goodslist where g_sn=" + g + " and ck_sn=" + w +
                      " and gl_kdrq>=" + date + " order by gl_kdrq,id");
    double Qb = 0, Vb = 0;
    for (q.first(); !q.eof(); q.next()) {
        const double s = q.fieldFloat("gl_sl");
        const double j = q.fieldFloat("gl_je");
        const double d = q.fieldFloat("gl_dj");
        const std::string flag = q.fieldText("gl_flag");
        const std::string rid = rowId(q);
        if (q.fieldText("gl_sqsl") != Qt || q.fieldText("gl_sqje") != Vt)
            db.execSql("update jxc_goodslist set gl_sqsl=" + Qt + ",gl_sqje=" + Vt +
                       " where id=" + rid);

        // 4. The running quantity; inbound rows also give the stock and value
        // the average cost is taken over, in absolute values when the inbound
        // quantity reverses the sign of the stock.
        if (isInbound(flag)) {
            double qa = Q, va = V, sa = s, ja = j;
            if ((s > 0 && Q < 0) || (s < 0 && Q > 0)) {
                qa = std::fabs(qa);
                sa = std::fabs(sa);
                ja = std::fabs(ja);
                va = std::fabs(va);
            }
            Q = Q + s;
            Qb = qa + sa;
            Vb = va + ja;
        } else if (isOutbound(flag)) {
            Q = Q - s;
        }

        // 5. Re-pricing.
        if (isAverageCostKind(flag, s) && Q != 0 && Qb != 0) {
            Q = ledgerRound(Q, qtyDecimals);
            if (Q != 0) P = std::fabs(Vb / Qb);
        }
        // 6. Stock at zero: the row's unit price.
        if (isUnitPriceFallbackKind(flag, s) && Q == 0 && Qb != 0) P = d;

        // 7. Rounding and the stock value at the average cost.
        P = ledgerRound(P, priceDecimals);
        Q = ledgerRound(Q, qtyDecimals);
        V = Q == 0 ? 0 : ledgerRound(P * Q, amountDecimals);

        // 8.
        if (changed(q, "gl_pjjj", P) || changed(q, "gl_kc", Q) || changed(q, "gl_kczje", V))
            db.execSql("update jxc_goodslist set gl_pjjj=" + sqlNumber(P) +
                       ",gl_kc=" + sqlNumber(Q) + ",gl_kczje=" + sqlNumber(V) + " where id=" + rid);
        Qt = sqlNumber(Q);
        Vt = sqlNumber(V);
    }
}

}  // namespace pos
