/*
 * Posts a paid sale inside one database transaction. postSale checks the amount due and the card
 * payment, then copies the working lines into the POS lines. It writes the POS header and the
 * retail sale header, then calls applyRoundingOff and postSaleDocument before it commits.
 * applyRoundingOff either books the rounding-off as a placeholder goods line or spreads it over
 * the lines; postSaleDocument books the retail document into the cash journal, the customer
 * account, the goods ledger and stock. Both functions find the working lines through the SQL
 * condition from WorkingDocument::lines() and run inside the caller's transaction, which a thrown
 * Refusal or DbError leaves uncommitted. The member notice goes out only after the commit.
 */
#include "checkout/salePosting.h"

#include <optional>

#include "checkout/payment.h"
#include "common/defaultLookups.h"
#include "common/documentBooking.h"
#include "common/numberFormats.h"
#include "common/operationLog.h"
#include "common/reservedCodes.h"
#include "common/stockLedger.h"
#include "common/textGuards.h"
#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "database/sqlText.h"
#include "database/systemParameters.h"
#include "document/saleLine.h"
#include "document/workingDocument.h"
#include "members/memberAccount.h"
#include "platform/clock.h"

namespace pos {

namespace {

// The spread of a rounding-off goes on while more than this is left of it.
constexpr Money kLeastSpread = Money::fromUnits(4000);  // 0.4

// The card pays from the member's stored value as it is in the store now,
// under the posting's write lock: another till may have spent it since the
// member was chosen. The session then shows that balance.
void checkCardPayment(PosContext& ctx, const std::string& member, Money card) {
    // A zero card amount skips the balance read, so a sale paid without the card needs no member.
    if (card.isZero()) return;
    if (card < Money()) throw Refusal(kNegativeTenderMessage);
    if (member.empty()) throw Refusal(kCardWithoutMemberMessage);
    const std::string balance =
        orZero(ctx.db.getSqlValue("select hy_zhje from jxc_hyxx where hy_sn=" + sqlQuote(member)));
    ctx.session.memberBalance = balance;
    const Money held = Money::fromText(balance);
    // Balance 50.00 and card 80.00 are refused, and both figures are formatted with two decimals
    // after the message.
    if (held < card)
        throw Refusal(std::string(kCardBalanceShortMessage) + "\r\n\r\n卡内余额：" +
                      formatWithPattern(held.toDouble(), "0.00") + "，储值卡付款：" +
                      formatWithPattern(card.toDouble(), "0.00"));
}

}  // namespace

std::string postSale(PosContext& ctx, const SaleToPost& sale) {
    TF_DataModule& db = ctx.db;
    const SystemParameters& p = ctx.params;
    const Money due = sale.amountDue;
    const Money m = sale.roundingOff;
    // One clock reading serves every date written below, so pos_xsrq, ls_xsrq and ls_chkrq all
    // agree.
    const LocalDateTime started = ctx.clock.now();
    const std::string today = started.date();

    // The transaction opens before the number is claimed, so the claim and every write below are
    // committed or dropped together.
    TF_DataModule::Transaction tx(db);

    // Under the write lock no other till can take the number meanwhile: when a
    // document or another operator's lines already use it, the sale and its
    // lines move to a free one rather than merge with them.
    WorkingDocument document(ctx, kSaleDocument, sale.number);
    // claimNumber may move the sale to another number, so `posted` and the lines condition are
    // read only after it.
    document.claimNumber();
    const std::string posted = document.number();
    const std::string n = sqlQuote(posted);
    // `lines` is an SQL condition that selects this document's working lines, and it is appended
    // after "where" or "and".
    const std::string lines = document.lines();

    // What is paid must be what the lines in the store come to, by the rule the
    // sales screen and the payment window show it with.
    const Money lineTotal = Money::fromText(document.total());
    // The check compares rounded amounts, so an amount due computed from stale lines, or with
    // other decimals, is refused before anything is written.
    if (amountDueOf(lineTotal, p.paymentDecimals) != due) throw Refusal(kDueMismatchMessage);

    // The records keep the member's hy_sn, while the window only holds the shown number hy_bh, so
    // the key is looked up here.
    const std::string member = sale.memberNumber.empty()
                                   ? std::string()
                                   : db.getSqlValue("select hy_sn from jxc_hyxx where hy_bh=" +
                                                    sqlQuote(sale.memberNumber));
    checkCardPayment(ctx, member, sale.card);

    // This fills the derived columns of every working line: the delivered quantity equals the
    // quantity, the total cost, the base-unit quantity through g_zhxs, the amount, the tax price
    // and the cost per base unit.
    db.execSql(
        "update jxc_lsxssp set ls_cksl=ls_sl,ls_zcb=ls_cbj*ls_sl,ls_zsl=ls_sl*g_zhxs,"
        "ls_je=ls_zje,ls_taxdj=ls_dj,ls_cbj2=ls_cbj/g_zhxs where " +
        lines);

    // Whatever an earlier attempt left behind; lines of quantity 0 leave the sale.
    db.execSql("delete from jxc_posxssp where gl_djh=" + n);
    db.execSql("delete from jxc_posxsd where gl_djh=" + n);
    db.execSql("delete from jxc_lsxssp where ls_sl=0 and " + lines);
    db.execSql("delete from jxc_lsxsd where gl_djh=" + n);

    // The copy's SQL comes from copyToPosLines, with p.mergePosLines passed through to it.
    db.execSql(copyToPosLines(lines, p.mergePosLines));
    // A null gift mark is made empty so that the name concatenation g_name+g_tmbz+t_zp in the
    // reprint lines query does not turn out null.
    db.execSql("update jxc_posxssp set t_zp='' where t_zp is null and gl_djh=" + n);
    // The line discount is the list price times the quantity, less the line total. For example,
    // price 10, quantity 3 and total 27 give 3, which is added to M for pos_yhzkje.
    const Money lineDiscount = Money::fromText(
        db.getSqlValue("select sum(ls_dj*ls_sl-ls_zje) as yhzkje from jxc_lsxssp where " + lines));

    // The POS record's header.
    Query& q = db.QuerySelect;
    // The condition 1>2 opens an empty result that still has the table's columns, so append() adds
    // one new header row.
    db.openSelect("select * from jxc_posxsd where 1>2");
    q.append();
    auto text = [&](const char* f, const std::string& v) { q.setField(f, Value::text(v)); };
    auto real = [&](const char* f, Money v) { q.setField(f, Value::real(v.toDouble())); };
    text("gl_djh", posted);
    text("pos_xsrq", started.dateTime());
    text("hy_sn", member);
    text("kh_sn", getDefaultKhSn(ctx));
    text("ck_sn", sale.warehouse);
    // The salesperson "-1" is stored as empty, the same as no salesperson.
    text("u_sn", sale.salesperson == "-1" ? "" : sale.salesperson);
    text("a_name", ctx.session.operatorName);
    // The POS header holds the amount after the rounding-off. For example, D 100.35 and M 0.35
    // give pos_yfje and pos_sfje 100.00, while the retail header below keeps D in ls_yfje.
    real("pos_yfje", due - m);
    real("pos_sfje", due - m);
    real("pos_mlje", m);
    real("pos_yhje", m);
    real("pos_yhzkje", m + lineDiscount);
    q.setField("pos_zffs", Value::integer(5));
    real("pos_xj", sale.cash);
    real("pos_czk", sale.card);
    real("pos_yhk", sale.bank);
    real("pos_djq", sale.insurance);
    real("pos_wxje", sale.wechat);
    real("pos_zfbje", sale.alipay);
    real("pos_zlje", sale.change);
    text("pos_note", sale.remark);
    text("pos_rjid", "");
    text("pos_bcjf", "0");
    text("pos_zjf", "0");
    real("pos_jfye", Money());
    text("pos_name", trimBlanks(sale.customerName));
    text("pos_tele", trimBlanks(sale.customerPhone));
    const char* optical[] = {"pos_qjz", "pos_qjy",   "pos_zjz",   "pos_zjy", "pos_zxz",
                             "pos_zxy", "pos_jzslz", "pos_jzsly", "pos_tj",  "pos_add"};
    // The loop runs over the 10 entries of sale.optical, and the field-name array above has 10
    // entries in the same order.
    for (size_t i = 0; i < sale.optical.size(); ++i) text(optical[i], trimBlanks(sale.optical[i]));
    text("pos_yt", sale.purpose);
    text("pos_qjrq", sale.pickupDate);
    text("pos_bz", trimBlanks(sale.opticalRemark));
    text("pos_ygs", sale.optometristName);
    text("pos_jgy", sale.processorName);
    text("pos_xsy", sale.sellerName);
    text("u_ygs", sale.optometristCode);
    text("u_jgy", sale.processorCode);
    text("u_xsy", sale.sellerCode);
    q.post();
    q.close();

    // The member account is posted only once the POS header exists, and still inside the
    // transaction.
    if (!member.empty()) postMemberAccount(ctx, posted, member, PostingKind::Sale);
    // The profit is the sum of the line totals less the quantity times the goods' g_pjjj. orZero
    // keeps the text usable in the insert below when the sum comes back empty.
    const std::string profit =
        orZero(db.getSqlValue("select sum(a.pos_zje-a.pos_sl*b.g_pjjj) as lr from jxc_posxssp "
                              "a,jxc_goods b where a.g_sn=b.g_sn and a.gl_djh=" +
                              n));
    // With saleTimeInDate set, ls_xsrq carries the time of day as well; otherwise it holds the
    // date alone.
    const std::string saleDate = p.saleTimeInDate ? started.dateTime() : today;
    // The retail header is copied from the POS header that was just written. ls_yfje is D and
    // ls_yhje is M, while ls_sfje takes pos_sfje, which is D−M.
    db.execSql(
        "insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,"
        "ls_yhje,ls_th,ls_qk,ls_lr,hy_sn,pos_zffs,pos_xj,pos_czk,pos_yhk,pos_djq,pos_rjid,ls_jsfs,"
        "ls_kmmc,ls_status,ls_checker,ls_chkrq,ls_dhbz,ls_hkje,ls_fpno,ls_fpje,ls_yf,ls_bzf) "
        "select "
        "gl_djh,kh_sn,ck_sn," +
        sqlQuote(saleDate) + "," + sqlNumber(due) + ",pos_sfje,u_sn,pos_note,a_name," +
        sqlNumber(m) + ",0,0," + profit + "," + sqlQuote(member) +
        ",pos_zffs,pos_xj,pos_czk,pos_yhk,pos_djq,pos_rjid,0,'现金',1,a_name," + sqlQuote(today) +
        ",1,0,'',0,0,0 from jxc_posxsd where gl_djh=" + n);
    // The rounding-off runs after the retail header exists, because Spread mode rewrites that
    // header's ls_yfje and ls_sfje. The new due is D−M.
    if (!m.isZero()) applyRoundingOff(ctx, posted, due, due - m);
    // postSaleDocument reads the retail header back through readBookedDocument, so it must follow
    // both the insert and the rounding-off.
    postSaleDocument(ctx, posted);
    // This runs after postSaleDocument, so it also reaches the goods-ledger rows that
    // postSaleDocument inserted with an empty gl_fdmc.
    db.execSql("update jxc_goodslist set gl_fdmc='99' where gl_djh=" + n);
    tx.commit();

    // The notice goes out only for a sale that is in the books.
    if (!member.empty()) sendPurchaseNotice(ctx, posted, member, due - m);
    return posted;
}

void applyRoundingOff(PosContext& ctx, const std::string& number, Money due, Money newDue) {
    // When nothing is rounded off, no line and no header is touched.
    if (newDue == due) return;
    TF_DataModule& db = ctx.db;
    const std::string n = sqlQuote(number);
    // A fresh WorkingDocument supplies the lines condition for `number`, so this function also
    // works when called on its own.
    const std::string mine = WorkingDocument(ctx, kSaleDocument, number).lines();
    const std::string placeholder = sqlQuote(kPlaceholderGoods);
    const RoundingOffMode mode = ctx.params.roundingOffMode;
    // In Line mode the rounding-off becomes a placeholder goods line worth −M. For example, D
    // 100.35 and Dn 100.00 give a line of −0.35.
    if (mode == RoundingOffMode::Line) {
        const std::string s = sqlNumber(newDue - due);  // −M
        // An existing placeholder line is updated instead of getting a second one, so a repeated
        // call leaves exactly one.
        if (!db.getSqlValue("select g_sn from jxc_lsxssp where g_sn=" + placeholder + " and " +
                            mine)
                 .empty()) {
            db.execSql("update jxc_lsxssp set ls_zje=" + s + ",ls_je=" + s +
                       " where g_sn=" + placeholder + " and " + mine);
        } else {
            db.execSql(
                "insert into jxc_lsxssp (gl_djh,ls_dj,ls_sl,ls_zje,g_sn,a_name,ls_dzl,ls_zhje,t_zp,"
                "ghs_sn,ls_je,ls_tax,ls_taxdj,ls_taxje,ls_cksl,ls_lsj,ls_cbj,ls_zcb,ls_zsl,g_zhxs,"
                "dw_name,g_sptm,t_yxq,t_ph,t_scrq,ls_cbj2,g_tmbz) values (" +
                n + ",0,0," + s + "," + placeholder + "," + sqlQuote(ctx.session.operatorName) +
                ",1,0,''," + sqlQuote(getDefaultGhsSn(ctx)) + "," + s +
                ",0,0,0,0,0,0,0,0,1,'','','','','',0,'')");
        }
    } else if (mode == RoundingOffMode::Spread) {
        // Only non-gift lines with a positive quantity share the spread, and their count is the
        // divisor.
        const long long lines =
            Value::text(orZero(db.getSqlValue("select count(*) from jxc_lsxssp where t_zp='' "
                                              "and ls_sl>0 and " +
                                              mine)))
                .asInteger();
        // With no line to share it, the function returns before any division, and the header keeps
        // its amounts.
        if (lines == 0) return;
        const std::string decimals = std::to_string(ctx.params.cs_xsws);
        const std::string own = " where t_zp='' and ls_sl>0 and " + mine;
        // The sum starts at D, so if the loop never runs, the header is set to D, which is what it
        // already held.
        std::string sum = sqlNumber(due);
        Money rest = due - newDue;
        // For example, D 101.00, Dn 100.00, three lines and 2 decimals give a share of 0.33 each.
        // After one round the sum is 100.01, the rest of 0.01 is under 0.4, and the loop stops. A
        // rest of 0.4 or less at the start is never spread.
        while (rest > kLeastSpread) {
            // The share is the rest divided by the line count, rounded to cs_xsws decimals.
            const std::string share = sqlNumber(rest.dividedRoundedTo(lines, ctx.params.cs_xsws));
            // Only lines whose total can carry the whole share are reduced, so no line total goes
            // below zero.
            db.execSql("update jxc_lsxssp set ls_zje=ls_zje-(" + share +
                       ") where t_zp='' and ls_zje>=" + share + " and ls_sl>0 and " + mine);
            // The tax-inclusive unit price is recomputed from the new total over discount times
            // quantity. The tiny addend makes a value that sits exactly on a half round upward.
            db.execSql("update jxc_lsxssp set ls_taxdj=round(ls_zje/(ls_dzl*ls_sl)+0.000000001," +
                       decimals + ")" + own);
            // The net price is derived from the tax price and the tax percentage, at the same
            // number of decimals.
            db.execSql("update jxc_lsxssp set ls_dj=round(ls_taxdj/(1+ls_tax/100)+0.000000001," +
                       decimals + ")" + own);
            // The amount and the tax are refreshed on every line with a positive quantity, gifts
            // included.
            db.execSql(
                "update jxc_lsxssp set ls_je=ls_dj*ls_sl,ls_taxje=ls_zje-ls_dj*ls_sl where "
                "ls_sl>0 and " +
                mine);
            // The sum covers all of the document's lines, including gifts and any placeholder, and
            // it is what the header receives.
            sum = orZero(db.getSqlValue("select sum(ls_zje) as zje from jxc_lsxssp where " + mine));
            const Money before = rest;
            rest = Money::fromText(sum) - newDue;
            // No line can carry another share: stop rather than loop for ever.
            if (rest >= before) break;
        }
        // The header's due and paid become the spread sum, which can differ from Dn by as much as
        // the rest that was left.
        db.execSql("update jxc_lsxsd set ls_yfje=" + sum + ",ls_sfje=" + sum +
                   " where gl_djh=" + n);
    }
}

void postSaleDocument(PosContext& ctx, const std::string& number) {
    TF_DataModule& db = ctx.db;
    const SystemParameters& p = ctx.params;
    const std::string n = sqlQuote(number);
    const std::string op = ctx.session.operatorName;
    // Every statement below selects this document's lines through this condition, with a "b." or
    // "c." prefix where tables are joined.
    const WorkingDocument document(ctx, kSaleDocument, number);
    const std::string mine = document.lines();
    const std::string placeholder = sqlQuote(kPlaceholderGoods);
    Query& q = db.QuerySelect;

    // Without its salesperson, customer or warehouse row the document would be
    // booked half: the sale is refused and, inside the posting, rolled back.
    const std::optional<BookedDocument> header =
        readBookedDocument(ctx, "jxc_lsxsd", "ls_", number);
    if (!header)
        throw Refusal(
            "该单据的导购员、客户或仓库资料不存在，不能结账！\r\n\r\n请选择导购员后重新结账。");
    const BookedDocument& h = *header;
    const std::string& warehouse = h.warehouse;
    const std::string& date = h.date;

    // The cash journal is booked first, from the header that was read back.
    bookCashJournal(ctx, h, kSaleBooking);

    // Customer account: a sale settled at once adds nothing to the balance.
    std::string due = h.due;
    // For example, with a non-"0" settlement, due 100, paid 80 and a last balance of 20, the
    // balance becomes 40. With "0", the due is replaced by the paid amount and the balance stays
    // as it was.
    double balance = Value::text(orZero(getLastBalance(ctx, h.customer, date))).asFloat();
    if (h.settlement != "0")
        balance += Value::text(due).asFloat() - Value::text(h.paid).asFloat();
    else
        due = h.paid;
    bookCustomerAccount(ctx, h, kSaleBooking, due, balance);
    if (p.invoiceRegister) bookInvoiceRegister(ctx, h, kSaleBooking, due);

    // Unless goods are delivered separately, each line counts as fully delivered before the
    // stock-out reads ls_cksl.
    if (!p.deliveredSeparately) db.execSql("update jxc_lsxssp set ls_cksl=ls_sl where " + mine);
    // id2 copies the line's id, so the goods-ledger rows below can be matched back to their
    // working line.
    db.execSql("update jxc_lsxssp set id2=id,ls_qxsl=0 where " + mine);

    // This writes one goods-ledger row per working line. The inner joins with the header, goods,
    // user, warehouse and customer mean that a line whose goods has no row gets no ledger row.
    db.execSql(
        "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,"
        "gl_zje,gl_lr,gl_dzl,u_name,a_name,ck_sn,ck_name,ghs_sn,ghs_name,gg_name,color_name,gl_"
        "sysl,"
        "gl_fdmc,gl_dqkc,t_yxq,t_ph,t_mjph,gl_kc,gl_pjjj,gl_kczje,gl_checker,gl_chkrq,gl_sqsl,"
        "gl_sqje,gl_bz,gl_note,t_scrq,gl_tax,gl_taxdj,gl_taxje,gl_je,gl_lsj,gl_cbj,gl_zcb,id2,"
        "gl_djh2,t_cfsm,gl_xm,gl_cardno,gl_qxsl,t_cfhm,t_addr,t_mobile,t_yaoshi) select 'xs' as "
        "glflag,b.gl_djh,c.ls_xsrq,b.g_sn,d.g_name+b.g_tmbz+b.t_zp,d.g_jm,d.dw_name,"
        "b.ls_dj/b.g_zhxs,b.ls_zsl,b.ls_zje,b.ls_je-b.ls_zcb as lr,b.ls_dzl,e.u_name,b.a_name,"
        "c.ck_sn,f.ck_name,c.kh_sn,g.kh_name,d.gg_name,d.color_name,b.ls_sl,'',0,b.t_yxq,b.t_ph,"
        "b.t_mjph,0,d.g_pjjj,0," +
        sqlQuote(op) + "," + sqlQuote(ctx.clock.now().date()) +
        ",0,0,b.ls_bz,c.ls_note,b.t_scrq,b.ls_tax,b.ls_taxdj/b.g_zhxs,b.ls_taxje,b.ls_je,"
        "b.ls_lsj/b.g_zhxs,b.ls_cbj/b.g_zhxs,b.ls_zcb,b.id2,c.gl_djh2,t_cfsm,b.ls_xm,b.ls_cardno,"
        "b.ls_qxsl,b.t_cfhm,b.t_addr,b.t_mobile,t_yaoshi from jxc_lsxssp b,jxc_lsxsd c,jxc_goods "
        "d,jxc_user e,jxc_ckxx f,jxc_khxx g where b.gl_djh=c.gl_djh and b.g_sn=d.g_sn and "
        "c.u_sn=e.u_sn and c.ck_sn=f.ck_sn and c.kh_sn=g.kh_sn and " +
        document.lines("b.") + " order by b.id");
    // The placeholder line has no cost, so its profit is its whole amount.
    db.execSql("update jxc_goodslist set gl_lr=gl_je where g_sn=" + placeholder +
               " and gl_djh=" + n);

    // The stock-out reads this operator's ledger rows, without the placeholder, joined by id2 to
    // their working line. It passes 0 when nothing was delivered and the base-unit quantity
    // otherwise.
    db.openSelect(
        "select distinct a.id,a.g_sn,a.g_name,a.gl_sl,a.t_ph,a.t_scrq,a.t_yxq,a.t_mjph,"
        "a.gl_cbj,iif(c.ls_cksl=0,c.ls_cksl,c.ls_zsl) as ls_cksl from jxc_goodslist "
        "a,jxc_lsxssp c where a.g_sn<>" +
        placeholder +
        " and a.gl_djh=c.gl_djh and a.id2=c.id2 "
        "and a.g_sn=c.g_sn and a.gl_djh=" +
        n + " and c.a_name=" + sqlQuote(op) + " order by a.id");
    // The row count is taken before the loop, for the log text of finishStockPosting.
    const int rows = q.recordCount();
    for (q.first(); !q.eof(); q.next()) {
        StockOut out{q.fieldText("id"),      q.fieldText("g_sn"),   q.fieldText("gl_sl"),
                     q.fieldText("ls_cksl"), q.fieldText("gl_cbj"), true,
                     q.fieldText("t_yxq"),   q.fieldText("t_ph"),   q.fieldText("t_mjph"),
                     q.fieldText("t_scrq")};
        takeOutOfStock(ctx, warehouse, out, true);
    }
    q.close();
    // The first seven characters of a yyyy-MM-dd date give its year and month.
    finishStockPosting(ctx, warehouse, date.substr(0, 7),
                       "审核销售单" + number + "，共" + std::to_string(rows) + "种商品");

    // Working lines that came from a jxc_xssp row, linked through id3, add their quantity to that
    // row's delivered quantity.
    db.openSelect(
        "select a.id2,c.ls_sl from jxc_xssp a,jxc_lsxssp c where a.id2=c.id3 and "
        "a.g_sn=c.g_sn and " +
        document.lines("c.") + " order by a.id");
    for (q.first(); !q.eof(); q.next()) {
        const std::string id = q.fieldText("id2");
        db.execSql("update jxc_xssp set ls_cksl=ls_cksl+" + orZero(q.fieldText("ls_sl")) +
                   " where id2=" + id);
        db.execSql("update jxc_xssp set ls_dhbz=1 where ls_cksl>=ls_sl and id=" + id);
    }
    q.close();
}

}  // namespace pos
