// Measures the shift handover's statistics on a large store: the year of
// 100,000 retail sales of `pos-admin bigstore` as POS records of three
// operators, plus 300 records, cash in/out rows and top-ups of today's shift.
// Times the statistics of today's shift and, as the worst case, of the whole
// year of one operator (a third of the records), median and 99th percentile.
// Target: under 100 ms.
//
//   bench/handover_bench [--store=PATH] [--runs=N]
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "admin/bigStore.h"
#include "benchSupport.h"
#include "shift/handover.h"

int main(int argc, char** argv) {
    std::string storePath;
    int runs = 50;
    if (!readBenchOptions(argc, argv, "handover_bench", "--runs", storePath, runs)) return 2;
    const pos::LocalDateTime day{2026, 12, 11, 18, 0, 0};
    std::filesystem::path tempDir;
    storePath = benchStore(storePath, "handover-bench", day, tempDir);

    BenchTerminal terminal(storePath, day);
    pos::TF_DataModule& db = terminal.db;
    {
        pos::TF_DataModule::Transaction tx(db);
        // The year's sales as POS records of three operators taking turns; every
        // tenth a return, every fiftieth a held sale (dated without a time).
        db.execSql(
            "insert into jxc_posxsd (gl_djh,pos_xsrq,a_name,pos_yfje,pos_sfje,pos_xj,pos_note) "
            "select gl_djh,case when id%50=0 then ls_xsrq else ls_xsrq||' 12:00:00' end,"
            "case id%3 when 0 then '收银员' when 1 then '管理员' else '实习生' end,"
            "case when id%10=0 then -ls_yfje else ls_yfje end,ls_sfje,ls_yfje,"
            "case when id%50=0 then 'gd' else '' end from jxc_lsxsd");
        const std::string today = day.date();
        for (int i = 0; i < 300; ++i) {
            const std::string at = today + " 1" + std::to_string(i % 8) + ":00:00";
            db.execSql(
                "insert into jxc_posxsd (gl_djh,pos_xsrq,a_name,pos_yfje,pos_xj) values "
                "('T" +
                std::to_string(i) + "','" + at + "','收银员'," + std::to_string(10 + i % 7) + "," +
                std::to_string(10 + i % 7) + ")");
            if (i % 30 == 0) {
                db.execSql("insert into jxc_crk (crk_rq,crk_je,crk_flag,a_name) values ('" + at +
                           "',50,'" + (i % 60 ? "r" : "c") + "','收银员')");
                db.execSql("insert into jxc_hyxf (xf_rq,xf_je,xf_xj,a_name) values ('" + at +
                           "',100,100,'收银员')");
            }
        }
        tx.commit();
    }
    db.execSql("analyze");
    std::printf("POS records: %s\n", db.getSqlValue("select count(*) from jxc_posxsd").c_str());

    auto measure = [&](const std::string& start, const std::string& end) {
        Series s;
        pos::ShiftFigures f;
        for (int i = 0; i < runs; ++i) {
            const auto t0 = Steady::now();
            f = pos::shiftFigures(terminal.ctx, "收银员", start, end);
            s.ms.push_back(msSince(t0));
        }
        std::printf("  %-34s median %.2f ms   p99 %.2f ms   (%d sales, expected %s)\n",
                    (start + " .. " + end.substr(0, 10)).c_str(), s.percentile(0.5),
                    s.percentile(0.99), f.salesCount, f.expected().toText().c_str());
        return s.percentile(0.99);
    };
    std::printf("Statistics of the shift (%d runs each)\n", runs);
    const double shift = measure(day.date() + " 08:00:00", day.dateTime());
    const double year = measure("2025-12-01 00:00:00", day.dateTime());
    std::printf("Target: today's shift under 100 ms: %s (the whole year: %s)\n",
                shift < 100 ? "met" : "NOT MET", year < 100 ? "met" : "NOT MET");
    if (!tempDir.empty()) std::filesystem::remove_all(tempDir);
    return 0;
}
