#pragma once
#include <string>

class QWidget;

namespace pos {

struct PosContext;

// Prints the receipt of POS record `number` as the shop's print settings say:
// the preview when the shop previews, otherwise `copies` copies (−1: the
// spectacles order slip) to the default printer, as ESC/POS bytes for a
// receipt printer or as a page for an office printer. A printer that does not
// take the job costs the sale nothing: the cashier is told once, and the
// receipt can be printed again from "补打小票". False when it did not print.
bool printReceiptOf(PosContext& ctx, QWidget* parent, const std::string& number, int copies);

}  // namespace pos
