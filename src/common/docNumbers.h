#pragma once
// Document numbers: two-letter prefix + "yymmdd" + a serial per prefix and day
// starting at 10001 ("XS" sale, "XT" return, "RK"/"CK" cash in/out, "DH"
// redemption, "XF" member top-up, "SM" SMS record); member serials from "100001".
#include <string>

namespace pos {

struct PosContext;

// Next number of `prefix` for today, looking at table.column and the other
// tables that carry numbers of that prefix.
std::string getNewDjh(PosContext& ctx, const std::string& table, const std::string& column,
                      const std::string& prefix);

// The same for a date given as "yyyy-MM-dd".
std::string getNewDjhByDate(PosContext& ctx, const std::string& table, const std::string& column,
                            const std::string& prefix, const std::string& dateText);

// True when `number` may not be used by the current operator: it is in
// table.column under another operator, or already posted elsewhere.
bool isDjhUsed(PosContext& ctx, const std::string& table, const std::string& column,
               const std::string& number);

// True when the sale number `number` is already used by a document (a POS
// record, a retail header, held lines) or by another operator's working lines,
// so the current operator's sale may not be posted under it.
bool isSaleNumberTaken(PosContext& ctx, const std::string& number);

// The next sale number for today that nothing uses yet, other tills' working
// lines included.
std::string getFreeSaleNumber(PosContext& ctx);

// Moves the current operator's working lines of sale `from` to number `to`.
void moveWorkingLines(PosContext& ctx, const std::string& from, const std::string& to);

// Next member serial: the largest in table.column plus one, "100001" for the first.
std::string getNewSn(PosContext& ctx, const std::string& table, const std::string& column);

}  // namespace pos
