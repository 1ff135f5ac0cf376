/*
 * Posts a confirmed return into the books in one transaction. The header is read first, with its
 * salesperson, customer and warehouse, and the cash journal, the customer account and, when the
 * parameter is set, the invoice register are booked from it. The return's goods lines are then
 * copied into the goods ledger as 'xt' rows. Those rows are read back by document number to put
 * each one's goods into stock, and the stock month is finished with a log line. The ledger insert
 * must come before the stock loop, because the loop reads the rows it wrote.
 */
#include "returns/returnPosting.h"

#include <optional>

#include "common/documentBooking.h"
#include "common/reservedCodes.h"
#include "common/stockLedger.h"
#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "database/sqlText.h"
#include "database/systemParameters.h"
#include "document/workingDocument.h"
#include "platform/clock.h"
#include "platform/refusal.h"

namespace pos {

void postReturnDocument(PosContext& ctx, const std::string& number) {
    TF_DataModule& db = ctx.db;
    const std::string n = sqlQuote(number);
    const WorkingDocument document(ctx, kReturnDocument, number);
    TF_DataModule::Transaction tx(db);

    // Booked without its salesperson, customer or warehouse, the rows would
    // carry empty names: refused, and rolled back with the caller's writing.
    const std::optional<BookedDocument> header =
        readBookedDocument(ctx, "jxc_xsthd", "th_", number);
    if (!header) throw Refusal(kReturnHeaderMissingMessage);
    const BookedDocument& h = *header;

    bookCashJournal(ctx, h, kReturnBooking);
    // A provisional balance; recalcBalances rewrites it by the ledger's rule.
    const double balance = Value::text(getLastBalance(ctx, h.customer, h.date)).asFloat() +
                           Value::text(h.paid).asFloat() - Value::text(h.due).asFloat();
    // Example of the provisional balance: a last balance of 200, paid 30 and due 50 give 200 + 30
    // - 50 = 180.
    bookCustomerAccount(ctx, h, kReturnBooking, h.due, balance);
    if (ctx.params.invoiceRegister) bookInvoiceRegister(ctx, h, kReturnBooking, h.due);

    // Unit, tax, retail and cost prices are divided by g_zhxs, and quantity, total, amount, tax
    // amount and total cost are negated; profit is th_zcb - th_je. The checker is the operator and
    // the check date is today. The joins are inner, so a line is copied only when its goods exist
    // and its header's user, warehouse and customer exist. The placeholder goods line is left out.
    db.execSql(
        "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,"
        "gl_zje,gl_lr,gl_dzl,u_name,a_name,ck_sn,ck_name,ghs_sn,ghs_name,gg_name,color_name,"
        "gl_sysl,gl_fdmc,gl_dqkc,t_yxq,t_ph,t_mjph,gl_kc,gl_pjjj,gl_kczje,gl_checker,gl_chkrq,"
        "gl_sqsl,gl_sqje,gl_bz,gl_note,t_scrq,gl_tax,gl_taxdj,gl_taxje,gl_je,gl_lsj,gl_cbj,"
        "gl_zcb,gl_djh2) select 'xt' as glflag,b.gl_djh,c.th_xsrq,b.g_sn,d.g_name,d.g_jm,"
        "d.dw_name,b.th_dj/b.g_zhxs,-1*b.th_zsl,-1*b.th_zje,b.th_zcb-b.th_je as lr,b.th_dzl,"
        "e.u_name,b.a_name,c.ck_sn,f.ck_name,c.kh_sn,g.kh_name,d.gg_name,d.color_name,b.th_sl,"
        "'',0,b.t_yxq,b.t_ph,b.t_mjph,0,d.g_pjjj,0," +
        sqlQuote(ctx.session.operatorName) + "," + sqlQuote(ctx.clock.now().date()) +
        ",0,0,b.th_bz,c.th_note,b.t_scrq,b.th_tax,b.th_taxdj/b.g_zhxs,-1*b.th_taxje,-1*b.th_je,"
        "b.th_lsj/b.g_zhxs,b.th_cbj/b.g_zhxs,-1*b.th_zcb,b.gl_djh2 from jxc_xsthsp b,jxc_xsthd "
        "c,jxc_goods d,jxc_user e,jxc_ckxx f,jxc_khxx g where b.gl_djh=c.gl_djh and "
        "b.g_sn=d.g_sn and c.u_sn=e.u_sn and c.ck_sn=f.ck_sn and c.kh_sn=g.kh_sn and b.g_sn<>" +
        sqlQuote(kPlaceholderGoods) + " and " + document.lines("b.") + " order by b.id");

    // Each row's quantity is negative: the goods go back on the shelf and
    // into their batch, and the quantity sold goes down.
    Query& q = db.QuerySelect;
    // Every goods-ledger row under this number is read in id order, including the rows just
    // inserted.
    db.openSelect(
        "select id,g_sn,gl_sl,gl_cbj,t_yxq,t_ph,t_mjph,t_scrq from jxc_goodslist where gl_djh=" +
        n + " order by id");
    const int rows = q.recordCount();
    for (q.first(); !q.eof(); q.next()) {
        const std::string quantity = q.fieldText("gl_sl");
        StockOut back{q.fieldText("id"),
                      q.fieldText("g_sn"),
                      quantity,
                      quantity,
                      q.fieldText("gl_cbj"),
                      true,
                      q.fieldText("t_yxq"),
                      q.fieldText("t_ph"),
                      q.fieldText("t_mjph"),
                      q.fieldText("t_scrq")};
        takeOutOfStock(ctx, h.warehouse, back, true);
    }
    q.close();
    // The stock month is the first seven characters of the header date, so a yyyy-MM-dd date gives
    // yyyy-MM. The log text carries the number and the row count read above.
    finishStockPosting(ctx, h.warehouse, h.date.substr(0, 7),
                       "审核顾客退货单" + number + "，共" + std::to_string(rows) + "种商品");
    // The commit comes only after every step has run; a throw anywhere above skips it.
    tx.commit();
}

}  // namespace pos
