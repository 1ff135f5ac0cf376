#pragma once
// The store engine behind the data module. SQLite on the terminal's local disk
// today; several tills sharing one store is the job of a server backend later,
// which implements this same interface.
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "database/value.h"

namespace pos {

// The columns of a result: their names in order and a lookup by name that
// ignores the case of Latin letters, as Jet's field names do. A backend builds
// it once per prepared statement and every result of that statement shares it.
class ColumnSet {
  public:
    ColumnSet() = default;
    explicit ColumnSet(std::vector<std::string> names);

    const std::vector<std::string>& names() const { return names_; }
    int size() const { return static_cast<int>(names_.size()); }
    // The first column of that name; -1 when there is none.
    int indexOf(std::string_view name) const;

  private:
    struct FoldedHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const;
    };
    struct FoldedEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    std::vector<std::string> names_;
    std::unordered_map<std::string, int, FoldedHash, FoldedEqual> index_;
};

struct ResultSet {
    std::shared_ptr<const ColumnSet> columns;  // never null when returned by a backend
    std::vector<std::vector<Value>> rows;
};

using FieldValues = std::vector<std::pair<std::string, Value>>;

class StoreBackend {
  public:
    virtual ~StoreBackend() = default;

    // Opens an existing store file; throws DbError naming the file when it is
    // missing or not a store.
    virtual void open(const std::string& path) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Statements are in the terminal's (Jet) dialect.
    virtual ResultSet query(std::string_view sql,
                            size_t maxRows = std::numeric_limits<size_t>::max()) = 0;
    // First column of the first row; null when there is no row.
    virtual Value firstValue(std::string_view sql) = 0;
    // Runs a statement that returns no rows; the number of rows it changed.
    virtual long long execute(std::string_view sql) = 0;

    // Row writes with bound values (appending and editing rows of a query).
    virtual long long insertRow(const std::string& table, const FieldValues& fields) = 0;
    virtual void updateRow(const std::string& table, long long id, const FieldValues& fields) = 0;

    // A transaction posting a document (a paid sale, a return, a payment) is on
    // the disk when its commit returns.
    virtual void begin() = 0;  // takes the write lock at once
    // A transaction that only rewrites the working lines of a sale not yet
    // paid: like every write outside a transaction, it survives a killed
    // program but may lose to a power cut what the next posting would have
    // made durable. Durable unless the backend knows better.
    virtual void beginWorking() { begin(); }
    virtual void commit() = 0;
    virtual void rollback() = 0;

    // A quiet moment (the till idle, the program ending): the engine may fold
    // its log into the store. Writes nothing that was not committed.
    virtual void checkpoint() {}

    // A condition in the terminal's dialect on the goods row named `alias` (a
    // row of jxc_goods) that holds when its code, name, letter code or barcode
    // contains `fragment` as typed: every character literal (no wildcards),
    // Latin letters in either case. This plain form tests every goods; a
    // backend with a search index narrows the goods first.
    virtual std::string goodsContaining(const std::string& alias, std::string_view fragment);
};

}  // namespace pos
