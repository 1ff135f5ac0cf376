// Measures the scan of a barcode at the sales screen on a large store: the time
// of SaleScreen::setFilterGoods (goods lookup, the new line, the totals) with a
// sale of 20 lines in progress, the number of statements it sends to the store,
// and the partial name search. Targets (on a million goods): 99% of scans
// within 1 ms; a partial name search within 50 ms (99th percentile) for a fragment many goods
// share, under 5 ms when nothing is found.
//
//   bench/scan_bench [--store=PATH] [--goods=N] [--scans=N] [--fragment=TEXT ...] [--trace]
//
// Without --store it builds, in a temporary folder, a store of N goods
// (default 100,000) as `pos-admin bigstore` does, and removes it afterwards.
// The clock stands on the store's creation day (the day after its last posted
// sale). --trace adds the average time of each statement of a scan.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "admin/bigStore.h"
#include "benchSupport.h"
#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "database/sqliteBackend.h"
#include "database/systemParameters.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "sales/customerDisplay.h"
#include "sales/lineChecks.h"
#include "sales/saleScreen.h"

namespace {

void printRow(const std::string& what, const Series& s) {
    std::printf("  %-44s %8.2f ms %8.2f ms %8.2f ms   %s\n", what.c_str(), s.percentile(0.5),
                s.percentile(0.99), s.max(), s.statementRange().c_str());
}

// The day after a "yyyy-MM-dd" date.
pos::LocalDateTime dayAfter(const std::string& date, int hour) {
    pos::LocalDateTime d;
    if (!pos::parseDateTime(date, d)) return d;
    std::tm tm{};
    tm.tm_year = d.year - 1900;
    tm.tm_mon = d.month - 1;
    tm.tm_mday = d.day + 1;
    tm.tm_hour = 12;
    const std::time_t t = timegm(&tm);
    gmtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, hour, 0, 0};
}

pos::LocalDateTime today(int hour) {
    pos::LocalDateTime n = pos::SystemClock().now();
    return {n.year, n.month, n.day, hour, 0, 0};
}

}  // namespace

int main(int argc, char** argv) {
    std::string storePath;
    int goods = pos::kBigStoreGoods;
    int scans = 300;
    bool trace = false;
    std::vector<std::string> fragments;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* name) -> const char* {
            const std::string p = std::string(name) + "=";
            return a.rfind(p, 0) == 0 ? argv[i] + p.size() : nullptr;
        };
        if (const char* v = value("--store"))
            storePath = v;
        else if (const char* v = value("--goods"))
            goods = std::atoi(v);
        else if (const char* v = value("--scans"))
            scans = std::max(1, std::atoi(v));
        else if (const char* v = value("--fragment"))
            fragments.push_back(v);
        else if (a == "--trace")
            trace = true;
        else {
            std::fprintf(stderr,
                         "usage: scan_bench [--store=PATH] [--goods=N] [--scans=N] "
                         "[--fragment=TEXT ...] [--trace]\n");
            return 2;
        }
    }
    // A dosage form many names share, and the start of a stem of fewer of them.
    if (fragments.empty()) fragments = {"颗粒", "板蓝"};
    const std::string nothing = "龘龘";

    std::filesystem::path tempDir;
    double buildSeconds = -1;
    if (storePath.empty()) {
        tempDir = std::filesystem::temp_directory_path() /
                  ("pos-scan-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(tempDir);
        storePath = (tempDir / pos::kStoreFileName).string();
        std::printf("building a store of %d goods in %s ...\n", goods, storePath.c_str());
        std::fflush(stdout);
        const pos::FixedClock buildClock{today(10)};
        const auto t0 = Steady::now();
        pos::createBigStore(storePath, buildClock, goods);
        buildSeconds = msSince(t0) / 1000;
    }

    int rc = 0;
    {
        BenchTerminal terminal(storePath, today(10));
        pos::FixedClock& clock = terminal.clock;
        CountingBackend& counter = *terminal.counter;
        pos::TF_DataModule& db = terminal.db;
        pos::PosContext& ctx = terminal.ctx;
        pos::SessionState& session = terminal.session;
        pos::SystemParameters& params = terminal.params;
        pos::ScriptedMessages& messages = terminal.messages;

        const std::string lastSale =
            db.getSqlValue("select max(ls_xsrq) from jxc_lsxsd where ls_status=1");
        if (!lastSale.empty()) clock.set(dayAfter(lastSale.substr(0, 10), 10));
        const pos::LocalDateTime now = clock.now();

        pos::loadSystemParameters(ctx, {});

        auto count = [&](const char* sql) { return std::atoll(db.getSqlValue(sql).c_str()); };
        const long long goodsRows = count("select count(*) from jxc_goods");
        const long long batchRows = count("select count(*) from jxc_tkc");
        const long long saleRows = count("select count(*) from jxc_lsxsd where ls_status=1");
        const long long lineRows = count(
            "select count(*) from jxc_lsxssp a,jxc_lsxsd b where a.gl_djh=b.gl_djh and "
            "b.ls_status=1");

        // Barcodes of goods a cashier scans without questions: not restricted, on
        // sale, with stock in the counter's warehouse and no expired batch there.
        db.openSql(db.QueryTmp2,
                   "select a.g_sptm from jxc_goods a where a.g_sptm<>'' and a.g_xzsl=0 and "
                   "a.g_iscf=0 and a.g_jy=0 and a.g_sn<>'00000000' and a.g_sn in (select g_sn "
                   "from jxc_tkc where ck_sn='100001' and t_sl>0) and a.g_sn not in (select g_sn "
                   "from jxc_tkc where ck_sn='100001' and t_sl>0 and t_ph<>'' and t_yxq<>'' and "
                   "t_yxq<'" +
                       now.month7() + "') order by a.id");
        std::vector<std::string> barcodes;
        for (db.QueryTmp2.first(); !db.QueryTmp2.eof(); db.QueryTmp2.next())
            barcodes.push_back(db.QueryTmp2.fieldText("g_sptm"));
        db.QueryTmp2.close();
        if (barcodes.size() < 40) {
            std::fprintf(stderr, "the store has too few plain goods to scan (%zu)\n",
                         barcodes.size());
            return 1;
        }
        std::mt19937 rng(20240615);
        std::shuffle(barcodes.begin(), barcodes.end(), rng);
        size_t next = 0;
        auto barcode = [&] { return barcodes[next++ % barcodes.size()]; };

        pos::NoCustomerDisplay display;
        EmptyRegistration prompt;
        pos::SaleScreen screen(ctx, display);
        if (screen.setInitValue("") != pos::ResetOutcome::Ready) {
            std::fprintf(stderr, "the sales screen did not get ready\n");
            return 1;
        }
        // The working lines of this sale; left over only by an interrupted run.
        const std::string working = "delete from jxc_lsxssp where gl_djh='" + screen.saleNumber +
                                    "' and a_name='" + session.operatorName + "'";
        if (screen.hasLines()) {
            db.execSql(working);
            screen.openGridViewData(screen.saleNumber);
        }
        for (int i = 0; i < 20; ++i)
            if (screen.setFilterGoods(barcode(), prompt) != pos::LookupOutcome::Added) {
                std::fprintf(stderr, "a scan of the starting sale was not added\n");
                return 1;
            }
        const int saleLines = db.Q_Posxs.recordCount();

        // One scan: timed and counted; the new line is then deleted (untimed) so
        // that the sale stays at its 20 lines.
        auto scan = [&](Series& s) {
            counter.statements = 0;
            const auto t0 = Steady::now();
            const pos::LookupOutcome out = screen.setFilterGoods(barcode(), prompt);
            s.ms.push_back(msSince(t0));
            s.statements.push_back(counter.statements);
            if (out == pos::LookupOutcome::Added) {
                screen.delCurrRec(db.Q_Posxs.recordCount() - 1);
                screen.updateBottomHjje();
            } else {
                ++s.unexpected;
            }
            messages.clear();
        };
        Series warmUp, scanSeries, lastPriceSeries;
        for (int i = 0; i < 10; ++i) scan(warmUp);
        for (int i = 0; i < scans; ++i) scan(scanSeries);

        // The same with the price of the customer's last sale (cs_xsdj=1), which
        // looks the goods up among the posted sale lines.
        const std::string pricing = params.cs_xsdj;
        params.cs_xsdj = "1";
        decodeSettings(params);
        for (int i = 0; i < 10; ++i) scan(warmUp);
        for (int i = 0; i < std::max(1, scans / 2); ++i) scan(lastPriceSeries);
        params.cs_xsdj = pricing;
        decodeSettings(params);

        // Partial searches: several rows to choose from (nothing added), or none.
        auto search = [&](const std::string& key, pos::LookupOutcome expected, Series& s,
                          int& rows) {
            for (int i = 0; i < 32; ++i) {
                counter.statements = 0;
                const auto t0 = Steady::now();
                const pos::LookupOutcome out = screen.setFilterGoods(key, prompt);
                const double ms = msSince(t0);
                if (i >= 2) {  // the first two warm up
                    s.ms.push_back(ms);
                    s.statements.push_back(counter.statements);
                    if (out != expected) ++s.unexpected;
                }
                rows = db.Q_PosGoods.recordCount();
                messages.clear();
            }
        };
        std::vector<Series> fragmentSeries(fragments.size());
        std::vector<int> fragmentRows(fragments.size());
        for (size_t i = 0; i < fragments.size(); ++i)
            search(fragments[i], pos::LookupOutcome::Choose, fragmentSeries[i], fragmentRows[i]);
        Series nothingSeries;
        int nothingRows = 0;
        search(nothing, pos::LookupOutcome::NotFound, nothingSeries, nothingRows);
        const bool lineCountKept = db.Q_Posxs.recordCount() == saleLines;

        // Summary.
        std::printf("\nStore %s\n", storePath.c_str());
        std::printf("  %lld goods, %lld batches, %lld posted sales with %lld lines", goodsRows,
                    batchRows, saleRows, lineRows);
        if (buildSeconds >= 0) std::printf("; built in %.1f s", buildSeconds);
        std::printf(
            "\n  clock on %s; sale %s in progress with %d lines (kept while measuring: %s)\n",
            now.date().c_str(), screen.saleNumber.c_str(), saleLines, lineCountKept ? "yes" : "NO");
        std::printf("\n  %-44s %11s %11s %11s   %s\n", "setFilterGoods", "median", "p99", "max",
                    "statements");
        printRow("scan of a barcode (" + std::to_string(scans) + " random goods)", scanSeries);
        printRow("  the same, last-sale pricing cs_xsdj=1", lastPriceSeries);
        for (size_t i = 0; i < fragments.size(); ++i)
            printRow("partial name '" + fragments[i] + "' (" + std::to_string(fragmentRows[i]) +
                         " rows to choose from)",
                     fragmentSeries[i]);
        printRow("partial name '" + nothing + "' (nothing found)", nothingSeries);

        const double scanP99 = scanSeries.percentile(0.99);
        double searchP99 = 0;
        for (const Series& s : fragmentSeries) searchP99 = std::max(searchP99, s.percentile(0.99));
        std::printf("\nTargets\n");
        printTarget("scan of a barcode, p99", scanP99, 1, "ms");
        printTarget("partial name search, fragments found, slowest p99", searchP99, 50, "ms");
        printTarget("partial name search, nothing found, p99", nothingSeries.percentile(0.99), 5,
                    "ms");

        int unexpected =
            scanSeries.unexpected + lastPriceSeries.unexpected + nothingSeries.unexpected;
        for (const Series& s : fragmentSeries) unexpected += s.unexpected;
        if (unexpected) {
            std::printf("  %d lookups ended otherwise than expected\n", unexpected);
            rc = 1;
        }

        if (trace) {
            // The statements of a lookup in order, averaged over further runs.
            auto traced = [&](const char* what, int runs, const std::function<void()>& run) {
                counter.steps.clear();
                counter.tracing = true;
                for (int i = 0; i < runs; ++i) run();
                counter.tracing = false;
                std::printf("\nStatements of %s (average and largest of %d runs)\n", what, runs);
                for (size_t i = 0; i < counter.steps.size(); ++i) {
                    const auto& s = counter.steps[i];
                    if (!s.runs) continue;
                    std::string sql = s.sql.size() > 150 ? s.sql.substr(0, 147) + "..." : s.sql;
                    std::printf("  %2zu %8.3f ms %8.3f ms  %s\n", i + 1, s.totalMs / s.runs,
                                s.maxMs, sql.c_str());
                }
            };
            Series ignored;
            traced("a scan, then the deletion of its line", 100, [&] { scan(ignored); });
            traced(("a partial name search '" + fragments.front() + "'").c_str(), 10, [&] {
                counter.statements = 0;
                screen.setFilterGoods(fragments.front(), prompt);
                messages.clear();
            });
        }
        db.execSql(working);
        db.backend().close();
    }
    if (!tempDir.empty()) std::filesystem::remove_all(tempDir);
    return rc;
}
