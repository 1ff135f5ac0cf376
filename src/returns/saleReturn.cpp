/*
 * Holds the return in progress between loading a sale and confirming it. Loading copies the sale's
 * lines under a working return number, each reduced by what posted returns of that sale already
 * took back under the same six-column key of goods, unit and batch fields. The cashier then trims
 * quantities or deletes lines. Confirm claims the number, checks the lines again against the
 * store, writes the negative POS record and both headers, settles member and stored value, and
 * calls postReturnDocument, all in one transaction. activate must run first, since number_ names
 * the working lines, and setPosxsd fills the sale_ that later steps read.
 */
#include "returns/saleReturn.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <vector>

#include "checkout/payment.h"
#include "common/docNumbers.h"
#include "common/reservedCodes.h"
#include "common/textGuards.h"
#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "database/sqlText.h"
#include "database/systemParameters.h"
#include "document/workingDocument.h"
#include "members/memberAccount.h"
#include "platform/clock.h"
#include "returns/returnPosting.h"

namespace pos {

namespace {

// Quantities are compared with this much room for a floating-point remainder.
constexpr double kQuantityEpsilon = 1e-9;

// Goods, unit and batch: what a returned line is matched to the sale's lines by.
using LineKey = std::array<std::string, 6>;
using Quantities = std::map<LineKey, double>;
// Every select whose rows go through keyOf lists these columns; keyOf reads them by name.
constexpr const char* kKeyColumns = "a.g_sn,a.dw_name,a.t_ph,a.t_yxq,a.t_scrq,a.t_mjph";

LineKey keyOf(const Query& q) {
    return {q.fieldText("g_sn"),  q.fieldText("dw_name"), q.fieldText("t_ph"),
            q.fieldText("t_yxq"), q.fieldText("t_scrq"),  q.fieldText("t_mjph")};
}

bool isRoundingLine(const LineKey& key) { return key[0] == kPlaceholderGoods; }

// The quantity ("sl") per key of the rows `select` gives.
Quantities quantitiesByKey(TF_DataModule& db, const std::string& select) {
    Query& q = db.QueryTmp2;
    db.openSql(q, select);
    Quantities m;
    // Rows sharing a key add up: two lines of the same goods and batch with 2 and 3 give 5.
    for (q.first(); !q.eof(); q.next()) m[keyOf(q)] += q.fieldFloat("sl");
    q.close();
    return m;
}

// The sale's own lines: its number and the operator who sold it.
std::string saleLinesOf(const ReturnedSale& sale) {
    return workingLinesOf(sale.number, sale.seller, "a.");
}

Quantities soldOf(TF_DataModule& db, const ReturnedSale& sale) {
    return quantitiesByKey(db, std::string("select ") + kKeyColumns +
                                   ",a.ls_sl as sl from jxc_lsxssp a where " + saleLinesOf(sale));
}

// What the posted returns of the sale took back (each return's own lines).
Quantities returnedOf(TF_DataModule& db, const ReturnedSale& sale) {
    // Only lines with a matching header (same number and operator) count. The working lines of a
    // return in progress have no jxc_xsthd row until confirm writes one, so they are left out.
    return quantitiesByKey(db, std::string("select ") + kKeyColumns +
                                   ",a.th_sl as sl from jxc_xsthsp a,jxc_xsthd b where "
                                   "a.gl_djh=b.gl_djh and a.a_name=b.a_name and a.gl_djh2=" +
                                   sqlQuote(sale.number));
}

// A posted return already gave the sale's rounding-off back.
bool roundingReturned(const Quantities& returned) {
    return std::any_of(returned.begin(), returned.end(),
                       [](const auto& r) { return isRoundingLine(r.first); });
}

bool isReturnRecord(PosContext& ctx, const std::string& number) {
    std::string prefix = number.substr(0, 2);
    for (char& c : prefix) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A number counts as a return when its first two characters, upper-cased, are the return
    // prefix, or when a return header with that number exists.
    return prefix == kReturnDocument.prefix ||
           !ctx.db
                .getSqlValue("select top 1 gl_djh from jxc_xsthd where gl_djh=" + sqlQuote(number))
                .empty();
}

// Copies sale line `id` under the return: `left` of its `sold` quantity, its
// amounts and cost in proportion.
void copyLine(PosContext& ctx, const std::string& number, const ReturnedSale& sale,
              const std::string& id, double left, double sold) {
    // When the whole quantity is left, the sale's columns are copied unchanged; otherwise
    // quantity, total, amount, tax amount and total cost are scaled. Example: sold 4 with 3 left
    // gives th_sl 3, each scaled amount times 3/4, and th_zsl 3*g_zhxs. In both cases th_zhje gets
    // the sale's ls_sl, which later checks compare against.
    const bool whole = left == sold;
    const std::string qty = whole ? "ls_sl" : sqlNumber(left);
    const std::string share = whole ? "" : "*" + sqlNumber(left) + "/ls_sl";
    ctx.db.execSql(
        "insert into jxc_xsthsp (gl_djh,gl_djh2,th_dj,th_sl,th_zje,th_dzl,th_zhje,g_sn,a_name,"
        "th_je,th_tax,th_taxdj,th_taxje,th_lsj,th_cbj,th_zcb,th_zsl,t_yxq,t_ph,t_scrq,t_mjph,"
        "dw_name,g_sptm,g_zhxs) select " +
        sqlQuote(number) + "," + sqlQuote(sale.number) + ",ls_dj," + qty + ",ls_zje" + share +
        ",ls_dzl,ls_sl,g_sn," + sqlQuote(ctx.session.operatorName) + ",ls_je" + share +
        ",ls_tax,ls_taxdj,ls_taxje" + share + ",ls_lsj,ls_cbj,ls_zcb" + share + "," +
        (whole ? "ls_zsl" : qty + "*g_zhxs") +
        ",t_yxq,t_ph,t_scrq,t_mjph,dw_name,g_sptm,g_zhxs from jxc_lsxssp where id=" + id);
}

// Copies the sale's lines under the return with what is left of each: earlier
// returns of a goods and batch count against its lines in line order. The
// rounding line comes along until a return has taken it. False when no goods
// are left to return.
bool copyReturnableLines(PosContext& ctx, const std::string& number, const ReturnedSale& sale) {
    TF_DataModule& db = ctx.db;
    Quantities returned = returnedOf(db, sale);
    // This is read before the loop, whose operator[] lookups add keys to returned.
    const bool roundingBack = roundingReturned(returned);
    struct Sold {
        std::string id;
        LineKey key;
        double sold;
    };
    std::vector<Sold> lines;
    Query& q = db.QueryTmp2;
    db.openSql(q, std::string("select a.id,") + kKeyColumns + ",a.ls_sl from jxc_lsxssp a where " +
                      saleLinesOf(sale) + " order by a.id");
    for (q.first(); !q.eof(); q.next())
        lines.push_back({q.fieldText("id"), keyOf(q), q.fieldFloat("ls_sl")});
    q.close();

    bool any = false;
    for (const Sold& line : lines) {
        if (isRoundingLine(line.key)) {
            if (!roundingBack) copyLine(ctx, number, sale, line.id, line.sold, line.sold);
            continue;
        }
        // Earlier returns are spent on lines in id order. Example: two lines of one key sold 3 and
        // 5, with posted returns of 4: the first line gives up 3 and is skipped, leaving 1 taken;
        // the second gives up 1 and is copied with 4 of its 5. The max with 0 keeps a negative
        // remainder from adding to a line.
        double& taken = returned[line.key];
        const double fromThis = std::min(line.sold, std::max(0.0, taken));
        taken -= fromThis;
        const double left = line.sold - fromThis;
        if (left <= kQuantityEpsilon) continue;
        copyLine(ctx, number, sale, line.id, left, line.sold);
        any = true;
    }
    // A copied rounding line does not set any, so a sale with only its rounding line left is
    // refused by the caller.
    return any;
}

Money refundTotalOfLines(PosContext& ctx, const std::string& lines) {
    return refundTotalOf(Money::fromText(ctx.db.getSqlValue(
                             "select sum(th_zje) as zje from jxc_xsthsp where " + lines)),
                         ctx.params.paymentDecimals);
}

// The return's lines against the sale as the store has it now, under the
// confirm's write lock: another till may have returned the same goods since
// the sale was loaded.
void checkStillReturnable(PosContext& ctx, const ReturnedSale& sale, const std::string& lines) {
    TF_DataModule& db = ctx.db;
    // These are the quantities of this return's own lines, per key.
    const Quantities mine =
        quantitiesByKey(db, std::string("select ") + kKeyColumns +
                                ",a.th_sl as sl from jxc_xsthsp a where " + lines);
    Quantities sold = soldOf(db, sale), returned = returnedOf(db, sale);
    bool goods = false;
    for (const auto& [key, quantity] : mine) {
        if (isRoundingLine(key)) {
            if (roundingReturned(returned)) throw Refusal(kReturnedMeanwhileMessage);
            continue;
        }
        if (quantity <= 0) continue;
        goods = true;
        // Example: sold 5, posted returns 2, this return 4: 2 + 4 = 6 is above 5, so the return is
        // refused.
        if (returned[key] + quantity > sold[key] + kQuantityEpsilon)
            throw Refusal(kReturnedMeanwhileMessage);
    }
    // Lines that are only rounding lines, or that have no positive quantity, leave nothing to
    // return.
    if (!goods) throw Refusal(kNothingToReturnMessage);
}

// The refund as it may be paid out: no negative tender, the stored value only
// to the sale's member and never more than the refund, all of it covered.
Money checkRefund(const RefundResult& t, const ReturnedSale& sale, Money total) {
    Money paid;
    for (Money m : t.tenders) {
        if (m < Money()) throw Refusal(kNegativeTenderMessage);
        paid += m;
    }
    const Money card = t.tender(Tender::Card);
    if (!card.isZero() && sale.member.empty()) throw Refusal(kCardRefundWithoutMemberMessage);
    if (card > total) throw Refusal(kCardRefundAboveTotalMessage);
    if (paid < total) throw Refusal(kRefundShortMessage);
    // The surplus is change: a total of 47.50 covered by 50 in cash gives 2.50.
    return paid - total;
}

}  // namespace

Money refundTotalOf(Money lineSum, int paymentDecimals) {
    return lineSum.roundedUpTo(paymentDecimals);
}

bool lineMatchesFilter(const Query& lines, int row, const std::string& typed) {
    // Both sides are upper-cased, so Latin letters match in any case; a match anywhere in any of
    // the four fields shows the row.
    const std::string key = upperAscii(trimBlanks(typed));
    if (key.empty()) return true;
    for (const char* field : {"g_jm", "g_name", "g_sn", "gg_name"})
        if (upperAscii(lines.valueAt(row, lines.columnIndex(field)).asText()).find(key) !=
            std::string::npos)
            return true;
    return false;
}

Check checkRefundTotal(Money total) {
    // An empty Check means allowed; a total of zero or below is refused.
    if (total > Money()) return {};
    return Refusal(kRefundNotPositiveMessage);
}

SaleReturn::SaleReturn(PosContext& ctx) : ctx_(ctx) {}

void SaleReturn::activate() {
    sale_ = {};
    number_ = getNewDjh(ctx_, "jxc_xsthd", "gl_djh", kReturnDocument.prefix);
    WorkingDocument(ctx_, kReturnDocument, number_).deleteLines();
    openLines();
}

Check SaleReturn::setPosxsd(const std::string& text) {
    TF_DataModule& db = ctx_.db;
    const std::string number = safeText(trimBlanks(text));
    Query& q = db.QuerySelect;
    db.openSelect(
        "select a.*,b.hy_bh from jxc_posxsd a left outer join jxc_hyxx b on a.hy_sn=b.hy_sn "
        "where (a.pos_note<>'gd' or a.pos_note is null) and a.gl_djh=" +
        sqlQuote(number));
    if (q.isEmpty()) {
        q.close();
        return Refusal(kNoSuchSaleMessage);
    }
    ReturnedSale sale;
    sale.number = q.fieldText("gl_djh");
    sale.memberNumber = q.fieldText("hy_bh");
    sale.date = q.fieldText("pos_xsrq");
    sale.salesperson = q.fieldText("u_sn");
    sale.warehouse = q.fieldText("ck_sn");
    sale.customer = q.fieldText("kh_sn");
    sale.member = q.fieldText("hy_sn");
    sale.seller = q.fieldText("a_name");
    const std::string bonus = q.fieldText("pos_zftype");
    q.close();
    // Both refusals come before the transaction, so nothing is written for them.
    if (isReturnRecord(ctx_, sale.number)) return Refusal(kReturnRecordMessage);
    if (bonus == "1") return Refusal(kBonusSaleMessage);

    TF_DataModule::Transaction tx(db);
    // Another till may have taken the working number since activate; the lines then go under a
    // free number.
    const std::string returnNumber = isNumberTaken(ctx_, kReturnDocument, number_)
                                         ? getFreeNumber(ctx_, kReturnDocument)
                                         : number_;
    // Emptying the number first makes a second load replace the lines instead of adding to them.
    WorkingDocument(ctx_, kReturnDocument, returnNumber).deleteLines();
    // This refusal returns without a commit, and number_ and sale_ change only after the commit
    // below.
    if (!copyReturnableLines(ctx_, returnNumber, sale)) return Refusal(kFullyReturnedMessage);
    tx.commit();
    number_ = returnNumber;
    sale_ = sale;
    openLines();
    return std::nullopt;
}

void SaleReturn::openLines() {
    ctx_.db.openSql(ctx_.db.Q_Posth,
                    "select a.*,b.g_name,b.gg_name,b.g_jm,b.color_name from jxc_xsthsp a,jxc_goods "
                    "b where a.g_sn=b.g_sn and " +
                        WorkingDocument(ctx_, kReturnDocument, number_).lines("a.") +
                        " order by a.id");
}

bool SaleReturn::hasLines() const { return !ctx_.db.Q_Posth.isEmpty(); }

// th_zhje holds the sale line's own quantity (see copyLine). Example: 5 sold under the key, 1
// taken by posted returns and 1 on this return's other lines leaves 3; with th_zhje 4, the line
// may take 3. An unknown id or the rounding line gives 0.
double SaleReturn::returnableQuantity(long long id) {
    TF_DataModule& db = ctx_.db;
    const std::string lines = WorkingDocument(ctx_, kReturnDocument, number_).lines("a.");
    Query& q = db.QueryTmp2;
    db.openSql(q, std::string("select ") + kKeyColumns +
                      ",a.th_zhje from jxc_xsthsp a where a.id=" + std::to_string(id) + " and " +
                      lines);
    if (q.isEmpty()) {
        q.close();
        return 0;
    }
    const LineKey key = keyOf(q);
    const double lineSold = q.fieldFloat("th_zhje");
    q.close();
    if (isRoundingLine(key)) return 0;
    Quantities others = quantitiesByKey(db, std::string("select ") + kKeyColumns +
                                                ",a.th_sl as sl from jxc_xsthsp a where a.id<>" +
                                                std::to_string(id) + " and " + lines);
    const double left = soldOf(db, sale_)[key] - returnedOf(db, sale_)[key] - others[key];
    return std::max(0.0, std::min(lineSold, left));
}

Check SaleReturn::setQuantity(long long id, double quantity) {
    if (quantity <= 0) return Refusal(kQuantityNotPositiveMessage);
    if (quantity > returnableQuantity(id) + kQuantityEpsilon)
        return Refusal(kQuantityAboveSoldMessage);
    // The amounts keep their share of what the sale's line came to (a
    // rounding-off spread over the lines included), so returning every unit
    // gives back what was paid for the line.
    const std::string n = sqlNumber(quantity);
    // The right-hand sides see the old row, so th_sl in each division is the old quantity.
    // Example: th_sl 4, th_zje 40, new quantity 3: th_zje becomes 30 and th_sl becomes 3. th_zcb
    // is recomputed from the unit cost instead.
    ctx_.db.execSql("update jxc_xsthsp set th_zje=th_zje*" + n + "/th_sl,th_je=th_je*" + n +
                    "/th_sl,th_taxje=th_taxje*" + n + "/th_sl,th_zcb=th_cbj*" + n + ",th_zsl=" + n +
                    "*g_zhxs,th_sl=" + n + " where id=" + std::to_string(id) + " and " +
                    WorkingDocument(ctx_, kReturnDocument, number_).lines());
    openLines();
    return std::nullopt;
}

bool SaleReturn::delCurrRec(long long id) {
    // Only Yes deletes; any other answer leaves the line and returns false.
    if (ctx_.messages.askYesNo(kDeleteLineQuestion) != Answer::Yes) return false;
    ctx_.db.execSql("delete from jxc_xsthsp where id=" + std::to_string(id) + " and " +
                    WorkingDocument(ctx_, kReturnDocument, number_).lines());
    openLines();
    return true;
}

Money SaleReturn::refundTotal() {
    return refundTotalOfLines(ctx_, WorkingDocument(ctx_, kReturnDocument, number_).lines());
}

std::string SaleReturn::confirm(const RefundResult& tenders) {
    TF_DataModule& db = ctx_.db;
    const LocalDateTime now = ctx_.clock.now();
    const std::string today = now.date(), op = ctx_.session.operatorName;
    TF_DataModule::Transaction tx(db);

    // Another till's return may use the number by now: the lines move to a
    // free one (and back with a rollback).
    WorkingDocument document(ctx_, kReturnDocument, number_);
    document.claimNumber();
    // The number is read after the claim, which may have moved it; every write below uses it.
    const std::string posted = document.number(), n = sqlQuote(posted);
    const std::string lines = document.lines();
    // The check runs inside the transaction, after the claim, against the lines under the claimed
    // number.
    checkStillReturnable(ctx_, sale_, document.lines("a."));
    const Money total = refundTotalOfLines(ctx_, lines);
    // The total and the tenders are checked before the POS record or any header is written.
    if (const Check refused = checkRefundTotal(total)) throw *refused;
    const Money change = checkRefund(tenders, sale_, total);

    // The negative POS record.
    db.execSql(
        "insert into jxc_posxssp (gl_djh,g_sn,pos_dj,pos_sl,pos_zje,pos_dzl,pos_zhje,a_name,t_yxq,"
        "t_ph,t_mjph,t_scrq,pos_cbj,pos_zcb,pos_lsj,pos_zsl,dw_name,g_sptm,g_zhxs,t_zp) select "
        "gl_djh,g_sn,th_dj,-1*th_sl,-1*th_zje,th_dzl,-1*th_zje,a_name,t_yxq,t_ph,t_mjph,t_scrq,"
        "th_cbj,-1*th_zcb,th_lsj,-1*th_zsl,dw_name,g_sptm,g_zhxs,'' from jxc_xsthsp where " +
        lines + " order by id");
    // Example: unit price 10, quantity 3 and total 27 give -(30 - 27) = -3.
    const Money discount = Money::fromText(db.getSqlValue(
        "select -1*sum(th_dj*th_sl-th_zje) as yhzkje from jxc_xsthsp where " + lines));
    Query& q = db.QuerySelect;
    auto text = [&](const char* f, const std::string& v) { q.setField(f, Value::text(v)); };
    auto real = [&](const char* f, Money v) { q.setField(f, Value::real(v.toDouble())); };
    auto integer = [&](const char* f, long long v) { q.setField(f, Value::integer(v)); };
    // Both headers carry the return's number, the sale's codes and the operator.
    auto appendHeader = [&](const std::string& table) {
        // The condition 1>2 selects no row but opens the table's columns, so append starts an
        // empty row for the setters.
        db.openSelect("select * from " + table + " where 1>2");
        q.append();
        text("gl_djh", posted);
        text("hy_sn", sale_.member);
        text("kh_sn", sale_.customer);
        text("ck_sn", sale_.warehouse);
        text("u_sn", sale_.salesperson);
        text("a_name", op);
    };
    appendHeader("jxc_posxsd");
    text("pos_xsrq", now.dateTime());
    real("pos_yfje", -total);
    real("pos_sfje", -total);
    real("pos_mlje", Money());
    real("pos_yhje", Money());
    real("pos_yhzkje", discount);
    text("pos_note", trimBlanks(tenders.note));
    integer("pos_zffs", 1);
    // Each tender is stored negated; the change is stored as checkRefund gave it.
    real("pos_xj", -tenders.tender(Tender::Cash));
    real("pos_czk", -tenders.tender(Tender::Card));
    real("pos_yhk", -tenders.tender(Tender::Bank));
    real("pos_djq", -tenders.tender(Tender::Insurance));
    real("pos_wxje", -tenders.tender(Tender::Wechat));
    real("pos_zfbje", -tenders.tender(Tender::Alipay));
    real("pos_zlje", change);
    text("pos_zjf", "0");
    text("pos_bcjf", "0");
    real("pos_jfye", Money());
    q.post();

    // The return document's header; its lines are the return's lines.
    appendHeader("jxc_xsthd");
    // Once this header exists with the operator as a_name, returnedOf counts these lines; gl_djh2
    // links the header to the sale.
    text("gl_djh2", sale_.number);
    text("th_xsrq", today);
    real("th_yfje", -total);
    real("th_sfje", -total);
    real("th_fpje", -total);
    text("th_note", "");
    text("th_fpno", "");
    integer("th_status", 1);
    text("th_checker", op);
    text("th_chkrq", today);
    integer("th_jsfs", 1);
    real("th_hkje", Money());
    text("th_kmmc", "现金");
    integer("th_qk", 1);
    q.post();
    q.close();

    if (hasMember()) postMemberAccount(ctx_, posted, sale_.member, PostingKind::Return);
    // The card tender goes back onto the stored value of the sale's member. checkRefund has
    // already refused a card tender when there is no member.
    if (!tenders.tender(Tender::Card).isZero())
        db.execSql("update jxc_hyxx set hy_zhje=hy_zhje+(" +
                   sqlNumber(tenders.tender(Tender::Card)) +
                   ") where hy_sn=" + sqlQuote(sale_.member));
    // The posting runs inside this transaction, after the header it reads has been written.
    postReturnDocument(ctx_, posted);
    // This marks the goods-ledger rows just posted under this number.
    db.execSql("update jxc_goodslist set gl_fdmc='99' where gl_djh=" + n);
    tx.commit();

    // The lines are the posted return's now: nothing may confirm them again,
    // even when starting the next return fails.
    number_.clear();
    sale_ = {};
    activate();
    return posted;
}

void SaleReturn::discard() {
    WorkingDocument(ctx_, kReturnDocument, number_).deleteLines();
    openLines();
}

}  // namespace pos
