#include "database/sqliteBackend.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "database/dbError.h"
#include "database/jetDialect.h"
#include "database/rounding.h"
#include "database/sqlText.h"
#include "database/sqliteGoodsSearch.h"
#include "database/sqliteStockTotals.h"
#include "platform/clock.h"
#include "platform/diagnostics.h"

namespace pos {

struct SqliteBackend::Prepared {
    sqlite3_stmt* stmt = nullptr;
    int hidden = 0;                            // trailing helper columns of a top-N rewrite
    std::vector<bool> booleanColumn;           // declared BOOLEAN: read as True/False
    std::shared_ptr<const ColumnSet> columns;  // the shown columns, shared by every result
    int reprepared = -1;                       // SQLite's count when the columns were read
    ~Prepared() { sqlite3_finalize(stmt); }

    // Read once, and again when SQLite re-prepared the statement after a
    // schema change (a column added to a table read with select *).
    void readColumns() {
        const int count = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
        if (count == reprepared) return;
        reprepared = count;
        int n = sqlite3_column_count(stmt);
        booleanColumn.assign(n, false);
        for (int i = 0; i < n; ++i) {
            const char* t = sqlite3_column_decltype(stmt, i);
            booleanColumn[i] = t && sqlite3_stricmp(t, "BOOLEAN") == 0;
        }
        std::vector<std::string> names;
        for (int i = 0; i < n - hidden; ++i) names.emplace_back(sqlite3_column_name(stmt, i));
        columns = std::make_shared<const ColumnSet>(std::move(names));
    }
};

namespace {

constexpr size_t kCacheLimit = 2000;

// ------------------------------------------------ dialect functions --

// Jet's +: texts concatenate, numbers add, a numeric text with a number adds,
// null with anything is null.
void jetAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    int ta = sqlite3_value_type(argv[0]), tb = sqlite3_value_type(argv[1]);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    bool na = ta == SQLITE_INTEGER || ta == SQLITE_FLOAT;
    bool nb = tb == SQLITE_INTEGER || tb == SQLITE_FLOAT;
    if (!na && !nb) {
        std::string r(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])),
                      sqlite3_value_bytes(argv[0]));
        r.append(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])),
                 sqlite3_value_bytes(argv[1]));
        sqlite3_result_text(ctx, r.data(), static_cast<int>(r.size()), SQLITE_TRANSIENT);
        return;
    }
    auto number = [&](sqlite3_value* v, bool isNumber, double& d, bool& integral) {
        if (isNumber) {
            integral = sqlite3_value_type(v) == SQLITE_INTEGER;
            d = sqlite3_value_double(v);
            return true;
        }
        integral = false;
        return parseNumber(reinterpret_cast<const char*>(sqlite3_value_text(v)), d);
    };
    double a, b;
    bool ia, ib;
    if (!number(argv[0], na, a, ia) || !number(argv[1], nb, b, ib)) {
        sqlite3_result_error(ctx, "data type mismatch in expression (text + number)", -1);
        return;
    }
    if (ia && ib)
        sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]) + sqlite3_value_int64(argv[1]));
    else
        sqlite3_result_double(ctx, a + b);
}

// jet_contains(text, needle): whether the text contains the needle, ignoring
// the case of Latin letters as LIKE does; null text gives null.
void jetContains(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string_view text(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])),
                          static_cast<size_t>(sqlite3_value_bytes(argv[0])));
    std::string_view needle(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])),
                            static_cast<size_t>(sqlite3_value_bytes(argv[1])));
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    bool letters = false;
    for (char c : needle) letters = letters || (fold(c) >= 'a' && fold(c) <= 'z');
    bool found;
    if (!letters) {
        found = text.find(needle) != std::string_view::npos;
    } else {
        auto it = std::search(text.begin(), text.end(), needle.begin(), needle.end(),
                              [&](char a, char b) { return fold(a) == fold(b); });
        found = it != text.end() || needle.empty();
    }
    sqlite3_result_int(ctx, found ? 1 : 0);
}

const Clock& clockOf(sqlite3_context* ctx) {
    return *static_cast<const Clock*>(sqlite3_user_data(ctx));
}

void jetDate(sqlite3_context* ctx, int, sqlite3_value**) {
    std::string d = clockOf(ctx).now().date();
    sqlite3_result_text(ctx, d.c_str(), -1, SQLITE_TRANSIENT);
}

void jetNow(sqlite3_context* ctx, int, sqlite3_value**) {
    std::string d = clockOf(ctx).now().dateTime();
    sqlite3_result_text(ctx, d.c_str(), -1, SQLITE_TRANSIENT);
}

bool dateArg(sqlite3_value* v, LocalDateTime& t) {
    if (sqlite3_value_type(v) == SQLITE_NULL) return false;
    return parseDateTime(reinterpret_cast<const char*>(sqlite3_value_text(v)), t);
}

// datediff(interval, first, second): boundaries crossed from first to second,
// negative when first is later. A null or unreadable date gives null.
void jetDateDiff(sqlite3_context* ctx, int, sqlite3_value** argv) {
    LocalDateTime a, b;
    if (!dateArg(argv[1], a) || !dateArg(argv[2], b) ||
        sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string unit(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])));
    for (char& c : unit) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    long long da = daysFromCivil(a.year, a.month, a.day),
              db = daysFromCivil(b.year, b.month, b.day);
    long long sa = da * 86400 + a.hour * 3600 + a.minute * 60 + a.second;
    long long sb = db * 86400 + b.hour * 3600 + b.minute * 60 + b.second;
    long long r;
    if (unit == "d" || unit == "y" || unit == "w")
        r = db - da;
    else if (unit == "m")
        r = (b.year * 12LL + b.month) - (a.year * 12LL + a.month);
    else if (unit == "yyyy")
        r = b.year - a.year;
    else if (unit == "q")
        r = (b.year * 4LL + (b.month - 1) / 3) - (a.year * 4LL + (a.month - 1) / 3);
    else if (unit == "h")
        r = sb / 3600 - sa / 3600;
    else if (unit == "n")
        r = sb / 60 - sa / 60;
    else if (unit == "s")
        r = sb - sa;
    else {
        sqlite3_result_error(ctx, "invalid interval in datediff", -1);
        return;
    }
    sqlite3_result_int64(ctx, r);
}

// str(x): a number as text with a leading space when it is not negative.
void jetStr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    double d;
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
        d = sqlite3_value_double(argv[0]);
    } else if (!parseNumber(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), d)) {
        sqlite3_result_error(ctx, "data type mismatch in str()", -1);
        return;
    }
    std::string r =
        t == SQLITE_INTEGER ? std::to_string(sqlite3_value_int64(argv[0])) : formatNumber(d);
    if (r[0] != '-') r = " " + r;
    sqlite3_result_text(ctx, r.c_str(), -1, SQLITE_TRANSIENT);
}

// round(x[, n]): half away from zero, as a cashier expects.
void jetRound(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL ||
        (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    int n = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    // Nudged away from zero as every rounding of the terminal is, so that an
    // amount stored as 10.00499… (10.005) still rounds to 10.01.
    double v = sqlite3_value_double(argv[0]);
    sqlite3_result_double(ctx, roundDec(v + (v < 0 ? -0.000000001 : 0.000000001), n));
}

// ------------------------------------------------ store errors --

// What an SQLite result code (primary or extended) means for the terminal.
StoreErrorKind kindOf(int code) {
    // The file was deleted or moved away while the store was open.
    if (code == SQLITE_READONLY_DBMOVED) return StoreErrorKind::Missing;
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return StoreErrorKind::NotAStore;
        case SQLITE_READONLY:
            return StoreErrorKind::ReadOnly;
        case SQLITE_FULL:
            return StoreErrorKind::DiskFull;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_PROTOCOL:
            return StoreErrorKind::Busy;
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_PERM:
        case SQLITE_NOLFS:
            return StoreErrorKind::Io;
        default:
            return StoreErrorKind::Statement;
    }
}

bool writable(const std::filesystem::path& p) { return ::access(p.c_str(), W_OK) == 0; }

// The kind of an error on the store file at `path`. A file SQLite could not
// open or write is a read-only store when the file, or the folder where SQLite
// keeps the store's -wal and -shm files beside it, cannot be written.
StoreErrorKind kindAt(int code, const std::string& path) {
    StoreErrorKind kind = kindOf(code);
    if (kind != StoreErrorKind::Io || path.empty()) return kind;
    std::filesystem::path file(path);
    std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    std::error_code ec;
    if (std::filesystem::exists(file, ec) && !writable(file)) return StoreErrorKind::ReadOnly;
    if (std::filesystem::is_directory(folder, ec) && !writable(folder))
        return StoreErrorKind::ReadOnly;
    return kind;
}

// An error while opening the store at `path`: "<engine's words>: <path>".
DbError openError(int code, const std::string& message, const std::string& path) {
    std::error_code ec;
    StoreErrorKind kind =
        std::filesystem::exists(path, ec) ? kindAt(code, path) : StoreErrorKind::Missing;
    return DbError(kind, message + ": " + path, path);
}

}  // namespace

SqliteBackend::SqliteBackend(const Clock& clock) : clock_(clock), recent_(kTextCacheEntries) {}

SqliteBackend::~SqliteBackend() { close(); }

void SqliteBackend::fail(const std::string& context) const {
    std::string msg = db_ ? sqlite3_errmsg(db_) : "store is not open";
    if (!context.empty()) msg += " (" + context + ")";
    if (!db_) throw DbError(msg);
    throw DbError(kindAt(sqlite3_extended_errcode(db_), path_), msg, path_);
}

void SqliteBackend::open(const std::string& path) {
    close();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        throw DbError(StoreErrorKind::Missing, "cannot find the store file " + path, path);
    // An empty file is no store: opening it would turn it into an empty one.
    if (std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == 0)
        throw openError(SQLITE_NOTADB, sqlite3_errstr(SQLITE_NOTADB), path);
    // Without SQLITE_OPEN_CREATE: a file gone meanwhile is not created empty.
    int rc =
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        int code = db_ ? sqlite3_extended_errcode(db_) : rc;
        close();
        throw openError(code, msg, path);
    }
    // SQLite opens a file it may not write for reading only; the terminal
    // could not save a sale in it.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        close();
        throw openError(SQLITE_READONLY, sqlite3_errstr(SQLITE_READONLY), path);
    }
    path_ = path;
    const int utf8 = SQLITE_UTF8;
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    void* clock = const_cast<Clock*>(&clock_);
    sqlite3_create_function(db_, "jet_add", 2, det, nullptr, jetAdd, nullptr, nullptr);
    sqlite3_create_function(db_, "jet_contains", 2, det, nullptr, jetContains, nullptr, nullptr);
    sqlite3_create_function(db_, "date", 0, utf8, clock, jetDate, nullptr, nullptr);
    sqlite3_create_function(db_, "now", 0, utf8, clock, jetNow, nullptr, nullptr);
    sqlite3_create_function(db_, "datediff", 3, det, nullptr, jetDateDiff, nullptr, nullptr);
    sqlite3_create_function(db_, "str", 1, det, nullptr, jetStr, nullptr, nullptr);
    sqlite3_create_function(db_, "round", 1, det, nullptr, jetRound, nullptr, nullptr);
    sqlite3_create_function(db_, "round", 2, det, nullptr, jetRound, nullptr, nullptr);
    // A second terminal on the same file waits for the lock instead of failing.
    sqlite3_busy_timeout(db_, 10000);
    // Writes outside a posting commit without syncing the log (NORMAL, not OFF:
    // a checkpoint still syncs, so a power cut cannot damage the store); a
    // posting switches to FULL for its own commit (begin). The log is folded
    // into the store at quiet moments and past a bound (walHook), never by
    // SQLite inside a posting's commit.
    char* err = nullptr;
    rc = sqlite3_exec(db_,
                      "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                      "PRAGMA wal_autocheckpoint=0;"
                      "SELECT count(*) FROM sqlite_master;",
                      nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string msg = err ? err : "unreadable store";
        sqlite3_free(err);
        int code = sqlite3_extended_errcode(db_);
        close();
        throw openError(code, msg, path);
    }
    syncFull_ = false;
    sqlite3_wal_hook(db_, walHook, this);
    try {
        installStockTotals(*this);
    } catch (...) {
        close();
        throw;
    }
    ready_ = true;
    prepareGoodsSearch();
}

// A store without the index (one made before it, or by another program) gets
// it built here, once: a few seconds for 100,000 goods. Without it, or when it
// cannot be built now, the goods search tests every goods as before.
void SqliteBackend::prepareGoodsSearch() {
    searchReady_ = false;
    if (!goodsSearch::registerTokenizer(db_) || !goodsSearch::hasGoods(db_)) return;
    try {
        if (!goodsSearch::installed(db_)) {
            runScript("BEGIN IMMEDIATE");
            goodsSearch::install(db_);
            runScript("COMMIT");
        }
        // Goods another till is writing just now are applied by the first search.
        goodsSearchUpToDate();
        searchReady_ = true;
        storeGoods_ = firstValue("select max(id) from jxc_goods").asInteger();
    } catch (const DbError& e) {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        logIgnored("building the goods search index", e.what());
    }
}

// Applies the goods written since the last search. Inside a transaction the
// changes join it; outside, they wait only briefly for another till's write,
// and the search tests every goods instead when they cannot.
bool SqliteBackend::goodsSearchUpToDate() {
    if (!goodsSearch::changesWaiting(db_)) return true;
    if (!sqlite3_get_autocommit(db_)) {
        goodsSearch::applyChanges(db_);
        return true;
    }
    sqlite3_busy_timeout(db_, 200);
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db_, 10000);
    if (rc != SQLITE_OK) return false;
    try {
        goodsSearch::applyChanges(db_);
        runScript("COMMIT");
    } catch (const DbError& e) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        logIgnored("bringing the goods search index up to date", e.what());
        return false;
    }
    return true;
}

void SqliteBackend::clearCache() {
    for (Remembered& r : recent_) {
        r.prepared = nullptr;
        r.used = 0;
    }
    cache_.clear();
}

void SqliteBackend::close() {
    clearCache();
    if (db_ && ready_) {
        checkpoint();
        // Planner statistics kept up to date for the next session; cheap when
        // nothing changed much.
        sqlite3_exec(db_, "PRAGMA optimize;", nullptr, nullptr, nullptr);
    }
    ready_ = false;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

int SqliteBackend::walHook(void* self, sqlite3* db, const char* name, int pages) {
    auto* backend = static_cast<SqliteBackend*>(self);
    // Not inside a posting's commit: the posting returns as soon as it is durable.
    if (!backend->syncFull_ && pages >= backend->walLimit_)
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

void SqliteBackend::checkpoint() {
    if (!db_ || !sqlite3_get_autocommit(db_)) return;
    int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // Busy: another terminal reads or writes; the next quiet moment tries again.
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY)
        logIgnored("folding the store's log into the store", sqlite3_errmsg(db_));
}

void SqliteBackend::setSynchronous(bool full) {
    if (syncFull_ == full) return;
    runScript(full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    syncFull_ = full;
}

SqliteBackend::Prepared& SqliteBackend::prepareNative(const std::string& sql) {
    if (!db_) throw DbError("the store is not open");
    auto it = cache_.find(sql);
    if (it != cache_.end()) return *it->second;
    if (cache_.size() >= kCacheLimit) clearCache();
    auto p = std::make_unique<Prepared>();
    if (sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                           SQLITE_PREPARE_PERSISTENT, &p->stmt, nullptr) != SQLITE_OK)
        fail("");
    return *cache_.emplace(sql, std::move(p)).first->second;
}

SqliteBackend::Prepared& SqliteBackend::prepareShape(jet::Shape& shape) {
    auto it = cache_.find(shape.key);
    if (it != cache_.end()) return *it->second;
    jet::Translation t = jet::translate(shape.tokens);
    if (cache_.size() >= kCacheLimit) clearCache();
    auto p = std::make_unique<Prepared>();
    const char* tail = nullptr;
    if (sqlite3_prepare_v3(db_, t.sql.c_str(), static_cast<int>(t.sql.size()),
                           SQLITE_PREPARE_PERSISTENT, &p->stmt, &tail) != SQLITE_OK)
        fail("");
    if (!p->stmt) throw DbError("empty statement");
    for (; tail && *tail; ++tail)
        if (*tail != ' ' && *tail != ';') throw DbError("only one statement at a time may be run");
    p->hidden = t.hiddenColumns;
    return *cache_.emplace(std::move(shape.key), std::move(p)).first->second;
}

// A text run before finds its prepared shape and literals without being read
// through again; a new text is shaped (which reads it once) and remembered in
// the place of its pair run longer ago.
SqliteBackend::Ready SqliteBackend::prepare(std::string_view jetSql) {
    if (!db_) throw DbError("the store is not open");
    const size_t hash = std::hash<std::string_view>{}(jetSql);
    Remembered* pair = &recent_[hash % (kTextCacheEntries / 2) * 2];
    for (Remembered* r : {pair, pair + 1})
        if (r->prepared && r->hash == hash && r->text == jetSql) {
            r->used = ++runs_;
            return {*r->prepared, r->params};
        }
    jet::Shape shape = jet::shapeOf(jetSql);
    Prepared& p = prepareShape(shape);  // may forget every remembered text
    if (jetSql.size() > kLongestCachedText) {
        uncachedParams_ = std::move(shape.params);
        return {p, uncachedParams_};
    }
    Remembered& r = pair[0].used <= pair[1].used ? pair[0] : pair[1];
    r.hash = hash;
    r.used = ++runs_;
    r.prepared = &p;
    r.text.assign(jetSql);
    r.params = std::move(shape.params);
    return {p, r.params};
}

namespace {
void bindValue(sqlite3_stmt* s, int k, const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Null:
            sqlite3_bind_null(s, k);
            break;
        case Value::Kind::Integer:
        case Value::Kind::Boolean:
            sqlite3_bind_int64(s, k, v.integerValue());
            break;
        case Value::Kind::Real:
            sqlite3_bind_double(s, k, v.realValue());
            break;
        case Value::Kind::Text:
            sqlite3_bind_text(s, k, v.textValue().data(), static_cast<int>(v.textValue().size()),
                              SQLITE_STATIC);
            break;
    }
}

void bind(sqlite3_stmt* s, const std::vector<Value>& params) {
    for (size_t i = 0; i < params.size(); ++i) bindValue(s, static_cast<int>(i) + 1, params[i]);
}
}  // namespace

namespace {
Value columnValue(sqlite3_stmt* s, int i, bool boolean) {
    switch (sqlite3_column_type(s, i)) {
        case SQLITE_INTEGER: {
            long long v = sqlite3_column_int64(s, i);
            return boolean ? Value::boolean(v != 0) : Value::integer(v);
        }
        case SQLITE_FLOAT: {
            double v = sqlite3_column_double(s, i);
            return boolean ? Value::boolean(v != 0) : Value::real(v);
        }
        case SQLITE_NULL:
            return {};
        default: {
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
            return Value::text(std::string(t, sqlite3_column_bytes(s, i)));
        }
    }
}

// Leaves the statement reusable whatever happens while its rows are read.
struct ResetGuard {
    sqlite3_stmt* s;
    ~ResetGuard() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};
}  // namespace

ResultSet SqliteBackend::query(std::string_view sql, size_t maxRows) {
    Ready r = prepare(sql);
    Prepared& p = r.prepared;
    bind(p.stmt, r.params);
    ResetGuard guard{p.stmt};
    ResultSet rs;
    int rc = maxRows > 0 ? sqlite3_step(p.stmt) : SQLITE_DONE;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail("");
    p.readColumns();
    rs.columns = p.columns;
    const int n = p.columns->size();
    while (rc == SQLITE_ROW) {
        std::vector<Value> row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) row.push_back(columnValue(p.stmt, i, p.booleanColumn[i]));
        rs.rows.push_back(std::move(row));
        if (rs.rows.size() >= maxRows) break;
        rc = sqlite3_step(p.stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail("");
    }
    return rs;
}

Value SqliteBackend::firstValue(std::string_view sql) {
    Ready r = prepare(sql);
    Prepared& p = r.prepared;
    bind(p.stmt, r.params);
    ResetGuard guard{p.stmt};
    int rc = sqlite3_step(p.stmt);
    if (rc == SQLITE_DONE) return {};
    if (rc != SQLITE_ROW) fail("");
    p.readColumns();
    if (p.booleanColumn.empty()) return {};
    return columnValue(p.stmt, 0, p.booleanColumn[0]);
}

long long SqliteBackend::execute(std::string_view sql) {
    Ready r = prepare(sql);
    sqlite3_stmt* s = r.prepared.stmt;
    bind(s, r.params);
    ResetGuard guard{s};
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) fail("");
    return sqlite3_changes64(db_);
}

namespace {
// "name" in SQLite's quoting, appended to a statement being written.
void appendName(std::string& sql, std::string_view name) {
    sql += '"';
    for (char c : name) {
        if (c == '"') sql += '"';
        sql += c;
    }
    sql += '"';
}
}  // namespace

long long SqliteBackend::insertRow(const std::string& table, const FieldValues& fields) {
    std::string sql = "INSERT INTO ";
    sql.reserve(32 + table.size() + fields.size() * 16);
    appendName(sql, table);
    if (fields.empty()) {
        sql += " DEFAULT VALUES";
    } else {
        sql += " (";
        for (size_t i = 0; i < fields.size(); ++i) {
            if (i) sql += ',';
            appendName(sql, fields[i].first);
        }
        sql += ") VALUES (?";
        for (size_t i = 1; i < fields.size(); ++i) sql += ",?";
        sql += ')';
    }
    sqlite3_stmt* s = prepareNative(sql).stmt;
    for (size_t i = 0; i < fields.size(); ++i)
        bindValue(s, static_cast<int>(i) + 1, fields[i].second);
    ResetGuard guard{s};
    if (sqlite3_step(s) != SQLITE_DONE) fail(table);
    return sqlite3_last_insert_rowid(db_);
}

void SqliteBackend::updateRow(const std::string& table, long long id, const FieldValues& fields) {
    if (fields.empty()) return;
    std::string sql = "UPDATE ";
    sql.reserve(32 + table.size() + fields.size() * 16);
    appendName(sql, table);
    sql += " SET ";
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) sql += ',';
        appendName(sql, fields[i].first);
        sql += "=?";
    }
    sql += " WHERE id=?";
    sqlite3_stmt* s = prepareNative(sql).stmt;
    for (size_t i = 0; i < fields.size(); ++i)
        bindValue(s, static_cast<int>(i) + 1, fields[i].second);
    sqlite3_bind_int64(s, static_cast<int>(fields.size()) + 1, id);
    ResetGuard guard{s};
    if (sqlite3_step(s) != SQLITE_DONE) fail(table);
}

void SqliteBackend::runScript(std::string_view script) {
    if (!db_) throw DbError("the store is not open");
    std::string s(script);
    char* err = nullptr;
    if (sqlite3_exec(db_, s.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "script failed";
        sqlite3_free(err);
        throw DbError(kindAt(sqlite3_extended_errcode(db_), path_), msg, path_);
    }
}

// The synchronous level cannot change inside a transaction, so a posting sets
// FULL before it begins and the connection returns to NORMAL once it is over.
void SqliteBackend::begin() {
    setSynchronous(true);
    runScript("BEGIN IMMEDIATE");
}

void SqliteBackend::beginWorking() {
    setSynchronous(false);
    runScript("BEGIN IMMEDIATE");
}

void SqliteBackend::commit() {
    runScript("COMMIT");
    setSynchronous(false);
}

void SqliteBackend::rollback() {
    if (db_ && !sqlite3_get_autocommit(db_)) runScript("ROLLBACK");
    if (db_) setSynchronous(false);
}

void SqliteBackend::createStore(const std::string& path, std::string_view script) {
    if (std::filesystem::exists(path)) throw DbError("the file already exists: " + path);
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string msg;
    int code = rc;
    if (rc == SQLITE_OK) {
        std::string s = "BEGIN;" + std::string(script) + ";COMMIT;";
        char* err = nullptr;
        rc = sqlite3_exec(db, s.c_str(), nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            msg = err ? err : "script failed";
            code = sqlite3_extended_errcode(db);
        }
        sqlite3_free(err);
        // Planner statistics from the start, so that the planner picks the
        // sale-number index over the goods index on a large store.
        if (rc == SQLITE_OK)
            sqlite3_exec(db, "ANALYZE; PRAGMA journal_mode=WAL;", nullptr, nullptr, nullptr);
    } else {
        msg = db ? sqlite3_errmsg(db) : "out of memory";
        if (db) code = sqlite3_extended_errcode(db);
    }
    sqlite3_close_v2(db);
    if (!msg.empty()) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        throw DbError(kindAt(code, path), msg + ": " + path, path);
    }
}

SqliteBackend::SearchLimits SqliteBackend::searchLimits(long long goods) {
    const double root = std::sqrt(static_cast<double>(std::max(goods, 1LL)));
    return {std::max(200LL, std::llround(2 * root)), std::max(2000LL, std::llround(21 * root))};
}

std::string SqliteBackend::goodsContaining(const std::string& alias, std::string_view fragment) {
    std::string test = StoreBackend::goodsContaining(alias, fragment);
    const std::string match = goodsSearch::matchExpression(fragment);
    if (!db_ || !searchReady_ || match.empty() || !goodsSearchUpToDate()) return test;
    // How many goods the index names, counted no further than needed.
    const SearchLimits limits = searchLimits(storeGoods_);
    Prepared& p = prepareNative(
        "SELECT count(*) FROM (SELECT rowid FROM goods_search WHERE goods_search MATCH ?1 "
        "LIMIT ?2)");
    const std::vector<Value> params{Value::text(match), Value::integer(limits.filter + 1)};
    bind(p.stmt, params);
    ResetGuard guard{p.stmt};
    if (sqlite3_step(p.stmt) != SQLITE_ROW) fail("goods search");
    const long long named = sqlite3_column_int64(p.stmt, 0);
    if (named > limits.filter) return test;
    // The index names a superset (a longer fragment by its pairs of
    // characters): the plain test keeps exactly the goods that hold it. A few
    // goods are read by their ids; more are read in the caller's order with
    // the ids as a filter (id+0 cannot lead the read), which SQLite answers
    // from the code index before it reads a goods row.
    const std::string id = alias + (named <= limits.lookup ? ".id" : ".id+0");
    return "(" + id + " in (select rowid from goods_search where goods_search match " +
           sqlQuote(match) + ") and " + test + ")";
}

}  // namespace pos
