#pragma once
// The order of the steps of the sales screen's line keys, so that the window
// runs each with one call.
#include "sales/saleScreen.h"

namespace pos {

// Deletes the line at `row` of Q_Posxs (0-based), then the total, status and
// warehouse choice follow what is left.
void deleteLine(SaleScreen& sale, int row);

// Deletes every line once the cashier confirms, then the total and status
// follow (a new sale's, when confirmed).
void deleteAllLines(SaleScreen& sale);

// After the member choice: the lines as the choice re-priced them, and their total.
void reloadLines(SaleScreen& sale);

}  // namespace pos
