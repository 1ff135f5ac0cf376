/*
 * Reads a posted document's header once and books it up to three ways, each as an insert followed
 * by a balance recomputation for the same customer or account. readBookedDocument fills the
 * BookedDocument that the three book functions consume, while the caller supplies the kind and the
 * amounts. The cash journal row goes through a bound insert; the account and invoice rows are
 * built as SQL text.
 */
#include "common/documentBooking.h"

#include "common/stockLedger.h"
#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "database/sqlText.h"

namespace pos {

std::optional<BookedDocument> readBookedDocument(PosContext& ctx, const std::string& table,
                                                 const std::string& prefix,
                                                 const std::string& number) {
    TF_DataModule& db = ctx.db;
    Query& q = db.QuerySelect;
    // An inner join over four tables, so a header whose user, customer or warehouse row is missing
    // yields no row. QuerySelect is the data module's shared query and is closed on both exits.
    db.openSelect("select a.*,b.u_name,c.kh_name,d.ck_name from " + table +
                  " a,jxc_user b,jxc_khxx c,jxc_ckxx d where a.u_sn=b.u_sn and a.kh_sn=c.kh_sn "
                  "and a.ck_sn=d.ck_sn and a.gl_djh=" +
                  sqlQuote(number));
    if (q.isEmpty()) {
        q.close();
        return std::nullopt;
    }
    // Header columns carry the table's prefix ("ls_" + "yfje" reads ls_yfje); the key columns
    // kh_sn, u_sn and ck_sn and the joined names are read without it.
    auto column = [&](const char* name) { return q.fieldText(prefix + name); };
    BookedDocument d;
    d.number = number;
    d.date = column("xsrq");
    // paid and invoiced are later spliced into insert text as bare numbers, so they pass through
    // orZero here.
    d.due = orZero(column("yfje"));
    d.paid = orZero(column("sfje"));
    d.invoiced = orZero(column("fpje"));
    d.invoiceNo = column("fpno");
    d.customer = q.fieldText("kh_sn");
    d.customerName = q.fieldText("kh_name");
    d.salesperson = q.fieldText("u_sn");
    d.salespersonName = q.fieldText("u_name");
    d.warehouse = q.fieldText("ck_sn");
    d.warehouseName = q.fieldText("ck_name");
    d.account = column("kmmc");
    d.note = column("note");
    d.settlement = column("jsfs");
    q.close();
    return d;
}

void bookCashJournal(PosContext& ctx, const BookedDocument& d, const BookingKind& kind) {
    ctx.db.backend().insertRow("jxc_xjyh", {{"xj_rq", Value::text(d.date)},
                                            {"gl_djh", Value::text(d.number)},
                                            {"xj_dlx", Value::text(kind.cashKind)},
                                            {"xj_je", Value::real(Value::text(d.paid).asFloat())},
                                            {"u_name", Value::text(d.salespersonName)},
                                            {"ghs_name", Value::text(d.customerName)},
                                            {"ghs_sn", Value::text(d.customer)},
                                            {"ck_name", Value::text(d.warehouseName)},
                                            {"xj_kmmc", Value::text(d.account)},
                                            {"xj_note", Value::text(d.note)},
                                            {"a_name", Value::text(ctx.session.operatorName)},
                                            {"xj_chk", Value::text("1")},
                                            {"xj_ljje", Value::real(0)}});
    // Runs after the insert so that the recomputation from the document date on can see the new
    // row; xj_ljje is written as 0.
    recalcCashJournal(ctx, d.account, d.date);
}

void bookCustomerAccount(PosContext& ctx, const BookedDocument& d, const BookingKind& kind,
                         const std::string& due, double balance) {
    // d.paid and due go in unquoted and must be number text; balance goes through sqlNumber and
    // the texts through sqlQuote.
    ctx.db.execSql(
        "insert into jxc_ysyfk (k_ghskh,a_name,u_sn,k_fkfs,k_sfje,k_yhje,k_qcje,k_ljje,"
        "k_yfje,k_type,k_djlx,k_djtxt,k_note,k_flag,k_rq,gl_djh) values (" +
        sqlQuote(d.customer) + "," + sqlQuote(ctx.session.operatorName) + "," +
        sqlQuote(d.salesperson) + "," + sqlQuote(d.account) + "," + d.paid + ",0,0," +
        sqlNumber(balance) + "," + due + ",'kh'," + sqlQuote(kind.code) + "," +
        sqlQuote(kind.text) + "," + sqlQuote(d.note) + ",1," + sqlQuote(d.date) + "," +
        sqlQuote(d.number) + ")");
    recalcBalances(ctx, d.customer, d.date);
}

void bookInvoiceRegister(PosContext& ctx, const BookedDocument& d, const BookingKind& kind,
                         const std::string& due) {
    const std::string op = sqlQuote(ctx.session.operatorName);
    // Starts from the customer's last invoice balance for the date. Unless settlement is "0", due
    // less invoiced is added: last 100, due 50 and invoiced 20 give 130; with "0" the balance
    // stays 100.
    double balance = Value::text(orZero(getLastInvoiceBalance(ctx, d.customer, d.date))).asFloat();
    if (d.settlement != "0")
        balance += Value::text(due).asFloat() - Value::text(d.invoiced).asFloat();
    ctx.db.execSql(
        "insert into jxc_fpdjb (fp_ghskh,a_name,u_sn,fp_sfje,fp_qcje,fp_ljje,fp_yfje,"
        "fp_kpje,fp_no,fp_type,fp_djlx,fp_djtxt,fp_note,fp_flag,fp_rq,gl_djh,fp_check,"
        "fp_checker,fp_chkrq) values (" +
        sqlQuote(d.customer) + "," + op + "," + sqlQuote(d.salesperson) + "," + d.paid + ",0," +
        sqlNumber(balance) + "," + due + "," + d.invoiced + "," + sqlQuote(d.invoiceNo) + ",'kh'," +
        sqlQuote(kind.code) + "," + sqlQuote(kind.text) + "," + sqlQuote(d.note) + ",1," +
        sqlQuote(d.date) + "," + sqlQuote(d.number) + ",1," + op + "," +
        sqlQuote(d.date.substr(0, 10)) + ")");
    recalcInvoiceBalances(ctx, d.customer, d.date);
}

}  // namespace pos
