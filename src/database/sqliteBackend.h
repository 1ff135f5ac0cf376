#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "database/storeBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pos {

namespace jet {
struct Shape;
}

class Clock;

class SqliteBackend : public StoreBackend {
  public:
    // `clock` answers the dialect's date() and now().
    explicit SqliteBackend(const Clock& clock);
    ~SqliteBackend() override;
    SqliteBackend(const SqliteBackend&) = delete;
    SqliteBackend& operator=(const SqliteBackend&) = delete;

    void open(const std::string& path) override;
    void close() override;
    bool isOpen() const override { return db_ != nullptr; }

    ResultSet query(std::string_view sql, size_t maxRows) override;
    Value firstValue(std::string_view sql) override;
    long long execute(std::string_view sql) override;
    long long insertRow(const std::string& table, const FieldValues& fields) override;
    void updateRow(const std::string& table, long long id, const FieldValues& fields) override;
    void begin() override;
    void beginWorking() override;
    void commit() override;
    void rollback() override;
    // A passive checkpoint: copies what the log holds into the store file as
    // far as no reader needs it, never waiting for one.
    void checkpoint() override;
    // Narrows the goods through the store's goods search index (kept in step
    // with jxc_goods by its triggers) unless so many goods hold the fragment
    // that reading the goods in order finds the first ones sooner.
    std::string goodsContaining(const std::string& alias, std::string_view fragment) override;

    // The store has the goods search index (built when it was opened).
    bool goodsSearchReady() const { return searchReady_; }

    // How the goods search reads the goods the index names, for a store of
    // `goods` goods: up to `lookup` of them one by one by their ids; up to
    // `filter` in code order, passing over the goods not named; beyond that
    // in code order with the plain test alone (the goods are common enough
    // that the list fills soon). Measured at 100,000 and a million goods: a
    // goods read by its id costs about as much as 25 passed over in order,
    // and a named id set aside for the filter as a tenth of one; the costs
    // cross near 2 and 21 times the square root of the store's goods.
    struct SearchLimits {
        long long lookup, filter;
    };
    static SearchLimits searchLimits(long long goods);

    // Log pages after which a commit outside a posting folds the log into the
    // store, so that the log stays bounded when the till is never idle.
    static constexpr int kDefaultWalLimit = 4000;
    void setWalLimit(int pages) { walLimit_ = pages; }

    // Creates a new store file and runs a native SQLite script in it (schema,
    // demo data); refuses a file that exists.
    static void createStore(const std::string& path, std::string_view script);

    // Runs native SQLite statements (no dialect translation).
    void runScript(std::string_view script);

    // Statement texts remembered with their prepared form and literal values:
    // this many places, two for each value of a text's hash, the one run
    // longer ago making room for a new text. A text longer than the longest
    // remembered is shaped anew each time it runs.
    static constexpr size_t kTextCacheEntries = 4096;
    static constexpr size_t kLongestCachedText = 1024;

  private:
    struct Prepared;
    // A statement ready to run: its prepared shape and the values of its literals.
    struct Ready {
        Prepared& prepared;
        const std::vector<Value>& params;
    };
    Ready prepare(std::string_view jetSql);
    Prepared& prepareShape(jet::Shape& shape);
    Prepared& prepareNative(const std::string& sql);
    [[noreturn]] void fail(const std::string& context) const;
    void clearCache();
    void setSynchronous(bool full);
    static int walHook(void* self, sqlite3* db, const char* name, int pages);
    void prepareGoodsSearch();
    bool goodsSearchUpToDate();

    const Clock& clock_;
    sqlite3* db_ = nullptr;
    std::string path_;
    // Prepared statements by shape (Jet statements) or by text (native ones).
    std::unordered_map<std::string, std::unique_ptr<Prepared>> cache_;
    // Recently run Jet statement texts, so that a statement run again finds
    // its prepared shape without being read through. They point into cache_
    // and are forgotten with it.
    struct Remembered {
        size_t hash = 0;
        unsigned long long used = 0;  // when last run; 0 for an empty place
        Prepared* prepared = nullptr;
        std::string text;
        std::vector<Value> params;
    };
    std::vector<Remembered> recent_;  // kTextCacheEntries places, in pairs
    unsigned long long runs_ = 0;
    std::vector<Value> uncachedParams_;  // the literals of a text too long to remember
    bool ready_ = false;                 // opened as a store: tidied when closed
    bool syncFull_ = false;              // the connection's synchronous level is FULL
    int walLimit_ = kDefaultWalLimit;
    bool searchReady_ = false;  // the goods search index can answer
    long long storeGoods_ = 0;  // about how many goods the store holds, as of its opening
};

}  // namespace pos
