#pragma once
// The posting of a confirmed return (its jxc_xsthd header and jxc_xsthsp
// lines) into the ledgers: the twin of the sale document's posting, with the
// return's tables, codes and signs.
#include <string>

namespace pos {

struct PosContext;

// A return whose header has no salesperson, customer or warehouse row.
inline constexpr const char* kReturnHeaderMissingMessage =
    "该退货单的导购员、客户或仓库资料不存在，不能退货！";

// Books return `number` of the current operator: the cash journal (the amount
// paid back, negative), the customer account, the invoice register when the
// shop keeps it, one goods-ledger row 'xt' per goods line (quantities and
// amounts negated; the sale's rounding line books nothing), the goods back
// into warehouse, goods and batch stock (rows that no longer exist made
// again), the log and the stock month. Refused when the header's salesperson,
// customer or warehouse row is missing. Runs inside the caller's transaction,
// or its own.
void postReturnDocument(PosContext& ctx, const std::string& number);

}  // namespace pos
