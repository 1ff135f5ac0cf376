#pragma once
// The goods search index of an SQLite store: finds the goods whose code, name,
// letter code or barcode holds a fragment, one or two characters included.
//
// An FTS5 table (goods_search, one row per goods, its row id the goods' id)
// holds the four texts cut by a tokenizer of our own into every single
// character and every pair of neighbouring characters, Latin letters in lower
// case. A fragment of one character is looked up as itself, a longer one as
// all of its pairs: that finds every goods holding the fragment and a few
// more, which the caller's exact test then drops.
//
// The tokenizer exists only on the terminal's own connections, so nothing else
// may depend on it: plain-SQL triggers on jxc_goods only note the id of each
// goods written (goods_search_queue), whoever writes it (the back office, the
// sqlite3 shell), and the terminal brings the index up to date from that note
// before it searches and when it opens the store.
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace pos::goodsSearch {

// Registers the tokenizer on a connection; false when the library lacks FTS5.
bool registerTokenizer(sqlite3* db);

// Whether the store holds the index as this program builds it (the table,
// the note of changes and its triggers).
bool installed(sqlite3* db);
// Whether the store has goods to index at all (a store of the terminal).
bool hasGoods(sqlite3* db);

// Builds the index from scratch, replacing whatever part of it was there, in
// the caller's transaction. Throws DbError.
void install(sqlite3* db);

// Whether goods were written since the index was last brought up to date.
bool changesWaiting(sqlite3* db);
// Brings the index up to date with the noted goods, in the caller's
// transaction. Throws DbError.
void applyChanges(sqlite3* db);

// The index query finding the goods that may hold `fragment`; empty for an
// empty fragment or one that is not well-formed UTF-8.
std::string matchExpression(std::string_view fragment);

// The terms the tokenizer makes of a stored text (single characters and pairs,
// in order); for tests.
std::vector<std::string> documentTerms(std::string_view text);

}  // namespace pos::goodsSearch
