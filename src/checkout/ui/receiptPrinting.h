#pragma once
#include <string>

#include "checkout/receipt.h"

class QWidget;

namespace pos {

struct PosContext;

// Prints the receipt of POS record `number` as the shop's print settings say:
// the preview when the shop previews (its print button prints the copies),
// otherwise `copies` copies (−1: the spectacles order slip) to the default
// printer, as ESC/POS bytes for a receipt printer or as a page for an office
// printer. A printer that does not take the job costs the record nothing: the
// cashier is told once what did not print, why, and (after a sale or a
// return) that the record is saved. False when it did not print.
bool printReceiptOf(PosContext& ctx, QWidget* parent, const std::string& number, int copies,
                    ReceiptOccasion occasion);

}  // namespace pos
