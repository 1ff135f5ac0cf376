#pragma once
// The receipt of a POS record: the till receipt of a sale or a return, or the
// spectacles order slip, rendered from the shop's templates and print settings.
//
// A window prints it like this:
//
//   ReceiptDocument doc = printReceipt(ctx, number, copies);
//   if (doc.preview) show the preview of doc.layout (printing is the user's choice)
//   else for (int i = 0; i < doc.copies; ++i) print doc.layout
#include <map>
#include <string>

#include "common/printFailure.h"
#include "common/reportLayout.h"
#include "common/reportRenderer.h"

namespace pos {

struct PosContext;

struct ReceiptDocument {
    std::string templateName;  // posxp, posxp58, posth (a return), posth58 or pospjd
    std::string templatePath;
    int width = kCells80mm;  // cells: 32 on 58 mm paper, 48 on 80 mm
    bool preview = false;    // the shop previews instead of printing (pp_bzxx)
    int copies = 0;          // times to print when not previewing
    ReportLayout layout;     // empty when the template file is missing
    // What the template was given: the variables and the lines ("frxDBDataset1").
    std::map<std::string, std::string> variables;
    ReportTable lines;
};

// The document of POS record `number` (a return record prints the return
// receipt, with the refund "thje" and its capitals "thdx"). copies ≥ 1: the till receipt that many
// times; 0: none (a preview still shows it when the shop previews); < 0: the
// spectacles order slip, once, whatever the paper width. Templates are read
// from `folder` (the report folder beside the program unless given).
ReceiptDocument printReceipt(PosContext& ctx, const std::string& number, int copies,
                             const std::string& folder = reportFolder());

// Why a receipt is printed, which decides what the cashier is told when it
// does not print: after a sale or a return the record is saved and can be
// printed again from the reprint list; a reprint has nothing else to tell.
enum class ReceiptOccasion { Sale, Return, Reprint };

// The receipt as a printed document: the till receipt, the return receipt or
// the spectacles order slip (copies < 0), and what stays done without it.
PrintedDocument receiptPrinted(ReceiptOccasion occasion, int copies);

}  // namespace pos
