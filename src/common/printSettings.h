#pragma once
// The shop's print settings (jxc_posprint, one row): whether and how often the
// receipt prints after checkout, its titles and footers, the paper width, the
// preview, and the settings kept for the back office only.
#include <string>

#include "common/reportEscPos.h"

namespace pos {

struct PosContext;

struct PrintSettings {
    bool stored = false;              // the table had a row
    bool printAfterCheckout = false;  // pp_zjdy "结账后打印销售单"
    int copies = 0;                   // pp_fs "默认打印小票份数："
    std::string title1, title2;       // pp_bt1, pp_bt2
    std::string footer1, footer2;     // pp_jz1, pp_jz2
    int paperWidth = 1;               // pp_kd: 0 58 mm, 1 80 mm
    bool preview = false;             // pp_bzxx "小票打印之前先预览"
    // How a document reaches the printer: ESC/POS bytes for a receipt printer,
    // a page for an office printer; at the template's cut mark the receipt
    // printer feeds the blank lines, then cuts when it cuts by itself.
    int printMethod = 0;           // pp_dyfs: 0 "普通打印机", 1 "POS打印机"
    bool autoCut = false;          // pp_zdqz
    std::string blankLines = "5";  // pp_khs
    // Kept for the back office; the terminal does not act on them.
    bool openDrawer = false;     // pp_dkqx
    bool memberInfo = false;     // pp_xfjf
    bool amountInWords = false;  // pp_jedx
    bool paymentMethod = false;  // pp_fkfs
    int printer = 0;             // pp_dyj: index in the installed printers
};

// The settings; without a row every setting reads as empty (copies 0, 80 mm).
PrintSettings loadPrintSettings(PosContext& ctx);

// The cut mark on the receipt printer: the blank lines (5 when the text is
// not a count), then the cut when the printer cuts by itself.
EscPosCut receiptCut(const PrintSettings& settings);

// Replaces the row with `settings` in one transaction: the texts trimmed, the
// blank lines "5" when left empty.
void savePrintSettings(PosContext& ctx, const PrintSettings& settings);

}  // namespace pos
