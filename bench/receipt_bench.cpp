// Measures the receipt of a paid 20-line sale: building it from the store and
// rendering it (text layout), its ESC/POS bytes, its painted PDF page, and the
// whole way from confirm to a job in the print queue (posting, receipt,
// submission to a print server started here with a raw queue on a local port).
// Prints median and 99th percentile of each. Target: confirm to job, 99th
// percentile under 300 ms.
//
//   bench/receipt_bench [--sales=N]
#include <unistd.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <random>

#include "admin/bigStore.h"
#include "benchSupport.h"
#include "checkout/receipt.h"
#include "checkout/salePosting.h"
#include "common/comboLists.h"
#include "common/printSettings.h"
#include "common/reportEscPos.h"
#include "common/ui/documentPrinting.h"
#include "common/ui/reportPage.h"
#include "sales/customerDisplay.h"
#include "sales/saleScreen.h"
#include "support/cupsServer.h"

namespace {

// Folder that printReceipt reads its templates from. If they are not found there, the byte check
// near the end reports it.
const std::string kTemplates = POS_REPORT_DIR;  // the shipped templates

// One table row per stage, in milliseconds: the 50th and 99th percentile of the series and its
// largest sample.
void report(const char* what, const Series& s) {
    std::printf("  %-34s median %7.2f ms   p99 %7.2f ms   max %7.2f ms\n", what, s.percentile(0.5),
                s.percentile(0.99), s.max());
}

}  // namespace

int main(int argc, char** argv) {
    int sales = 50;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--sales=", 0) == 0) {
            // Skips the eight characters of "--sales=" and reads the rest with atoi. Text that is
            // not a number gives 0, which the floor turns into one sale, so "--sales=abc" runs a
            // single sale.
            sales = std::max(1, std::atoi(a.c_str() + 8));
        } else {
            std::fprintf(stderr, "usage: receipt_bench [--sales=N]\n");
            return 2;
        }
    }
    // Set before the application object is built, so that Qt starts without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt sees only the program name, so --sales never reaches its own option parsing. The count
    // stays alive as long as app, which holds it by reference.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);  // fonts for the painted page

    pos::test::CupsServer server;
    pos::test::PrinterPort printer(std::chrono::seconds(600));
    // The raw queue passes each job to the local port of printer, where waitFor counts arrivals
    // after the loop. Without a running server the bench stops with exit code 1.
    if (!server.running() || !server.addRawQueue("receipt", printer.port()) ||
        !server.setDefault("receipt")) {
        std::fprintf(stderr, "no print server: %s\n", server.problem().c_str());
        return 1;
    }

    // One fixed day serves both the generated 2000-goods store and the terminal's clock, so the
    // store's dates and the sales' dates agree.
    const pos::LocalDateTime day{2026, 12, 11, 10, 0, 0};
    const auto dir = std::filesystem::temp_directory_path() /
                     ("pos-receipt-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string storePath = (dir / pos::kStoreFileName).string();
    pos::createBigStore(storePath, pos::FixedClock{day}, 2000);

    BenchTerminal terminal(storePath, day);
    pos::TF_DataModule& db = terminal.db;
    pos::PosContext& ctx = terminal.ctx;
    pos::loadSystemParameters(ctx, {});
    db.execSql("update jxc_posprint set pp_bzxx=0, pp_dyfs=1, pp_fs=1, pp_kd=1");

    std::vector<std::string> barcodes = plainBarcodes(db, day);
    // Each sale takes the first 20 barcodes of a fresh shuffle, so 20 distinct plain goods are
    // needed.
    if (barcodes.size() < 20) {
        std::fprintf(stderr, "too few plain goods in the store\n");
        return 1;
    }

    pos::NoCustomerDisplay display;
    EmptyRegistration prompt;
    pos::SaleScreen screen(ctx, display);
    // A fixed seed makes every run produce the same sequence of sales.
    std::mt19937 random(7);
    Series build, escpos, page, confirmToJob;
    QTemporaryDir pdfDir;
    std::size_t bytes = 0;
    for (int s = 0; s < sales; ++s) {
        screen.setInitValue("");
        std::shuffle(barcodes.begin(), barcodes.end(), random);
        for (int i = 0; i < 20; ++i) screen.setFilterGoods(barcodes[i], prompt);
        pos::SaleToPost sale;
        sale.number = screen.saleNumber;
        // Each sale is paid exactly in cash: amount due and cash both take the screen's total, and
        // there is no change.
        sale.amountDue = pos::Money::fromText(screen.total);
        sale.cash = pos::Money::fromText(screen.total);
        sale.change = pos::Money::fromText("0.00");
        sale.warehouse = screen.warehouseCode();
        sale.salesperson = pos::getComboValue(screen.guides, screen.guide);

        // The timed span covers posting, building the receipt and handing the job to the print
        // server, but not the job's arrival at the printer port.
        auto t0 = Steady::now();
        const std::string number = pos::postSale(ctx, sale);
        const pos::ReceiptDocument doc = pos::printReceipt(ctx, number, 1, kTemplates);
        const pos::PrintResult job = pos::printDocument(ctx, doc.layout, doc.copies, number);
        confirmToJob.ms.push_back(msSince(t0));
        if (!job) {
            std::fprintf(stderr, "the job was refused: %s\n", job.message.c_str());
            return 1;
        }

        // The receipt of the sale just posted is built again and each stage is timed on its own.
        // This keeps posting and submission out of the first three rows.
        t0 = Steady::now();
        const pos::ReceiptDocument again = pos::printReceipt(ctx, number, 1, kTemplates);
        build.ms.push_back(msSince(t0));
        t0 = Steady::now();
        // Only the last sale's byte count survives. It feeds the header line and the empty-receipt
        // check.
        bytes = pos::escPosBytes(again.layout, pos::receiptCut(pos::loadPrintSettings(ctx))).size();
        escpos.ms.push_back(msSince(t0));
        t0 = Steady::now();
        pos::writePdf(again.layout, pdfDir.filePath("receipt.pdf"));
        page.ms.push_back(msSince(t0));
    }
    // Waits up to 60 seconds for all jobs. The number that arrived is only reported; a shortfall
    // does not fail the run.
    const std::size_t arrived = printer.waitFor(sales, std::chrono::seconds(60)).size();

    std::printf("\nReceipt of a 20-line sale, 80 mm (%d sales, %zu ESC/POS bytes each)\n", sales,
                bytes);
    report("receipt from the store, laid out", build);
    report("ESC/POS bytes", escpos);
    report("painted PDF page", page);
    report("confirm to job (posting included)", confirmToJob);
    // Fewer than 1000 bytes means the layout had next to nothing in it. The check comes after the
    // table, so the timings still print.
    if (bytes < 1000) {
        std::fprintf(stderr, "the receipt came out empty: are the templates in %s?\n",
                     kTemplates.c_str());
        return 1;
    }
    std::printf("  jobs that reached the printer: %zu of %d\n", arrived, sales);
    std::printf("Target: confirm to job, 99th percentile under 300 ms: %s\n",
                confirmToJob.percentile(0.99) < 300 ? "met" : "NOT MET");
    std::filesystem::remove_all(dir);
    return 0;
}
