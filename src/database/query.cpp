/*
 * Holds a snapshot of a statement's rows, fetched through the StoreBackend on open, with a cursor
 * pos_ that every read and edit goes through. Edits are staged in pending_ by column after
 * append() or edit(). post() writes them to the base table (the first top-level FROM table) and
 * copies them into the snapshot, so the cursor shows them without reopening. columns_ is never
 * null: closing, or a result without columns, falls back to a shared empty ColumnSet.
 */
#include "database/query.h"

#include <algorithm>

#include "database/dbError.h"
#include "database/jetDialect.h"

namespace pos {

namespace {
// Shared empty column set, so size() and indexOf() work on a closed query.
const std::shared_ptr<const ColumnSet>& noColumns() {
    static const std::shared_ptr<const ColumnSet> none = std::make_shared<const ColumnSet>();
    return none;
}

// A static null that stays alive for the whole run, so references returned for reads outside the
// snapshot stay valid.
const Value& nullValue() {
    static const Value null;
    return null;
}
}  // namespace

Query::Query(StoreBackend& backend, std::string name, std::string designSql)
    : backend_(backend),
      name_(std::move(name)),
      sql_(std::move(designSql)),
      columns_(noColumns()) {}

void Query::setSqlText(std::string sql) {
    close();
    // The cached base table belongs to the old text; unchanged text keeps it and is not lexed
    // again.
    if (sql != sql_) baseTable_.clear();
    sql_ = std::move(sql);
}

void Query::open() {
    close();
    ResultSet rs = backend_.query(sql_);
    columns_ = rs.columns ? std::move(rs.columns) : noColumns();
    rows_ = std::move(rs.rows);
    pos_ = 0;
    active_ = true;
}

void Query::appendRowsOf(std::string_view sql) {
    if (!active_) throw DbError(name_ + ": rows appended to a closed query");
    ResultSet rs = backend_.query(sql);
    // Names must match in the same order; on a mismatch the snapshot is left as it was.
    if (!rs.columns || rs.columns->names() != columns_->names())
        throw DbError(name_ + ": appended rows have other columns");
    for (auto& row : rs.rows) rows_.push_back(std::move(row));
    last();
}

void Query::keepRows(const std::function<bool(int row)>& keep) {
    // Every decision is taken before any row is moved, so keep sees each row unmoved at its
    // original index.
    std::vector<bool> keeps(rows_.size());
    for (size_t r = 0; r < rows_.size(); ++r) keeps[r] = keep(static_cast<int>(r));
    std::vector<std::vector<Value>> kept;
    for (size_t r = 0; r < rows_.size(); ++r)
        if (keeps[r]) kept.push_back(std::move(rows_[r]));
    rows_ = std::move(kept);
    pos_ = 0;
}

void Query::close() {
    active_ = false;
    columns_ = noColumns();
    rows_.clear();
    pos_ = 0;
    state_ = State::Browse;
    pending_.clear();
}

const Value& Query::field(std::string_view name) const {
    int i = columnIndex(name);
    if (i < 0) throw DbError(name_ + ": field '" + std::string(name) + "' not found");
    return value(i);
}

const Value& Query::value(int column) const {
    // pos_ equal to the row count is eof; that, like a column out of range, reads as null instead
    // of throwing.
    if (pos_ >= rows_.size() || column < 0 || column >= columns_->size()) return nullValue();
    return rows_[pos_][static_cast<size_t>(column)];
}

const Value& Query::valueAt(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 ||
        column >= columns_->size())
        return nullValue();
    return rows_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

bool Query::locate(long long id) {
    // Linear search where the first match wins; without an id column or a match, the cursor does
    // not move.
    int i = columnIndex("id");
    if (i < 0) return false;
    for (size_t r = 0; r < rows_.size(); ++r) {
        if (!rows_[r][i].isNull() && rows_[r][i].asInteger() == id) {
            pos_ = r;
            return true;
        }
    }
    return false;
}

void Query::append() {
    if (!active_) throw DbError(name_ + ": cannot append to a closed query");
    state_ = State::Append;
    pending_.clear();
}

void Query::edit() {
    if (!active_ || eof()) throw DbError(name_ + ": no current row to edit");
    state_ = State::Edit;
    pending_.clear();
}

void Query::setField(std::string_view name, Value v) {
    if (state_ == State::Browse) throw DbError(name_ + ": not in edit or append mode");
    const int column = columnIndex(name);
    if (column < 0) throw DbError(name_ + ": field '" + std::string(name) + "' not found");
    // Setting a column again replaces its staged value, so each column is posted once.
    for (auto& [c, old] : pending_)
        if (c == column) {
            old = std::move(v);
            return;
        }
    pending_.emplace_back(column, std::move(v));
}

const std::string& Query::baseTable() {
    if (!baseTable_.empty()) return baseTable_;
    std::vector<jet::Token> toks = jet::lex(sql_);
    int depth = 0;
    // Stopping at i + 1 keeps the token after FROM in range. Depth skips FROMs in parentheses:
    // "select (select max(x) from b) from a" gives a.
    for (size_t i = 0; i + 1 < toks.size(); ++i) {
        const jet::Token& t = toks[i];
        if (t.kind == jet::Token::Kind::Op && t.text == "(") ++depth;
        if (t.kind == jet::Token::Kind::Op && t.text == ")") --depth;
        if (depth == 0 && jet::isWord(t, "from")) {
            const jet::Token& n = toks[i + 1];
            if (n.kind == jet::Token::Kind::Word || n.kind == jet::Token::Kind::QuotedIdent)
                return baseTable_ = n.text;
            break;
        }
    }
    throw DbError(name_ + ": the statement has no table to write to");
}

void Query::post() {
    if (state_ == State::Browse) return;
    // Resolved first, so a statement with no table throws before anything is written.
    const std::string& table = baseTable();
    const std::vector<std::string>& names = columns_->names();
    FieldValues fields;
    fields.reserve(pending_.size());
    for (const auto& [c, v] : pending_) fields.emplace_back(names[static_cast<size_t>(c)], v);
    const int idc = columnIndex("id");
    if (state_ == State::Append) {
        long long id = backend_.insertRow(table, fields);
        // Unstaged columns stay null; the id column takes the id the backend returned for the
        // insert.
        std::vector<Value> row(names.size());
        for (auto& [c, v] : pending_) row[static_cast<size_t>(c)] = std::move(v);
        if (idc >= 0) row[static_cast<size_t>(idc)] = Value::integer(id);
        rows_.push_back(std::move(row));
        pos_ = rows_.size() - 1;
    } else {
        // Throwing here keeps the staged values and the Edit state, so the caller can still
        // cancel.
        if (idc < 0 || rows_[pos_][static_cast<size_t>(idc)].isNull())
            throw DbError(name_ + ": the row has no id to update by");
        backend_.updateRow(table, rows_[pos_][static_cast<size_t>(idc)].asInteger(), fields);
        // The snapshot changes only after the backend update succeeded.
        for (auto& [c, v] : pending_) rows_[pos_][static_cast<size_t>(c)] = std::move(v);
    }
    state_ = State::Browse;
    pending_.clear();
}

void Query::cancel() {
    state_ = State::Browse;
    pending_.clear();
}

}  // namespace pos
