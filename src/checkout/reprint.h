#pragma once
// The reprint of receipts ("补打小票"): the POS records of a date range, newest
// first, through Q_PosDyxp (headers with member name and number) and
// Q_PosDyxp2 (the lines of the current header). Sales, returns and held sales
// all list; printing one is the window's (checkout/ui/receiptPrinting.h).
#include <string>

namespace pos {

struct PosContext;

// Opens Q_PosDyxp on every POS record from `from` to the end of `to`, by id
// descending. Dates are "yyyy-MM-dd"; any other text is refused (false) and
// nothing is opened or changed.
bool searchReprints(PosContext& ctx, const std::string& from, const std::string& to);

// Opens Q_PosDyxp2 on the lines of the current row of Q_PosDyxp (the goods
// name with its barcode note and gift mark, the discounted price as dhdj) and
// returns that row's number; with an empty list Q_PosDyxp2 is closed and the
// number is empty.
std::string openReprintLines(PosContext& ctx);

}  // namespace pos
