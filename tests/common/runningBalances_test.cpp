// The running balances of the cash journal, the customer account and the
// invoice register: after any mix of postings they equal a recomputation of
// the whole ledger, and a row appended at the end reads only the row before it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

#include "common/stockLedger.h"
#include "database/sqlText.h"
#include "database/sqliteBackend.h"
#include "support/testStore.h"

namespace pos::test {
namespace {

// Forwards to SQLite and counts the rows the data module reads.
class RowCountingBackend : public StoreBackend {
  public:
    explicit RowCountingBackend(const Clock& clock) : inner_(clock) {}
    void open(const std::string& path) override { inner_.open(path); }
    void close() override { inner_.close(); }
    bool isOpen() const override { return inner_.isOpen(); }
    ResultSet query(std::string_view sql, size_t maxRows) override {
        ResultSet r = inner_.query(sql, maxRows);
        *rows += static_cast<long long>(r.rows.size());
        return r;
    }
    Value firstValue(std::string_view sql) override {
        ++*rows;
        return inner_.firstValue(sql);
    }
    long long execute(std::string_view sql) override { return inner_.execute(sql); }
    long long insertRow(const std::string& table, const FieldValues& fields) override {
        return inner_.insertRow(table, fields);
    }
    void updateRow(const std::string& table, long long id, const FieldValues& fields) override {
        inner_.updateRow(table, id, fields);
    }
    void begin() override { inner_.begin(); }
    void commit() override { inner_.commit(); }
    void rollback() override { inner_.rollback(); }

    std::shared_ptr<long long> rows = std::make_shared<long long>(0);

  private:
    SqliteBackend inner_;
};

// One ledger with a running balance, as a posting writes it: a row appended
// with a provisional balance, then the recomputation from the row's date.
struct Ledger {
    const char* name;
    std::function<void(TF_DataModule&, const std::string& account, const std::string& date,
                       double amount, bool counts)>
        append;
    std::function<void(PosContext&, const std::string& account, const std::string& date)> recalc;
    const char* balances;  // every counted row's balance of an account, in ledger order
};

const Ledger ledgers[] = {
    {"cash journal",
     [](TF_DataModule& db, const std::string& account, const std::string& date, double amount,
        bool counts) {
         db.execSql("insert into jxc_xjyh (xj_kmmc,xj_rq,xj_chk,xj_je,xj_ljje) values (" +
                    sqlQuote(account) + "," + sqlQuote(date) + "," + (counts ? "'1'" : "'0'") +
                    "," + sqlNumber(amount) + ",0)");
     },
     recalcCashJournal,
     "select xj_ljje as b from jxc_xjyh where xj_chk='1' and xj_kmmc=%1 order by xj_rq,id"},
    {"customer account",
     [](TF_DataModule& db, const std::string& account, const std::string& date, double amount,
        bool) {
         // Due and received both move the balance; the opening amount too.
         db.execSql(
             "insert into jxc_ysyfk (k_type,k_ghskh,k_rq,k_qcje,k_yfje,k_sfje,k_ljje) values "
             "('kh'," +
             sqlQuote(account) + "," + sqlQuote(date) + ",0," + sqlNumber(amount) + "," +
             sqlNumber(amount / 4) + ",-1)");
     },
     [](PosContext& ctx, const std::string& account, const std::string& date) {
         recalcBalances(ctx, account, date);
     },
     "select k_ljje as b from jxc_ysyfk where k_type='kh' and k_ghskh=%1 order by k_rq,id"},
    {"invoice register",
     [](TF_DataModule& db, const std::string& account, const std::string& date, double amount,
        bool counts) {
         db.execSql(
             "insert into jxc_fpdjb (fp_type,fp_ghskh,fp_rq,fp_check,fp_qcje,fp_yfje,fp_kpje,"
             "fp_ljje) values ('kh'," +
             sqlQuote(account) + "," + sqlQuote(date) + "," + (counts ? "1" : "0") + ",0," +
             sqlNumber(amount) + "," + sqlNumber(amount / 2) + ",-1)");
     },
     recalcInvoiceBalances,
     "select fp_ljje as b from jxc_fpdjb where fp_check<>0 and fp_ghskh=%1 order by fp_rq,id"},
};

class RunningBalances : public ::testing::Test {
  protected:
    RunningBalances() {
        store.db.execSql("insert into jxc_khxx (kh_sn,kh_lwje) values ('A',0),('B',0)");
    }

    // The balances of an account's rows, one per line.
    std::string balances(const Ledger& l, const std::string& account) {
        std::string sql = l.balances;
        sql.replace(sql.find("%1"), 2, sqlQuote(account));
        std::string r;
        Query& q = store.db.QueryTmp;
        store.db.openSql(q, sql);
        for (q.first(); !q.eof(); q.next()) r += q.fieldText("b") + "\n";
        q.close();
        return r;
    }

    TestStore store{false};
};

TEST_F(RunningBalances, EqualAFullRecomputationAfterMixedPostings) {
    const std::vector<std::string> accounts{"A", "B"};
    for (const Ledger& l : ledgers) {
        std::mt19937 random(11);
        int day = 1;
        for (int i = 0; i < 250; ++i) {
            if (random() % 8 == 0 && day < 28) ++day;
            // Mostly today; now and then a row dated earlier, a row at a time
            // of day, a row that does not count.
            int rowDay = day;
            if (random() % 7 == 0) rowDay = 1 + static_cast<int>(random() % day);
            char date[32];
            std::snprintf(date, sizeof date, "2024-06-%02d", rowDay);
            std::string d = date;
            if (random() % 9 == 0) d += " 1" + std::to_string(random() % 10) + ":00:00";
            // Sales and returns, in cents.
            const double amount = (static_cast<int>(random() % 200000) - 60000) / 100.0;
            const std::string& account = accounts[random() % 2];
            l.append(store.db, account, d, amount, random() % 10 != 0);
            l.recalc(store.ctx, account, d);
        }
        for (const std::string& account : accounts) {
            const std::string kept = balances(l, account);
            const std::string customer =
                store.value("select kh_lwje from jxc_khxx where kh_sn=" + sqlQuote(account));
            l.recalc(store.ctx, account, "2000-01-01");  // the whole ledger again
            EXPECT_EQ(balances(l, account), kept) << l.name << " " << account;
            EXPECT_EQ(store.value("select kh_lwje from jxc_khxx where kh_sn=" + sqlQuote(account)),
                      customer)
                << l.name << " " << account;
        }
    }
}

TEST_F(RunningBalances, AnAppendedLastRowReadsOnlyTheRowBeforeIt) {
    auto counting = std::make_unique<RowCountingBackend>(store.clock);
    std::shared_ptr<long long> rowsRead = counting->rows;
    TF_DataModule db(std::move(counting), "");
    db.openPath(store.path());
    PosContext ctx{db, store.session, store.params, store.clock, store.messages};

    for (const Ledger& l : ledgers) {
        SCOPED_TRACE(l.name);
        // A busy day.
        for (int i = 0; i < 200; ++i) l.append(db, "A", "2024-06-15", 10, true);
        l.recalc(ctx, "A", "2024-06-15");
        const std::string busy = balances(l, "A");

        // The next row of the day: the row before it and the row itself.
        l.append(db, "A", "2024-06-15", 2.5, true);
        *rowsRead = 0;
        l.recalc(ctx, "A", "2024-06-15");
        EXPECT_LE(*rowsRead, 2);
        const std::string appended = balances(l, "A");
        EXPECT_EQ(appended.substr(0, busy.size()), busy);

        // A row dated the day before moves every later balance.
        l.append(db, "A", "2024-06-14", 1, true);
        *rowsRead = 0;
        l.recalc(ctx, "A", "2024-06-14");
        EXPECT_GT(*rowsRead, 200);
        const std::string backDated = balances(l, "A");
        l.recalc(ctx, "A", "2000-01-01");
        EXPECT_EQ(balances(l, "A"), backDated);
        auto lastBalance = [](const std::string& lines) {
            const size_t start = lines.rfind('\n', lines.size() - 2);
            return lines.substr(start == std::string::npos ? 0 : start + 1);
        };
        EXPECT_NE(lastBalance(backDated), lastBalance(appended));
    }
}

}  // namespace
}  // namespace pos::test
