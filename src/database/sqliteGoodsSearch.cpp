#include "database/sqliteGoodsSearch.h"

#include <sqlite3.h>

#include <cstring>
#include <set>

#include "database/dbError.h"

namespace pos::goodsSearch {

namespace {

constexpr const char* kTokenizer = "pos_chars";

// The index table as this program creates it; a store holding another form
// (an older program's) gets it built again.
constexpr const char* kIndexTable =
    "CREATE VIRTUAL TABLE goods_search USING fts5(g_sn, g_name, g_jm, g_sptm, "
    "tokenize='pos_chars', detail=none)";

// Plain SQL only, so that any program may write jxc_goods. The note has no
// key to collide on: an INSERT OR … of the outer statement would otherwise
// impose its conflict handling on the trigger's own insert.
constexpr const char* kNoteAndTriggers =
    "CREATE TABLE goods_search_queue (goods_id INTEGER);"
    "CREATE TRIGGER goods_search_insert AFTER INSERT ON jxc_goods BEGIN "
    "INSERT INTO goods_search_queue (goods_id) VALUES (new.id); END;"
    "CREATE TRIGGER goods_search_update AFTER UPDATE OF id, g_sn, g_name, g_jm, g_sptm "
    "ON jxc_goods BEGIN "
    "INSERT INTO goods_search_queue (goods_id) VALUES (old.id);"
    "INSERT INTO goods_search_queue (goods_id) SELECT new.id WHERE new.id<>old.id; END;"
    "CREATE TRIGGER goods_search_delete AFTER DELETE ON jxc_goods BEGIN "
    "INSERT INTO goods_search_queue (goods_id) VALUES (old.id); END;";

constexpr const char* kDropAll =
    "DROP TRIGGER IF EXISTS goods_search_insert;"
    "DROP TRIGGER IF EXISTS goods_search_update;"
    "DROP TRIGGER IF EXISTS goods_search_delete;"
    "DROP TABLE IF EXISTS goods_search_queue;"
    "DROP TABLE IF EXISTS goods_search;";

void exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : sqlite3_errmsg(db);
        sqlite3_free(err);
        throw DbError(msg + " (goods search index)");
    }
}

// One answer of a query without parameters; -1 when it gives no row.
long long single(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    long long r = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        r = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return r;
}

// The length in bytes of the character at the start of `s` (n bytes left).
// A malformed sequence counts byte by byte, the same way in a stored text and
// in a fragment, so a well-formed fragment is cut as the text around it.
size_t charLength(const unsigned char* s, size_t n) {
    unsigned char c = s[0];
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (len > n) return 1;
    for (size_t i = 1; i < len; ++i)
        if ((s[i] & 0xC0) != 0x80) return 1;
    return len;
}

// Latin letters in lower case, as the goods search compares them; nothing else
// changes.
void appendFolded(std::string& out, const char* s, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        char c = s[i];
        out += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    }
}

// Calls `term(start, end)` for every character and every pair of neighbouring
// characters of `text`, as byte ranges.
template <typename F>
int forEachTerm(const char* text, size_t n, F term) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    size_t previous = 0;
    bool first = true;
    for (size_t i = 0; i < n;) {
        size_t len = charLength(s + i, n - i);
        int rc = term(i, i + len);
        if (rc == SQLITE_OK && !first) rc = term(previous, i + len);
        if (rc != SQLITE_OK) return rc;
        previous = i;
        first = false;
        i += len;
    }
    return SQLITE_OK;
}

// ------------------------------------------------------- the tokenizer --

struct Tokenizer {};

int createTokenizer(void*, const char**, int, Fts5Tokenizer** out) {
    *out = reinterpret_cast<Fts5Tokenizer*>(new Tokenizer);
    return SQLITE_OK;
}

void deleteTokenizer(Fts5Tokenizer* t) { delete reinterpret_cast<Tokenizer*>(t); }

int tokenize(Fts5Tokenizer*, void* ctx, int flags, const char* text, int n,
             int (*token)(void*, int, const char*, int, int, int)) {
    std::string folded;
    // A query names its terms one by one (matchExpression): each quoted
    // string is one term as it stands.
    if (flags & FTS5_TOKENIZE_QUERY) {
        appendFolded(folded, text, static_cast<size_t>(n));
        if (folded.empty()) return SQLITE_OK;
        return token(ctx, 0, folded.data(), static_cast<int>(folded.size()), 0, n);
    }
    return forEachTerm(text, static_cast<size_t>(n), [&](size_t start, size_t end) {
        folded.clear();
        appendFolded(folded, text + start, end - start);
        return token(ctx, 0, folded.data(), static_cast<int>(folded.size()),
                     static_cast<int>(start), static_cast<int>(end));
    });
}

fts5_api* fts5Of(sqlite3* db) {
    fts5_api* api = nullptr;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &s, nullptr) == SQLITE_OK) {
        sqlite3_bind_pointer(s, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
        sqlite3_step(s);
    }
    sqlite3_finalize(s);
    return api;
}

// An FTS5 string: in double quotes, a double quote doubled.
std::string quoted(std::string_view term) {
    std::string r = "\"";
    for (char c : term) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}

}  // namespace

bool registerTokenizer(sqlite3* db) {
    static fts5_tokenizer tokenizer{createTokenizer, deleteTokenizer, tokenize};
    fts5_api* api = fts5Of(db);
    if (!api || api->iVersion < 2) return false;
    return api->xCreateTokenizer(api, kTokenizer, nullptr, &tokenizer, nullptr) == SQLITE_OK;
}

bool installed(sqlite3* db) {
    sqlite3_stmt* s = nullptr;
    bool table = false;
    int parts = 0;
    if (sqlite3_prepare_v2(db,
                           "SELECT name, sql FROM sqlite_master WHERE name IN ('goods_search', "
                           "'goods_search_queue', 'goods_search_insert', 'goods_search_update', "
                           "'goods_search_delete')",
                           -1, &s, nullptr) == SQLITE_OK) {
        while (sqlite3_step(s) == SQLITE_ROW) {
            ++parts;
            const char* name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            const char* sql = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            if (name && std::strcmp(name, "goods_search") == 0)
                table = sql && std::strcmp(sql, kIndexTable) == 0;
        }
    }
    sqlite3_finalize(s);
    return table && parts == 5;
}

bool hasGoods(sqlite3* db) {
    return single(db,
                  "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='jxc_goods'") ==
           1;
}

void install(sqlite3* db) {
    exec(db, kDropAll);
    exec(db, kIndexTable);
    exec(db, kNoteAndTriggers);
    exec(db,
         "INSERT INTO goods_search (rowid, g_sn, g_name, g_jm, g_sptm) "
         "SELECT id, g_sn, g_name, g_jm, g_sptm FROM jxc_goods;"
         // One segment: a search reads each term's list in one piece.
         "INSERT INTO goods_search (goods_search) VALUES ('optimize');");
}

bool changesWaiting(sqlite3* db) {
    return single(db, "SELECT EXISTS (SELECT 1 FROM goods_search_queue)") == 1;
}

void applyChanges(sqlite3* db) {
    // A goods deleted and written again in between is simply indexed anew; a
    // row id left over from a goods deleted unnoticed (a REPLACE) can only
    // add a candidate, which the search's join with jxc_goods drops.
    exec(db,
         "DELETE FROM goods_search WHERE rowid IN (SELECT goods_id FROM goods_search_queue);"
         "INSERT INTO goods_search (rowid, g_sn, g_name, g_jm, g_sptm) "
         "SELECT id, g_sn, g_name, g_jm, g_sptm FROM jxc_goods "
         "WHERE id IN (SELECT goods_id FROM goods_search_queue);"
         "DELETE FROM goods_search_queue;");
}

std::string matchExpression(std::string_view fragment) {
    // One character: the character itself; longer: every pair of neighbours.
    std::vector<size_t> starts;
    const auto* s = reinterpret_cast<const unsigned char*>(fragment.data());
    for (size_t i = 0; i < fragment.size(); i += charLength(s + i, fragment.size() - i)) {
        // A piece of a character could match inside a stored one, which the
        // index does not see: the plain test answers such a fragment.
        if (s[i] >= 0x80 && charLength(s + i, fragment.size() - i) == 1) return {};
        starts.push_back(i);
    }
    starts.push_back(fragment.size());
    const size_t chars = starts.size() - 1;
    std::set<std::string> seen;
    std::string r;
    for (size_t k = 0; k + (chars > 1 ? 2 : 1) < starts.size(); ++k) {
        std::string term;
        const size_t end = starts[chars > 1 ? k + 2 : k + 1];
        appendFolded(term, fragment.data() + starts[k], end - starts[k]);
        if (!seen.insert(term).second) continue;
        if (!r.empty()) r += " AND ";
        r += quoted(term);
    }
    return r;
}

std::vector<std::string> documentTerms(std::string_view text) {
    std::vector<std::string> terms;
    forEachTerm(text.data(), text.size(), [&](size_t start, size_t end) {
        terms.emplace_back();
        appendFolded(terms.back(), text.data() + start, end - start);
        return SQLITE_OK;
    });
    return terms;
}

}  // namespace pos::goodsSearch
