#pragma once
// Document numbers: two-letter prefix + "yymmdd" + a serial per prefix and day
// starting at 10001 ("XS" sale, "XT" return, "RK"/"CK" cash in/out, "DH"
// redemption, "XF" member top-up, "SM" SMS record); member serials from "100001".
#include <string>
#include <vector>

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

// Where a kind of document carries its number: the tables of what is posted
// (or held) under it, and the working lines being entered under it, which
// carry their operator (a_name).
struct NumberedTables {
    const char* prefix;
    const char* workingLines;
    std::vector<const char*> posted;
};
inline const NumberedTables kSaleTables{
    "XS", "jxc_lsxssp", {"jxc_posxsd", "jxc_lsxsd", "jxc_posxssp", "jxc_lsxssptemp"}};
inline const NumberedTables kRedemptionTables{"DH", "jxc_dhzp", {"jxc_dhd"}};

// True when `number` is already used by a posted document or by another
// operator's working lines, so the current operator may not post under it.
bool isNumberTaken(PosContext& ctx, const NumberedTables& tables, const std::string& number);

// The next number for today that nothing uses yet, other tills' working
// lines included.
std::string getFreeNumber(PosContext& ctx, const NumberedTables& tables);

// Moves the current operator's working lines of document `from` to number `to`.
void moveOperatorLines(PosContext& ctx, const NumberedTables& tables, const std::string& from,
                       const std::string& to);

// "单据 <number> 的详细信息": the caption over a document's lines in the list windows.
std::string documentLinesCaption(const std::string& number);

// Next member serial: the largest in table.column plus one, "100001" for the first.
std::string getNewSn(PosContext& ctx, const std::string& table, const std::string& column);

}  // namespace pos
