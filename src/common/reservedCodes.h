#pragma once
// Codes the store reserves for the terminal's own use.

namespace pos {

// The pseudo goods of rounding lines and warehouse placeholder stock rows: never
// offered by a lookup, left out of some totals.
inline constexpr const char* kPlaceholderGoods = "00000000";

// The walk-in retail customer whose quotations and last prices a sale looks up.
inline constexpr const char* kRetailCustomer = "100001";

}  // namespace pos
