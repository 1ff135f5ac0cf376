#pragma once
// The sale picker of the return window: the POS records of a date range,
// searched by document number or member, with the lines of the current one.
// Every record of the period is listed (held sales and earlier returns too);
// loading the chosen one into the return decides whether it may be returned.
// The list is Q_Poslsz (headers with salesperson, warehouse, member number
// and name), the lines Q_Poslsz2.
#include <string>

namespace pos {

struct PosContext;

// The records dated from `from` to `to` ("yyyy-MM-dd", both days included)
// whose number, member name, member number or member code contains the key
// (trimmed and guarded; empty lists all), newest number first. An operator
// bound to warehouses sees only the records of his warehouses.
void searchSales(PosContext& ctx, const std::string& key, const std::string& from,
                 const std::string& to);

// Opens Q_Poslsz2 on the lines of the current row of Q_Poslsz and returns
// that row's number; with an empty list Q_Poslsz2 is closed and the number is
// empty.
std::string openPickedSaleLines(PosContext& ctx);

// The number of the current row of Q_Poslsz; empty when there is none.
std::string pickedSaleNumber(PosContext& ctx);

// Closes both queries of the picker.
void closeSalePicker(PosContext& ctx);

}  // namespace pos
