/*
 * Moves sale lines between a SaleLine, the working lines of jxc_lsxssp and the POS lines of
 * jxc_posxssp. saleLineOf reads a working row into a SaleLine, registerBuyer copies the
 * prescription buyer from the session, and insertSaleLine writes a single row. copyToPosLines and
 * copyFromPosLines both build insert-select statements from the one column table kPosColumns, so
 * the two directions list the same columns in the same order; the recall also adds the derived
 * columns in kRecalledOnly. Both statements are returned as text for the caller to run.
 */
#include "document/saleLine.h"

#include "database/dataModule.h"
#include "database/sessionState.h"
#include "database/sqlText.h"

namespace pos {

namespace {

// How a POS line column is filled when lines of the same goods, unit and unit
// factor are merged.
enum class Merge { Key, Sum, Max };

// A working-line column and the POS line column it is copied to. A recall
// copies back the other way, except where `recalledFrom` says otherwise.
struct PosColumn {
    // The working-line column, read when copying to POS lines and written on a recall.
    const char* line;
    const char* pos;
    // Key columns are grouped on and copied as they are; Sum columns are added up; Max columns
    // keep the greatest value in the group.
    Merge merge;
    // An SQL source over jxc_posxssp that replaces pos on a recall; null means pos is used.
    const char* recalledFrom = nullptr;
};

// The order of this table sets the order of both the into list and the select list in each
// direction. A row added here travels both ways. A Key column must be one of g_sn, dw_name and
// g_zhxs, because those are the group-by columns and every other column gets aggregated.
constexpr PosColumn kPosColumns[] = {
    {"gl_djh", "gl_djh", Merge::Max},
    {"g_sn", "g_sn", Merge::Key},
    {"ls_dj", "pos_dj", Merge::Max},
    {"ls_sl", "pos_sl", Merge::Sum},
    {"ls_zje", "pos_zje", Merge::Sum},
    {"ls_dzl", "pos_dzl", Merge::Max},
    // A recalled line's discounted amount is its amount.
    {"ls_zhje", "pos_zhje", Merge::Sum, "pos_zje"},
    {"a_name", "a_name", Merge::Max},
    {"t_yxq", "t_yxq", Merge::Max},
    {"t_ph", "t_ph", Merge::Max},
    {"t_mjph", "t_mjph", Merge::Max},
    {"t_scrq", "t_scrq", Merge::Max},
    {"ls_cbj", "pos_cbj", Merge::Max},
    {"ls_zcb", "pos_zcb", Merge::Sum},
    {"ls_lsj", "pos_lsj", Merge::Max},
    {"ls_zsl", "pos_zsl", Merge::Sum},
    {"dw_name", "dw_name", Merge::Key},
    {"g_sptm", "g_sptm", Merge::Max},
    {"g_zhxs", "g_zhxs", Merge::Key},
    {"t_zp", "t_zp", Merge::Max},
    {"ls_xm", "pos_xm", Merge::Max},
    {"ls_cardno", "pos_cardno", Merge::Max},
    {"t_cfsm", "t_cfsm", Merge::Max},
    {"t_cfhm", "t_cfhm", Merge::Max},
    {"t_addr", "t_addr", Merge::Max},
    {"t_mobile", "t_mobile", Merge::Max},
    {"t_yaoshi", "t_yaoshi", Merge::Max},
    {"g_tmbz", "g_tmbz", Merge::Max},
};

// Working-line columns a recall fills that the POS lines do not carry.
constexpr std::pair<const char*, const char*> kRecalledOnly[] = {
    {"ls_je", "pos_zje"}, {"ls_tax", "0"},       {"ls_taxdj", "pos_dj"},
    {"ls_taxje", "0"},    {"ls_cksl", "pos_sl"}, {"ls_dhdj", "pos_dj*pos_dzl"},
};

// Joins the items with commas and puts no comma before the first.
void add(std::string& list, const std::string& item) {
    if (!list.empty()) list += ',';
    list += item;
}

}  // namespace

SaleLine saleLineOf(const Query& q) {
    SaleLine l;
    l.number = q.fieldText("gl_djh");
    l.goods = q.fieldText("g_sn");
    l.operatorName = q.fieldText("a_name");
    l.unit = q.fieldText("dw_name");
    l.barcode = q.fieldText("g_sptm");
    l.factor = q.fieldFloat("g_zhxs");
    l.price = q.fieldFloat("ls_dj");
    l.rate = q.fieldFloat("ls_dzl");
    l.discountedPrice = q.fieldFloat("ls_dhdj");
    l.qty = q.fieldFloat("ls_sl");
    l.baseQty = q.fieldFloat("ls_zsl");
    l.amount = q.fieldFloat("ls_zje");
    l.listPrice = q.fieldFloat("ls_lsj");
    l.unitCost = q.fieldFloat("ls_cbj");
    // ls_cbj2 is not among the POS columns, so copyFromPosLines does not fill it on a recalled
    // line.
    l.baseCost = q.fieldFloat("ls_cbj2");
    l.totalCost = q.fieldFloat("ls_zcb");
    l.expiry = q.fieldText("t_yxq");
    l.batchNumber = q.fieldText("t_ph");
    l.produced = q.fieldText("t_scrq");
    l.sterilisation = q.fieldText("t_mjph");
    l.gift = q.fieldText("t_zp");
    l.note = q.fieldText("t_cfsm");
    l.barcodeNote = q.fieldText("g_tmbz");
    l.buyerName = q.fieldText("ls_xm");
    l.buyerIdCard = q.fieldText("ls_cardno");
    l.prescriptionNo = q.fieldText("t_cfhm");
    l.buyerAddress = q.fieldText("t_addr");
    l.buyerMobile = q.fieldText("t_mobile");
    l.pharmacistName = q.fieldText("t_yaoshi");
    return l;
}

void registerBuyer(SaleLine& line, const SessionState& s) {
    // All six buyer fields are overwritten with the session's values, empty ones included.
    line.buyerName = s.buyerName;
    line.buyerIdCard = s.buyerIdCard;
    line.prescriptionNo = s.prescriptionNo;
    line.buyerAddress = s.buyerAddress;
    line.buyerMobile = s.buyerMobile;
    line.pharmacistName = s.pharmacistName;
}

long long insertSaleLine(TF_DataModule& db, const SaleLine& l) {
    auto text = [](const std::string& v) { return Value::text(v); };
    auto real = [](double v) { return Value::real(v); };
    // Several columns are filled from one field: ls_taxdj from the price, ls_cksl from the
    // quantity, and ls_je, ls_zje and ls_zhje all from the amount, with tax 0. These match what a
    // recall derives through kRecalledOnly.
    return db.backend().insertRow("jxc_lsxssp", {{"gl_djh", text(l.number)},
                                                 {"g_sn", text(l.goods)},
                                                 {"a_name", text(l.operatorName)},
                                                 {"dw_name", text(l.unit)},
                                                 {"g_sptm", text(l.barcode)},
                                                 {"g_zhxs", real(l.factor)},
                                                 {"ls_dj", real(l.price)},
                                                 {"ls_taxdj", real(l.price)},
                                                 {"ls_dzl", real(l.rate)},
                                                 {"ls_dhdj", real(l.discountedPrice)},
                                                 {"ls_sl", real(l.qty)},
                                                 {"ls_cksl", real(l.qty)},
                                                 {"ls_zsl", real(l.baseQty)},
                                                 {"ls_je", real(l.amount)},
                                                 {"ls_zje", real(l.amount)},
                                                 {"ls_zhje", real(l.amount)},
                                                 {"ls_tax", real(0)},
                                                 {"ls_taxje", real(0)},
                                                 {"ls_lsj", real(l.listPrice)},
                                                 {"ls_cbj", real(l.unitCost)},
                                                 {"ls_cbj2", real(l.baseCost)},
                                                 {"ls_zcb", real(l.totalCost)},
                                                 {"t_yxq", text(l.expiry)},
                                                 {"t_ph", text(l.batchNumber)},
                                                 {"t_scrq", text(l.produced)},
                                                 {"t_mjph", text(l.sterilisation)},
                                                 {"t_zp", text(l.gift)},
                                                 {"t_cfsm", text(l.note)},
                                                 {"g_tmbz", text(l.barcodeNote)},
                                                 {"ls_xm", text(l.buyerName)},
                                                 {"ls_cardno", text(l.buyerIdCard)},
                                                 {"t_cfhm", text(l.prescriptionNo)},
                                                 {"t_addr", text(l.buyerAddress)},
                                                 {"t_mobile", text(l.buyerMobile)},
                                                 {"t_yaoshi", text(l.pharmacistName)}});
}

// `where` is spliced in as it stands, so the caller must quote it. With merge the statement reads
// "select max(gl_djh),g_sn,max(ls_dj),sum(ls_sl),… group by g_sn,dw_name,g_zhxs"; without merge
// each working line is copied as it is, in id order.
std::string copyToPosLines(const std::string& where, bool merge) {
    std::string into, from;
    for (const PosColumn& c : kPosColumns) {
        add(into, c.pos);
        const std::string column = c.line;
        add(from, !merge || c.merge == Merge::Key ? column
                  : c.merge == Merge::Sum         ? "sum(" + column + ")"
                                                  : "max(" + column + ")");
    }
    return "insert into jxc_posxssp (" + into + ") select " + from + " from jxc_lsxssp where " +
           where + (merge ? " group by g_sn,dw_name,g_zhxs order by g_sn" : " order by id");
}

std::string copyFromPosLines(const std::string& number, const std::string& operatorName) {
    std::string into, from;
    for (const PosColumn& c : kPosColumns) {
        add(into, c.line);
        const std::string column = c.line;
        // a_name becomes the quoted operator who recalls the sale. ls_zhje is taken from pos_zje,
        // so a recalled line carries no discount amount apart from its amount.
        add(from, column == "a_name" ? sqlQuote(operatorName)
                  : c.recalledFrom   ? c.recalledFrom
                                     : c.pos);
    }
    for (const auto& [line, source] : kRecalledOnly) {
        add(into, line);
        add(from, source);
    }
    // Only the lines of the one sale number are copied back, in their stored id order.
    return "insert into jxc_lsxssp (" + into + ") select " + from +
           " from jxc_posxssp where gl_djh=" + sqlQuote(number) + " order by id";
}

}  // namespace pos
