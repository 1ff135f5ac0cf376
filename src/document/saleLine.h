#pragma once
// A working line of a sale (jxc_lsxssp): the one place that spells its columns,
// for the lines the sales screen writes (a scan, a batch split) and for the
// copies between the working lines and the POS record's lines (jxc_posxssp)
// that the posting, a hold and a recall make. The working lines of a sale are
// those of its number and its operator.
#include <string>

namespace pos {

class TF_DataModule;
class Query;
struct SessionState;

struct SaleLine {
    std::string number;          // gl_djh
    std::string goods;           // g_sn
    std::string operatorName;    // a_name
    std::string unit;            // dw_name
    std::string barcode;         // g_sptm of the unit scanned
    double factor = 1;           // g_zhxs: base units per unit of the line
    double price = 0;            // ls_dj and ls_taxdj: unit price before discount
    double rate = 1;             // ls_dzl
    double discountedPrice = 0;  // ls_dhdj
    double qty = 0;              // ls_sl and ls_cksl, in the line's unit
    double baseQty = 0;          // ls_zsl, in base units
    double amount = 0;           // ls_je, ls_zje and ls_zhje
    double listPrice = 0;        // ls_lsj
    double unitCost = 0;         // ls_cbj, in the line's unit
    double baseCost = 0;         // ls_cbj2, per base unit
    double totalCost = 0;        // ls_zcb
    // The batch: expiry, batch number, production date, sterilisation batch.
    std::string expiry, batchNumber, produced, sterilisation;  // t_yxq t_ph t_scrq t_mjph
    std::string gift;                                          // t_zp: "" or the gift mark
    std::string note;                                          // t_cfsm: the registration note
    std::string barcodeNote;                                   // g_tmbz
    // The buyer's registration.
    std::string buyerName, buyerIdCard, prescriptionNo, buyerAddress, buyerMobile,
        pharmacistName;  // ls_xm ls_cardno t_cfhm t_addr t_mobile t_yaoshi
};

// The working line at the current row of `q`, a select of jxc_lsxssp.
SaleLine saleLineOf(const Query& q);

// The buyer's registration of the sale in progress, for a new line.
void registerBuyer(SaleLine& line, const SessionState& session);

// Writes `line` as a new working line (tax 0, values bound as they are); its id.
long long insertSaleLine(TF_DataModule& db, const SaleLine& line);

// The statement that copies the working lines matching `where` into the POS
// record's lines: one POS line each in line order, or, with `merge`, one per
// goods, unit and unit factor (quantities and amounts summed).
std::string copyToPosLines(const std::string& where, bool merge);

// The statement that brings the POS lines of `number` (a held sale) back as
// working lines of `operatorName`.
std::string copyFromPosLines(const std::string& number, const std::string& operatorName);

}  // namespace pos
