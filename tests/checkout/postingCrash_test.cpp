// The sale posting killed mid-way: a child process scans a sale on the demo
// store and posts it, and is killed with SIGKILL before, inside and after the
// commit. The parent then opens the store again (SQLite recovers what the
// killed process left in its -wal/-shm files) and checks that every sale is in
// the books whole or not at all, that headers agree with their lines, that the
// stock moved once per posted sale and that the running balances equal a
// recomputation from the first row.
//
// Kill points: the child counts every call the data module makes to the store
// from the start of the posting (the end of the commit counts as one more
// point) and kills itself at point k, for every k until a posting runs to its
// end; then, from the parent, a seeded series of kills at random moments of
// the posting and of the commit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "checkout/salePosting.h"
#include "common/stockLedger.h"
#include "database/dataModule.h"
#include "database/sqliteBackend.h"
#include "sales/customerDisplay.h"
#include "sales/lineChecks.h"
#include "sales/saleScreen.h"
#include "support/testStore.h"

namespace pos::test {
namespace {

using Steady = std::chrono::steady_clock;

// Marks the child writes to the parent while it posts.
constexpr char kPostingStarts = 'S';
constexpr char kCommitStarts = 'B';
constexpr char kCommitReturned = 'C';
constexpr char kPostingReturned = 'E';
constexpr char kChildError = 'X';  // followed by the message

constexpr const char* kCounter = "100001";  // the warehouse the sales screen sells from

void writeAll(int fd, const std::string& s) {
    size_t done = 0;
    while (done < s.size()) {
        const ssize_t n = ::write(fd, s.data() + done, s.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// The SQLite backend, and once armed a count of every call the data module
// makes; at point `killAt` the process kills itself before the call runs. The
// return from COMMIT is one more point, so a kill can fall just after it.
class KillingBackend : public StoreBackend {
  public:
    KillingBackend(const Clock& clock, int markFd) : inner_(clock), fd_(markFd) {}

    void arm(long long killAt) {
        armed_ = true;
        killAt_ = killAt;
        points_ = 0;
    }

    void open(const std::string& path) override { inner_.open(path); }
    void close() override { inner_.close(); }
    bool isOpen() const override { return inner_.isOpen(); }
    ResultSet query(std::string_view sql, size_t maxRows) override {
        point();
        return inner_.query(sql, maxRows);
    }
    Value firstValue(std::string_view sql) override {
        point();
        return inner_.firstValue(sql);
    }
    long long execute(std::string_view sql) override {
        point();
        return inner_.execute(sql);
    }
    long long insertRow(const std::string& table, const FieldValues& fields) override {
        point();
        return inner_.insertRow(table, fields);
    }
    void updateRow(const std::string& table, long long id, const FieldValues& fields) override {
        point();
        inner_.updateRow(table, id, fields);
    }
    void begin() override {
        point();
        inner_.begin();
    }
    void commit() override {
        point();
        mark(kCommitStarts);
        inner_.commit();
        mark(kCommitReturned);
        point();
    }
    void rollback() override {
        point();
        inner_.rollback();
    }

    void mark(char c) {
        if (armed_) writeAll(fd_, std::string(1, c));
    }

  private:
    void point() {
        if (armed_ && points_++ == killAt_) ::kill(::getpid(), SIGKILL);
    }

    SqliteBackend inner_;
    int fd_;
    bool armed_ = false;
    long long killAt_ = -1;
    long long points_ = 0;
};

class NoRegistration : public RegistrationPrompt {
  public:
    BuyerRegistration ask() override { return {}; }
};

// What one goods of a basket takes from the counter's stock.
struct Take {
    std::string goods;
    double quantity;  // base units
    int lines;        // working lines (one per scan)
};

// A sale as the cashier scans it, and how it is paid.
struct Basket {
    const char* name;
    std::vector<std::string> barcodes;
    std::vector<Take> takes;
    int posLines;              // lines of the POS record (merged by goods or not)
    double roundingOff;        // M
    const char* roundingMode;  // cs_xsjgts: "1" books M as a line of goods "00000000"
    const char* mergeLines;    // cs_possk
    int lines() const {
        int n = 0;
        for (const Take& t : takes) n += t.lines;
        return n;
    }
};

const std::vector<Basket>& baskets() {
    static const std::vector<Basket> all = {
        // Batchless shopping bags on two lines, a box of 10 masks (base units
        // 10) and a batch goods; paid exactly.
        {"plain",
         {"2001000000135", "2002000000019", "2001000000180", "2001000000135"},
         {{"10000013", 2, 2}, {"10000008", 10, 1}, {"10000018", 1, 1}},
         4,
         0,
         "1",
         "0"},
        // Two cotton-swab lines merged in the POS record and a thermometer;
        // 0.40 rounded off as a line.
        {"rounded",
         {"2001000000128", "2001000000111", "2001000000128"},
         {{"10000012", 2, 2}, {"10000011", 1, 1}},
         2,
         0.4,
         "1",
         "1"},
    };
    return all;
}

// The child: its own connection on the store file, the sale scanned through
// the sales screen (or, when a killed attempt left the sale's lines, those
// lines paid again), then the posting with the kill point armed.
int childPosts(const std::string& path, const Basket& basket, long long killAt, int fd) {
    FixedClock clock{testNow()};
    auto owned = std::make_unique<KillingBackend>(clock, fd);
    KillingBackend& backend = *owned;
    try {
        TF_DataModule db(std::move(owned), "");
        db.openPath(path);
        SessionState session;
        session.operatorName = "收银员";
        session.operatorCode = "002";
        session.roleCode = "100002";
        SystemParameters params;
        ScriptedMessages messages;
        PosContext ctx{db, session, params, clock, messages};
        loadSystemParameters(ctx, {});
        params.cs_xsjgts = basket.roundingMode;
        params.cs_possk = basket.mergeLines;
        decodeSettings(params);

        NoCustomerDisplay display;
        NoRegistration prompt;
        SaleScreen screen(ctx, display);
        if (screen.setInitValue("") != ResetOutcome::Ready)
            throw std::runtime_error("the sales screen did not start");
        if (!screen.hasLines())
            for (const std::string& code : basket.barcodes)
                if (screen.setFilterGoods(code, prompt) != LookupOutcome::Added)
                    throw std::runtime_error("scanning " + code + " added no line");
        screen.updateBottomHjje();

        SaleToPost sale;
        sale.number = screen.saleNumber;
        sale.amountDue = Money::fromText(screen.total);
        sale.cash = Money::fromText(screen.total) - Money::fromDouble(basket.roundingOff);
        sale.roundingOff = Money::fromDouble(basket.roundingOff);
        sale.change = Money::fromText("0.00");
        sale.warehouse = screen.warehouseCode();
        sale.salesperson = getComboValue(screen.guides, screen.guide);

        backend.arm(killAt);
        backend.mark(kPostingStarts);
        postSale(ctx, sale);
        backend.mark(kPostingReturned);
        return 0;
    } catch (const std::exception& e) {
        writeAll(fd, std::string(1, kChildError) + e.what());
        return 2;
    }
}

// One posting attempt in a child process, as the parent saw it.
struct Attempt {
    std::string what;   // for messages
    std::string marks;  // the marks the child wrote
    std::string error;  // the child's error message, if it failed
    bool killed = false;
    int exitCode = -1;
    double postingMs = 0, commitMs = 0;  // from the marks' arrival, when both arrived
    bool has(char c) const { return marks.find(c) != std::string::npos; }
};

// A kill the parent sends: `delay` after the child wrote `after`.
struct ParentKill {
    char after = 0;
    std::chrono::microseconds delay{0};
};

Attempt runChild(const std::string& path, const Basket& basket, long long killAt,
                 ParentKill parentKill, std::string what) {
    Attempt a;
    a.what = std::move(what);
    int fds[2];
    if (::pipe(fds) != 0) {
        ADD_FAILURE() << "pipe";
        return a;
    }
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ADD_FAILURE() << "fork";
        return a;
    }
    if (pid == 0) {
        ::close(fds[0]);
        const int code = childPosts(path, basket, killAt, fds[1]);
        ::_exit(code);
    }
    ::close(fds[1]);
    bool sent = false;
    std::map<char, Steady::time_point> seen;
    for (;;) {
        char buf[512];
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        const auto now = Steady::now();
        for (ssize_t i = 0; i < n; ++i) seen.emplace(buf[i], now);
        a.marks.append(buf, static_cast<size_t>(n));
        if (!sent && parentKill.after != 0 && a.has(parentKill.after)) {
            std::this_thread::sleep_for(parentKill.delay);
            ::kill(pid, SIGKILL);
            sent = true;
        }
    }
    ::close(fds[0]);
    if (const size_t x = a.marks.find(kChildError); x != std::string::npos) {
        a.error = a.marks.substr(x + 1);
        a.marks.resize(x);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    a.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    a.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto ms = [&](char from, char to) {
        if (!seen.count(from) || !seen.count(to)) return 0.0;
        return std::chrono::duration<double, std::milli>(seen[to] - seen[from]).count();
    };
    a.postingMs = ms(kPostingStarts, kPostingReturned);
    a.commitMs = ms(kCommitStarts, kCommitReturned);
    return a;
}

double num(const Value& v) { return v.isNull() ? 0 : v.asFloat(); }

// Half away from zero, after the nudge every ledger rounding applies.
double rounded(double v, int decimals) {
    const double p = std::pow(10.0, decimals);
    v += 0.000000001;
    return (v < 0 ? -std::floor(-v * p + 0.5) : std::floor(v * p + 0.5)) / p;
}

struct Stock {
    double warehouse = 0, sold = 0, batches = 0, goods = 0, salesCount = 0;
};

class PostingCrashTest : public ::testing::Test {
  protected:
    void SetUp() override {
        loadSystemParameters(store.ctx, {});
        priceDecimals = ledgerPriceDecimals(store.params);
        qtyDecimals = ledgerQuantityDecimals(store.params);
        amountDecimals = ledgerAmountDecimals(store.params);
        // The cash journal already holds yesterday's float and an entry the
        // back office dated tomorrow: every sale moves the balance of that row.
        store.db.execSql(
            "insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,xj_kmmc,xj_chk,xj_ljje) values "
            "('2024-06-14','QT240614001','备用金',500,'现金','1',0)");
        store.db.execSql(
            "insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,xj_kmmc,xj_chk,xj_ljje) values "
            "('2024-06-16','QT240616001','费用支出',-50,'现金','1',0)");
        recalcCashJournal(store.ctx, "现金", "2024-06-14");
        // Batch stock for every box of masks the attempts may sell: how many of
        // them commit depends on where the kills land, and the demo's batch of
        // 200 lasts only twenty boxes. (The batch alone: the other stock
        // figures follow the goods ledger, which the checks compare them with.)
        store.db.execSql(
            "update jxc_tkc set t_sl=t_sl+1000 where g_sn='10000008' and ck_sn='100001'");
        for (const Basket& b : baskets())
            for (const Take& t : b.takes) before[t.goods] = stock(store.db, t.goods);
        // The parent holds no connection while a child runs.
        store.db.backend().close();
    }

    static Stock stock(TF_DataModule& db, const std::string& goods) {
        const std::string g = "'" + goods + "'", w = std::string("'") + kCounter + "'";
        Stock s;
        s.warehouse = num(db.backend().firstValue("select kc_sl from jxc_kcsp where ck_sn=" + w +
                                                  " and g_sn=" + g));
        s.sold = num(db.backend().firstValue("select kc_xssl from jxc_kcsp where ck_sn=" + w +
                                             " and g_sn=" + g));
        s.batches = num(db.backend().firstValue("select sum(t_sl) from jxc_tkc where ck_sn=" + w +
                                                " and g_sn=" + g));
        s.goods = num(db.backend().firstValue("select g_kc from jxc_goods where g_sn=" + g));
        s.salesCount = num(db.backend().firstValue("select g_xspl from jxc_goods where g_sn=" + g));
        return s;
    }

    // Runs one attempt and checks the store; false once something failed.
    bool attempt(size_t basket, long long killAt, ParentKill parentKill, const std::string& what,
                 Attempt* out = nullptr) {
        const Basket& b = baskets()[basket];
        if (pending && *pending != basket) {
            ADD_FAILURE() << "a sale of basket " << baskets()[*pending].name << " is still open";
            return false;
        }
        Attempt a =
            runChild(store.path(), b, killAt, parentKill, std::string(b.name) + ", " + what);
        if (!a.killed && a.exitCode != 0) {
            ADD_FAILURE() << a.what << ": the child failed (exit " << a.exitCode
                          << "): " << a.error;
            return false;
        }
        if (!a.has(kPostingStarts)) {
            ADD_FAILURE() << a.what << ": the child never reached the posting: " << a.error;
            return false;
        }
        check(basket, a);
        if (out) *out = a;
        return !HasFailure();
    }

    // Sweeps the kill point over the whole posting of a basket, one statement
    // at a time, until a posting runs to its end.
    void sweep(size_t basket) {
        std::string before;  // the marks of the attempt one point earlier
        bool straddled = false;
        for (long long k = 0; k < 5000; ++k) {
            Attempt a;
            if (!attempt(basket, k, {}, "killed at point " + std::to_string(k), &a)) return;
            // One point just before COMMIT, the next just after it returned.
            if (before == "S" && a.killed && a.marks == "SBC") straddled = true;
            if (!a.killed) {
                EXPECT_TRUE(straddled) << baskets()[basket].name << ": no kill next to the commit";
                return;
            }
            before = a.marks;
        }
        ADD_FAILURE() << "the posting never ran to its end";
    }

    void check(size_t basket, const Attempt& a) {
        FixedClock clock{testNow()};
        TF_DataModule db(clock, "");
        db.openPath(store.path());  // recovers what the killed child left in the log
        SCOPED_TRACE(a.what + " (marks " + a.marks + ")");

        // Which sales are in the books now; at most the attempted one is new.
        std::set<std::string> documents;
        for (const auto& r :
             db.backend().query("select gl_djh from jxc_lsxsd where gl_djh like 'XS%'").rows)
            documents.insert(r[0].asText());
        std::vector<std::string> fresh;
        for (const std::string& n : documents)
            if (!posted.count(n)) fresh.push_back(n);
        ASSERT_LE(fresh.size(), 1u) << "several sales were posted by one attempt";
        if (a.has(kCommitReturned)) {
            EXPECT_EQ(1u, fresh.size()) << "the commit returned, but the sale is not in the books";
        }
        if (!a.has(kCommitStarts)) {
            EXPECT_EQ(0u, fresh.size()) << "killed before the commit, yet the sale is in the books";
        }
        if (fresh.empty()) {
            pending = basket;
        } else {
            posted[fresh[0]] = basket;
            pending.reset();
        }

        checkWholeOrAbsent(db);
        checkHeaders(db);
        checkStock(db);
        checkCashJournal(db);
        checkCustomerAccount(db);
        checkGoodsLedger(db);
        checkMonthTotals(db);
    }

    // Every sale number found in any table of the posting: all of it, or nothing.
    void checkWholeOrAbsent(TF_DataModule& db) {
        struct Found {
            int pos = 0, posLines = 0, doc = 0, cash = 0, account = 0, ledger = 0;
            int lines = 0, roundingLines = 0;
            std::map<std::string, double> quantities;  // per goods, base units
            std::string tables() const {
                return "jxc_posxsd " + std::to_string(pos) + ", jxc_posxssp " +
                       std::to_string(posLines) + ", jxc_lsxsd " + std::to_string(doc) +
                       ", jxc_xjyh " + std::to_string(cash) + ", jxc_ysyfk " +
                       std::to_string(account) + ", jxc_goodslist " + std::to_string(ledger) +
                       ", jxc_lsxssp " + std::to_string(lines) + " rows";
            }
        };
        std::map<std::string, Found> sales;
        auto count = [&](const std::string& sql, int Found::*field) {
            for (const auto& r : db.backend().query(sql).rows)
                sales[r[0].asText()].*field = static_cast<int>(r[1].asInteger());
        };
        const std::string ours = " where gl_djh like 'XS%' ";
        count("select gl_djh,count(*) from jxc_posxsd" + ours + "group by gl_djh", &Found::pos);
        count("select gl_djh,count(*) from jxc_posxssp" + ours + "group by gl_djh",
              &Found::posLines);
        count("select gl_djh,count(*) from jxc_lsxsd" + ours + "group by gl_djh", &Found::doc);
        count("select gl_djh,count(*) from jxc_xjyh" + ours + "group by gl_djh", &Found::cash);
        count("select gl_djh,count(*) from jxc_ysyfk" + ours + "group by gl_djh", &Found::account);
        count("select gl_djh,count(*) from jxc_goodslist" + ours +
                  "and g_sn<>'00000000' group by gl_djh",
              &Found::ledger);
        std::set<std::string> inTheBooks;
        for (const auto& [n, f] : sales) inTheBooks.insert(n);
        // The working lines, posted or still waiting to be paid.
        count("select gl_djh,count(*) from jxc_lsxssp" + ours +
                  "and g_sn<>'00000000' group by gl_djh",
              &Found::lines);
        count(
            "select gl_djh,count(*) from jxc_lsxssp" + ours + "and g_sn='00000000' group by gl_djh",
            &Found::roundingLines);
        for (const auto& r : db.backend()
                                 .query("select gl_djh,g_sn,sum(ls_zsl) from jxc_lsxssp" + ours +
                                        "and g_sn<>'00000000' group by gl_djh,g_sn")
                                 .rows)
            sales[r[0].asText()].quantities[r[1].asText()] = num(r[2]);

        auto expectBasket = [&](const std::string& n, const Found& f, const Basket& b) {
            EXPECT_EQ(b.lines(), f.lines) << n << ": lines";
            for (const Take& t : b.takes)
                EXPECT_DOUBLE_EQ(t.quantity,
                                 f.quantities.count(t.goods) ? f.quantities.at(t.goods) : 0)
                    << n << ": quantity of " << t.goods;
        };
        int waiting = 0;
        for (const auto& [n, f] : sales) {
            if (!inTheBooks.count(n)) {
                // Lines of a sale not in the books: the one a killed attempt left.
                ++waiting;
                ASSERT_TRUE(pending.has_value()) << n << ": lines of a sale nobody is paying";
                expectBasket(n, f, baskets()[*pending]);
                EXPECT_EQ(0, f.roundingLines) << n << ": a rounding line outside the books";
                continue;
            }
            if (!posted.count(n)) {
                ADD_FAILURE() << n << ": part of a sale without its retail header: " << f.tables();
                continue;
            }
            const Basket& b = baskets()[posted.at(n)];
            SCOPED_TRACE(n + ": " + f.tables());
            EXPECT_EQ(1, f.pos) << n << ": POS header jxc_posxsd";
            EXPECT_EQ(b.posLines, f.posLines) << n << ": POS lines jxc_posxssp";
            EXPECT_EQ(1, f.doc) << n << ": retail header jxc_lsxsd";
            EXPECT_EQ(1, f.cash) << n << ": cash journal jxc_xjyh";
            EXPECT_EQ(1, f.account) << n << ": customer account jxc_ysyfk";
            EXPECT_EQ(f.lines, f.ledger) << n << ": goods ledger rows jxc_goodslist";
            EXPECT_EQ(std::string(b.roundingMode) == "1" && b.roundingOff != 0 ? 1 : 0,
                      f.roundingLines)
                << n << ": rounding line";
            expectBasket(n, f, b);
        }
        EXPECT_EQ(pending ? 1 : 0, waiting) << "sales waiting to be paid";
        EXPECT_EQ(posted.size(), inTheBooks.size()) << "sales in the books";
    }

    // Headers against their lines, and the amount paid the same everywhere.
    void checkHeaders(TF_DataModule& db) {
        for (const auto& r :
             db.backend()
                 .query("select a.gl_djh,a.pos_yfje,a.pos_mlje,a.pos_sfje,"
                        "(select sum(pos_zje) from jxc_posxssp where gl_djh=a.gl_djh),"
                        "b.ls_yfje,b.ls_yhje,b.ls_sfje,"
                        "(select sum(ls_zje) from jxc_lsxssp where gl_djh=a.gl_djh),"
                        "(select sum(xj_je) from jxc_xjyh where gl_djh=a.gl_djh),"
                        "(select sum(k_sfje) from jxc_ysyfk where gl_djh=a.gl_djh) "
                        "from jxc_posxsd a,jxc_lsxsd b where a.gl_djh=b.gl_djh")
                 .rows) {
            const std::string n = r[0].asText();
            const double posDue = num(r[1]), posOff = num(r[2]), posPaid = num(r[3]);
            const double posLines = num(r[4]), due = num(r[5]), off = num(r[6]);
            const double paid = num(r[7]), lines = num(r[8]), cash = num(r[9]),
                         account = num(r[10]);
            if (posOff == 0) {
                EXPECT_NEAR(posDue, posLines, 0.005) << n << ": pos_yfje against its lines";
            } else {
                EXPECT_NEAR(posDue + posOff, posLines, 0.005)
                    << n << ": pos_yfje and the rounding-off against its lines";
            }
            if (off == 0) {
                EXPECT_NEAR(due, lines, 0.005) << n << ": ls_yfje against its lines";
            } else {  // the rounding-off is one of the lines
                EXPECT_NEAR(due - off, lines, 0.005)
                    << n << ": ls_yfje less the rounding-off against its lines";
            }
            EXPECT_NEAR(posPaid, paid, 0.005) << n << ": paid, POS record and document";
            EXPECT_NEAR(paid, cash, 0.005) << n << ": paid, document and cash journal";
            EXPECT_NEAR(paid, account, 0.005) << n << ": paid, document and customer account";
        }
    }

    // Stock before, less what the sales in the books took, is the stock now.
    void checkStock(TF_DataModule& db) {
        std::map<std::string, Stock> expected = before;
        for (const auto& [n, basket] : posted)
            for (const Take& t : baskets()[basket].takes) {
                Stock& s = expected[t.goods];
                s.warehouse -= t.quantity;
                s.batches -= t.quantity;
                s.goods -= t.quantity;
                s.sold += t.quantity;
                s.salesCount += t.lines;
            }
        for (const auto& [goods, e] : expected) {
            const Stock now = stock(db, goods);
            EXPECT_DOUBLE_EQ(e.warehouse, now.warehouse) << goods << ": kc_sl of jxc_kcsp";
            EXPECT_DOUBLE_EQ(e.sold, now.sold) << goods << ": kc_xssl of jxc_kcsp";
            EXPECT_DOUBLE_EQ(e.batches, now.batches) << goods << ": sum of t_sl of jxc_tkc";
            EXPECT_DOUBLE_EQ(e.goods, now.goods) << goods << ": g_kc of jxc_goods";
            EXPECT_DOUBLE_EQ(e.salesCount, now.salesCount) << goods << ": g_xspl of jxc_goods";
        }
    }

    // The running balance of each money account, summed again from its first row.
    void checkCashJournal(TF_DataModule& db) {
        std::map<std::string, double> balance;
        for (const auto& r : db.backend()
                                 .query("select xj_kmmc,xj_je,xj_ljje,gl_djh,id from jxc_xjyh "
                                        "where xj_chk='1' order by xj_kmmc,xj_rq,id")
                                 .rows) {
            double& b = balance[r[0].asText()];
            b += num(r[1]);
            EXPECT_NEAR(b, num(r[2]), 0.000001)
                << "cash journal row " << r[4].asText() << " (" << r[3].asText() << "): xj_ljje";
        }
    }

    // The customer account: opening + due − paid, summed from the first row;
    // the customer's balance is the last one.
    void checkCustomerAccount(TF_DataModule& db) {
        std::map<std::string, double> balance;
        for (const auto& r : db.backend()
                                 .query("select k_ghskh,k_qcje,k_yfje,k_sfje,k_ljje,gl_djh from "
                                        "jxc_ysyfk where k_type='kh' order by k_ghskh,k_rq,id")
                                 .rows) {
            double& b = balance[r[0].asText()];
            b += num(r[1]) + num(r[2]) - num(r[3]);
            EXPECT_NEAR(b, num(r[4]), 0.000001) << "customer account of " << r[5].asText();
        }
        for (const auto& [customer, b] : balance)
            EXPECT_NEAR(b,
                        num(db.backend().firstValue("select kh_lwje from jxc_khxx where kh_sn='" +
                                                    customer + "'")),
                        0.000001)
                << "kh_lwje of customer " << customer;
    }

    // The goods ledger from its first row, per goods and warehouse in ledger
    // order (date, then id): the stock and value before each row (gl_sqsl,
    // gl_sqje), the stock after it (gl_kc), the moving-average cost (gl_pjjj:
    // stock value plus the amount received over stock plus quantity received,
    // at opening stock; unchanged by a sale) and the stock value at that cost
    // (gl_kczje). The last running stock is the warehouse's stock.
    void checkGoodsLedger(TF_DataModule& db) {
        struct Running {
            double q = 0, p = 0, v = 0;
        };
        std::map<std::pair<std::string, std::string>, Running> running;
        for (const auto& r :
             db.backend()
                 .query("select g_sn,ck_sn,gl_flag,gl_sl,gl_je,gl_sqsl,gl_sqje,gl_kc,gl_pjjj,"
                        "gl_kczje,gl_djh,id from jxc_goodslist where g_sn<>'00000000' "
                        "order by g_sn,ck_sn,gl_kdrq,id")
                 .rows) {
            const std::string goods = r[0].asText(), flag = r[2].asText();
            const std::string row = r[10].asText() + " row " + r[11].asText() + " of " + goods;
            auto [it, first] = running.try_emplace({goods, r[1].asText()});
            Running& run = it->second;
            if (first)
                run.p = num(db.backend().firstValue("select g_pjjj from jxc_goods where g_sn='" +
                                                    goods + "'"));
            EXPECT_NEAR(run.q, num(r[5]), 0.000001) << row << ": gl_sqsl";
            EXPECT_NEAR(run.v, num(r[6]), 0.000001) << row << ": gl_sqje";
            const double s = num(r[3]), j = num(r[4]);
            if (flag == "qc") {
                if (run.q + s != 0) run.p = std::fabs((run.v + j) / (run.q + s));
                run.q += s;
            } else if (flag == "xs") {
                run.q -= s;
            } else {
                ADD_FAILURE() << row << ": a ledger kind this store should not hold: " << flag;
            }
            run.p = rounded(run.p, priceDecimals);
            run.q = rounded(run.q, qtyDecimals);
            run.v = run.q == 0 ? 0 : rounded(run.p * run.q, amountDecimals);
            EXPECT_NEAR(run.q, num(r[7]), 0.000001) << row << ": gl_kc";
            EXPECT_NEAR(run.p, num(r[8]), 0.000001) << row << ": gl_pjjj";
            EXPECT_NEAR(run.v, num(r[9]), 0.000001) << row << ": gl_kczje";
        }
        for (const auto& [key, run] : running)
            EXPECT_NEAR(
                run.q,
                num(db.backend().firstValue("select kc_sl from jxc_kcsp where g_sn='" + key.first +
                                            "' and ck_sn='" + key.second + "'")),
                0.000001)
                << key.first << " in " << key.second << ": ledger stock against kc_sl";
    }

    // The month's stock totals of the counter, once a sale opened the month.
    void checkMonthTotals(TF_DataModule& db) {
        const std::string w = std::string("'") + kCounter + "'";
        const auto month = db.backend().query("select js_sl,js_zje from jxc_kcjs where js_rq='" +
                                              testNow().month7() + "' and ck_sn=" + w);
        if (month.rows.empty()) return;
        const auto sums = db.backend().query(
            "select sum(kc_sl),sum(kc_sl*kc_cbj) from jxc_kcsp where ck_sn=" + w);
        EXPECT_NEAR(num(sums.rows[0][0]), num(month.rows[0][0]), 0.0001) << "js_sl of jxc_kcjs";
        EXPECT_NEAR(num(sums.rows[0][1]), num(month.rows[0][1]), 0.0001) << "js_zje of jxc_kcjs";
    }

    TestStore store;
    int priceDecimals = 2, qtyDecimals = 2, amountDecimals = 2;
    std::map<std::string, Stock> before;   // per goods, at the counter
    std::map<std::string, size_t> posted;  // sale number -> basket
    std::optional<size_t> pending;         // basket of the sale a killed attempt left
};

TEST_F(PostingCrashTest, KilledAtEveryPointOfThePosting) {
    for (size_t b = 0; b < baskets().size() && !HasFailure(); ++b) sweep(b);
    EXPECT_GE(posted.size(), 2u * baskets().size());
}

TEST_F(PostingCrashTest, KilledAtRandomMomentsOfThePostingAndTheCommit) {
    // One undisturbed posting per basket gives the length of the posting and
    // of its commit.
    std::vector<Attempt> undisturbed(baskets().size());
    for (size_t b = 0; b < baskets().size(); ++b)
        ASSERT_TRUE(attempt(b, -1, {}, "undisturbed", &undisturbed[b]));

    std::mt19937 random(20240615);
    for (int i = 0; i < 40 && !HasFailure(); ++i) {
        const size_t b = pending ? *pending : random() % baskets().size();
        const Attempt& u = undisturbed[b];
        ParentKill kill;
        double window = 0;
        if (i % 2 == 0) {                 // anywhere in the posting
            kill.after = kPostingStarts;  // and on into the closing of the store
            window = u.postingMs * 1.5;
        } else {  // inside the commit
            kill.after = kCommitStarts;
            window = u.commitMs * 1.2;
        }
        kill.delay = std::chrono::microseconds(static_cast<long long>(
            std::uniform_real_distribution<double>(0, window * 1000)(random)));
        attempt(b, -1, kill,
                std::string("killed ") + std::to_string(kill.delay.count()) + " us after " +
                    kill.after);
    }
}

}  // namespace
}  // namespace pos::test
