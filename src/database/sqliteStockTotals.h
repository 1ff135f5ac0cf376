#pragma once
// The stock totals of every warehouse as SQLite keeps them.
//
// The logic reads the totals from `jxc_kchz` (ck_sn, hz_hs: stock rows,
// hz_sl: sum of kc_sl, hz_je: sum of kc_sl*kc_cbj) instead of summing the
// warehouse's rows of jxc_kcsp. In an SQLite store that is a view over the
// table pos_kchz, which triggers on jxc_kcsp keep in step with every insert,
// update and delete, whoever writes them (the terminal, pos-admin sql, the
// back office). A warehouse without stock rows has no row.
//
// The sums are compensated (Neumaier): each keeps, beside the running sum, the
// low-order part every addition rounded away. A plain running sum of
// `new - old` drifts from a fresh sum over millions of edits, and one mistaken
// cost of 1e12 corrected again would wipe out every digit below it; the
// compensated sum stays within a unit in the last place of the exact sum of the
// rows, which a fresh sum by the store is not always (it adds the rows one by
// one in plain double arithmetic).
namespace pos {

class SqliteBackend;

// Adds the totals to a store that lacks them (or a part of them), filled once
// from the full sum of jxc_kcsp, under the write lock; does nothing when they
// are complete or the store has no jxc_kcsp. Throws DbError.
void installStockTotals(SqliteBackend& store);

}  // namespace pos
