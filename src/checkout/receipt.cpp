/*
 * Builds a receipt for a posted sale or return. The print settings choose the paper width and the
 * template, and the report variables are filled from the sale record, the member record and
 * derived amounts. The sale's lines are bound as the data set, and the rendered layout is returned
 * together with the variables and lines. Three queries run in order on the data module's shared
 * QuerySelect and Q_GoodsPrin, each closed before the next query or before returning.
 * receiptPrinted gives the name of the printed document and the message shown after saving for
 * each occasion.
 */
#include "checkout/receipt.h"

#include "checkout/payment.h"
#include "common/amountInCapitals.h"
#include "common/printSettings.h"
#include "database/dataModule.h"
#include "database/money.h"
#include "database/posContext.h"
#include "database/sqlText.h"
#include "database/systemParameters.h"
#include "database/value.h"
#include "document/workingDocument.h"

namespace pos {
namespace {

// The payment method: one tender names itself, two or more are 联合结账. A
// return's tenders are negative: `sign` -1 names what it refunded.
std::string paymentMethodText(const Query& q, double sign) {
    // Zero and unparsable values never count. For a return, pos_xj -20 with sign -1 gives 20, so
    // cash is named.
    auto used = [&](const char* column) { return sign * numberOrZero(q.fieldText(column)) > 0; };
    std::string text;
    if (used("pos_xj")) text = "现金结账";
    // Cash is tested first and the card second; a second used tender turns the text into the
    // combined name.
    if (used("pos_czk")) text = text.empty() ? "储值卡结账" : "联合结账";
    const std::pair<const char*, const char*> others[] = {{"pos_yhk", "银行卡结账"},
                                                          {"pos_djq", "医保卡结账"},
                                                          {"pos_wxje", "微信结账"},
                                                          {"pos_zfbje", "支付宝结账"}};
    for (const auto& [column, own] : others)
        if (used(column) && text != "联合结账") text = text.empty() ? own : "联合结账";
    return text;
}

// What the lines come to at their prices (price × quantity, each to the cent)
// and what the customer saved against that, so a discounted line whose amount
// is below its price × quantity is explained on paper.
void setListPriceTotals(ReportRenderer& report, const ReportTable& lines) {
    const int price = lines.columnIndex("pos_dj");
    const int quantity = lines.columnIndex("pos_sl");
    const int amount = lines.columnIndex("pos_zje");
    Money listTotal, charged;
    // If any of the three columns is missing, both totals print as 0.
    if (price >= 0 && quantity >= 0 && amount >= 0) {
        for (const std::vector<std::string>& row : lines.rows) {
            // Example: price 12.50 and quantity 3 give 37.50 at list price; a charged 35.00 prints
            // a saving of 2.50.
            listTotal += Money::fromText(row[static_cast<std::size_t>(price)])
                             .timesRounded(numberOrZero(row[static_cast<std::size_t>(quantity)]))
                             .roundedTo(2);
            charged += Money::fromText(row[static_cast<std::size_t>(amount)]);
        }
    }
    report.setVariable("yjhj", listTotal.toText());
    report.setVariable("yhhj", (listTotal - charged).toText());
}

}  // namespace

ReceiptDocument printReceipt(PosContext& ctx, const std::string& number, int copies,
                             const std::string& folder) {
    TF_DataModule& db = ctx.db;
    const PrintSettings settings = loadPrintSettings(ctx);
    ReceiptDocument doc;
    doc.width = settings.cells();
    // A return record (its number's prefix) prints the return receipt.
    const bool isReturn = number.rfind(kReturnDocument.prefix, 0) == 0;
    const std::string till = isReturn ? "posth" : "posxp";
    // Negative copies select the fixed template and print one copy; otherwise the template depends
    // on the sale or return kind.
    doc.templateName = copies < 0 ? "pospjd" : settings.paperTemplate(till);
    doc.templatePath = folder + doc.templateName + kReportExtension;
    doc.preview = settings.preview;
    doc.copies = copies < 0 ? 1 : copies;

    ReportRenderer report(&ctx.clock);
    report.load(doc.templatePath);
    report.setVariable("bt1", settings.title1);
    report.setVariable("bt2", settings.title2);
    report.setVariable("jz1", settings.footer1);
    report.setVariable("jz2", settings.footer2);
    report.setVariable("comTele", ctx.params.c_tele);
    report.setVariable("comAddress", ctx.params.c_address);

    const std::string n = sqlQuote(number);
    // fkje is the sum of the six tender columns. The inner joins mean a record without its
    // customer or user row returns no row.
    db.openSelect(
        "select a.*,a.pos_bcjf+a.pos_zjf as zjf,a.pos_xj+a.pos_czk+a.pos_yhk+a.pos_djq+a.pos_wxje+"
        "a.pos_zfbje as fkje,b.kh_name,u_name from jxc_posxsd a,jxc_khxx b,jxc_user c where "
        "a.kh_sn=b.kh_sn and a.u_sn=c.u_sn and a.gl_djh=" +
        n);
    Query& q = db.QuerySelect;
    const char* same[] = {"pos_name", "pos_tele", "pos_qjz",   "pos_qjy",   "pos_zjz", "pos_zjy",
                          "pos_zxz",  "pos_zxy",  "pos_jzslz", "pos_jzsly", "pos_tj",  "pos_add",
                          "pos_yt",   "pos_qjrq", "pos_bz",    "pos_ygs",   "pos_jgy", "pos_xsy"};
    for (const char* column : same) report.setVariable(column, q.fieldText(column));
    // Read before q.close(), since the member query reuses the same QuerySelect.
    const bool hasMember = !q.fieldText("hy_sn").empty();
    const std::string member = q.fieldText("hy_sn");
    report.setVariable("jhDate", q.fieldText("pos_xsrq"));
    report.setVariable("khName", q.fieldText("kh_name"));
    report.setVariable("yfje", q.fieldText("pos_yfje"));
    // The sum of pos_sfje and pos_zlje, so 87.50 and 12.50 print 100.00; empty when no row was
    // found.
    report.setVariable("sfje", q.isEmpty() ? std::string()
                                           : (Money::fromText(q.fieldText("pos_sfje")) +
                                              Money::fromText(q.fieldText("pos_zlje")))
                                                 .toText());
    report.setVariable("mlje", q.fieldText("pos_mlje"));
    report.setVariable("fkje", q.fieldText("fkje"));
    // A change of 0 or below prints blank.
    report.setVariable("zlje", q.fieldFloat("pos_zlje") > 0 ? q.fieldText("pos_zlje") : "");
    report.setVariable("yf", q.isEmpty() ? "" : amountInCapitals(q.fieldText("pos_yfje")));
    report.setVariable("sf", q.isEmpty() ? "" : amountInCapitals(q.fieldText("pos_sfje")));
    report.setVariable("zffs", q.isEmpty() ? "" : paymentMethodText(q, isReturn ? -1 : 1));
    if (isReturn) {  // what a return gives back, as a positive amount
        // Return amounts are stored negative, so -87.50 prints as 87.50.
        const Money refund = -Money::fromText(q.fieldText("pos_yfje"));
        report.setVariable("thje", refund.toText());
        report.setVariable("thdx", amountInCapitals(refund.toText()));
    }
    report.setVariable("uName", q.fieldText("u_name"));
    report.setVariable("bcjf", hasMember ? q.fieldText("pos_bcjf") : "");
    report.setVariable("zjf", hasMember ? q.fieldText("zjf") : "");
    report.setVariable("Note", cashierRemark(q.fieldText("pos_note")));
    q.close();

    const char* memberVariables[] = {"hybh", "hyye", "hyjf", "hytele", "hymobile", "hyname"};
    // Cleared first so the template always has these variables, even without a member or when the
    // member row is gone.
    for (const char* v : memberVariables) report.setVariable(v, "");
    if (hasMember) {
        db.openSelect(
            "select hy_name,hy_bh,hy_jf,hy_zhje,hy_tele,hy_mobile from jxc_hyxx where hy_sn=" +
            sqlQuote(member));
        if (!q.isEmpty()) {
            report.setVariable("hybh", q.fieldText("hy_bh"));
            report.setVariable("hyye", q.fieldText("hy_zhje"));
            report.setVariable("hyjf", q.fieldText("hy_jf"));
            report.setVariable("hytele", q.fieldText("hy_tele"));
            report.setVariable("hymobile", q.fieldText("hy_mobile"));
            report.setVariable("hyname", q.fieldText("hy_name"));
        }
        q.close();
    }

    // The lines keep their posting order by id, and each name has its two extra columns appended.
    db.openSql(db.Q_GoodsPrin,
               "select a.*,(b.g_name+a.g_tmbz+a.t_zp) as g_name,b.g_sccs,b.gg_name,b.color_name,"
               "b.g_yjlx from jxc_posxssp a,jxc_goods b where a.g_sn=b.g_sn and a.gl_djh=" +
                   n + " order by a.id");
    report.bindDataSet(kDataSet1, db.Q_GoodsPrin);
    // The totals are computed from the rows as bound, after the query has run.
    setListPriceTotals(report, report.dataSet(kDataSet1));
    doc.layout = report.render(doc.width);
    doc.variables = report.variables();
    doc.lines = report.dataSet(kDataSet1);
    report.close();
    db.Q_GoodsPrin.close();
    return doc;
}

PrintedDocument receiptPrinted(ReceiptOccasion occasion, int copies) {
    const char* again = "，可在“补打小票”中重新打印。";
    switch (occasion) {
        case ReceiptOccasion::Sale:
            // Negative copies name the other document, matching the fixed template printReceipt
            // chooses.
            return {copies < 0 ? "配镜单" : "小票", std::string("销售已经保存") + again};
        case ReceiptOccasion::Return:
            return {"退货小票", std::string("退货已经保存") + again};
        case ReceiptOccasion::Reprint:
            break;
    }
    // A reprint shows no message after printing.
    return {copies < 0 ? "配镜单" : "小票", ""};
}

}  // namespace pos
