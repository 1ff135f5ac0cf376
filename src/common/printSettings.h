#pragma once
// The shop's print settings (jxc_posprint, one row): whether and how often the
// receipt prints after checkout, its titles and footers, the paper width, the
// preview, and the settings kept for the back office only.
#include <string>

#include "common/reportEscPos.h"
#include "common/reportLayout.h"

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

    // Every document that prints on receipt paper chooses its width here.
    bool narrowPaper() const { return paperWidth == 0; }
    int cells() const { return narrowPaper() ? kCells58mm : kCells80mm; }
    // The template of a receipt-sized document: `name`, or name + "58" on 58 mm paper.
    std::string paperTemplate(const std::string& name) const {
        return narrowPaper() ? name + "58" : name;
    }
};

// The settings; without a row every setting reads as empty (copies 0, 80 mm).
// The paper is 58 mm only when pp_kd reads "0": empty, missing or any other
// value is 80 mm, the width a shop gets when nobody chose one.
PrintSettings loadPrintSettings(PosContext& ctx);

// The cut mark on the receipt printer: the blank lines (5 when the text is
// not a count), then the cut when the printer cuts by itself.
EscPosCut receiptCut(const PrintSettings& settings);

// Replaces the row with `settings` in one transaction: the texts trimmed, the
// blank lines "5" when left empty.
void savePrintSettings(PosContext& ctx, const PrintSettings& settings);

}  // namespace pos
