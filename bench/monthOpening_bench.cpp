// Measures the first login of a month on a large store: opening the stock
// month (the placeholder stock rows, the month's row of every warehouse and
// their stock totals) for a month no login has opened yet, median and 99th
// percentile; then the same call for a month already open, as every later
// login of the month makes it. Also times the opening of the store itself,
// which, on a store built before the stock totals were kept, fills them once.
// Target (for a store of a million goods): the first login of a month within
// 100 ms at the 99th percentile.
//
//   bench/monthOpening_bench [--store=PATH] [--runs=N]
//
// Each run opens a month of its own (January 2027 onwards), so the store is
// changed: give it a copy.
#include <cstdio>
#include <filesystem>

#include "admin/bigStore.h"
#include "benchSupport.h"
#include "common/stockLedger.h"

int main(int argc, char** argv) {
    std::string storePath;
    int runs = 24;
    if (!readBenchOptions(argc, argv, "monthOpening_bench", "--runs", storePath, runs)) return 2;
    const pos::LocalDateTime day{2026, 12, 11, 8, 0, 0};
    std::filesystem::path tempDir;
    storePath = benchStore(storePath, "month-bench", day, tempDir);

    const auto opening = Steady::now();
    BenchTerminal terminal(storePath, day);
    const double openMs = msSince(opening);
    CountingBackend& counter = *terminal.counter;
    pos::PosContext& ctx = terminal.ctx;
    pos::loadSystemParameters(ctx, {});
    std::printf("Stock rows: %s in %s warehouses\n",
                ctx.db.getSqlValue("select count(*) from jxc_kcsp").c_str(),
                ctx.db.getSqlValue("select count(*) from jxc_ckxx").c_str());

    Series first, again;
    for (int r = 0; r < runs; ++r) {
        char month[16];
        std::snprintf(month, sizeof month, "%04d-%02d", 2027 + r / 12, 1 + r % 12);
        const long long before = counter.statements;
        auto t0 = Steady::now();
        pos::openStockMonth(ctx, month);
        first.ms.push_back(msSince(t0));
        first.statements.push_back(counter.statements - before);

        const long long start = counter.statements;
        t0 = Steady::now();
        pos::openStockMonth(ctx, month);
        again.ms.push_back(msSince(t0));
        again.statements.push_back(counter.statements - start);
    }

    std::printf("\nOpening the store: %.1f ms\n", openMs);
    std::printf("Opening the stock month (%d months)\n", runs);
    for (const auto& [name, series] :
         {std::pair{"first login of a month", &first}, std::pair{"a month already open ", &again}})
        std::printf("  %s  median %.2f ms   p99 %.2f ms   max %.2f ms   statements %s\n", name,
                    series->percentile(0.5), series->percentile(0.99), series->max(),
                    series->statementRange().c_str());
    std::printf("\nTargets\n");
    printTarget("first login of a month (opening the stock month), p99", first.percentile(0.99),
                100, "ms");
    if (!tempDir.empty()) std::filesystem::remove_all(tempDir);
    return 0;
}
