// Printing a paid sale's receipt: the preview, or the receipt printer through
// a print server of the test's own.
#include "checkout/ui/receiptPrinting.h"

#include <QDir>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <thread>

#include "checkout/receipt.h"
#include "checkout/salePosting.h"
#include "common/printSettings.h"
#include "common/reportEscPos.h"
#include "common/ui/reportPreview.h"
#include "sales/customerDisplay.h"
#include "sales/lineChecks.h"
#include "sales/saleScreen.h"
#include "support/cupsServer.h"
#include "support/testStore.h"

using namespace pos;

namespace {

class NoRegistration : public RegistrationPrompt {
  public:
    BuyerRegistration ask() override { return {}; }
};

// A demo sale of 电子体温计 and 医用棉签, paid in cash; its number.
std::string paidSale(test::TestStore& store) {
    loadSystemParameters(store.ctx, {});
    NoCustomerDisplay display;
    NoRegistration prompt;
    SaleScreen screen(store.ctx, display);
    screen.setInitValue("");
    screen.setFilterGoods("2001000000111", prompt);
    screen.setFilterGoods("2001000000128", prompt);
    SaleToPost s;
    s.number = screen.saleNumber;
    s.amountDue = Money::fromText(screen.total);
    s.cash = Money::fromDouble(30);
    s.change = Money::fromText("2");
    s.warehouse = screen.warehouseCode();
    s.salesperson = screen.salespersonCode();
    return postSale(store.ctx, s);
}

}  // namespace

class ReceiptPrintingTest : public QObject {
    Q_OBJECT
    // One print server for the program (the print library keeps the first
    // server a thread talked to): the receipt printer, the default, and a
    // second printer a shop may choose.
    std::unique_ptr<test::CupsServer> server_;
    std::unique_ptr<test::PrinterPort> receiptPort_, shelfPort_;

  private slots:
    void initTestCase() {
        server_ = std::make_unique<test::CupsServer>();
        receiptPort_ = std::make_unique<test::PrinterPort>();
        shelfPort_ = std::make_unique<test::PrinterPort>();
        if (!server_->running()) return;
        QVERIFY(receiptPort_->listening() && shelfPort_->listening());
        QVERIFY2(server_->addRawQueue("receipt", receiptPort_->port()),
                 server_->commandOutput().c_str());
        QVERIFY2(server_->addRawQueue("shelf", shelfPort_->port()),
                 server_->commandOutput().c_str());
        QVERIFY(server_->setDefault("receipt"));
    }
    void cleanupTestCase() {
        receiptPort_.reset();
        shelfPort_.reset();
        server_.reset();
    }

    void thePreviewShowsTheReceiptAndPrintsNothingByItself() {
        test::TestStore store;  // the demo shop previews
        const std::string n = paidSale(store);
        QString caption;
        QSize page;
        QTimer::singleShot(0, [&] {
            auto* p = qobject_cast<TF_ReportPreview*>(QApplication::activeModalWidget());
            if (!p) return;
            caption = p->windowTitle();
            page = p->page->size();
            QTest::keyClick(p, Qt::Key_Escape);
        });
        QVERIFY(printReceiptOf(store.ctx, nullptr, n, 2, ReceiptOccasion::Sale));
        QCOMPARE(caption, QString("打印预览"));
        QVERIFY(page.width() > 200 && page.height() > page.width());
        QVERIFY(store.messages.shown().empty());
    }

    // Two copies of the ESC/POS receipt reach the receipt printer in one job;
    // a printer that is not there costs the sale one message, nothing more.
    void twoCopiesReachTheReceiptPrinter() {
        if (!server_->running())
            QSKIP(("no print server for this test: " + server_->problem()).c_str());
        test::PrinterPort& printer = *receiptPort_;
        printer.clear();

        test::TestStore store;
        store.db.execSql("update jxc_posprint set pp_bzxx=0, pp_dyfs=1");
        const std::string n = paidSale(store);
        QVERIFY(printReceiptOf(store.ctx, nullptr, n, 2, ReceiptOccasion::Sale));
        const std::string receipt = escPosBytes(printReceipt(store.ctx, n, 1).layout,
                                                receiptCut(loadPrintSettings(store.ctx)));
        const std::vector<std::string> jobs = printer.waitFor(1, std::chrono::seconds(10));
        QCOMPARE(jobs.size(), size_t(1));
        QVERIFY(jobs[0] == receipt + receipt);
        QVERIFY(store.messages.shown().empty());

        // The message names what did not print and why, and says the record
        // is safe only where there is a record to speak of.
        const struct {
            ReceiptOccasion occasion;
            int copies;
            const char* start;
            const char* kept;  // empty: nothing after the reason
        } cases[] = {
            {ReceiptOccasion::Sale, 1, "小票没有打印出来：没有找到打印机", "销售已经保存"},
            {ReceiptOccasion::Sale, -1, "配镜单没有打印出来：没有找到打印机", "销售已经保存"},
            {ReceiptOccasion::Return, 1, "退货小票没有打印出来：没有找到打印机", "退货已经保存"},
            {ReceiptOccasion::Reprint, 1, "小票没有打印出来：没有找到打印机", ""},
        };
        // No printer chosen in the settings (none at that place): the default, which is not there.
        store.db.execSql("update jxc_posprint set pp_dyj=9");
        qputenv("PRINTER", "nosuchprinter");
        for (const auto& c : cases) {
            store.messages.clear();
            QVERIFY(!printReceiptOf(store.ctx, nullptr, n, c.copies, c.occasion));
            QCOMPARE(store.messages.shown().size(), size_t(1));
            const std::string text = store.messages.shown()[0].text;
            QVERIFY2(text.starts_with(c.start), text.c_str());
            if (*c.kept) {
                QVERIFY2(text.find(c.kept) != std::string::npos, text.c_str());
                QVERIFY(text.find("补打小票") != std::string::npos);
            } else {
                QVERIFY2(text.find("保存") == std::string::npos, text.c_str());
                QVERIFY2(text.find("补打小票") == std::string::npos, text.c_str());
            }
        }
        qunsetenv("PRINTER");
    }

    // The printer chosen in the print settings (its place in the list of
    // installed printers, the default first) takes the receipt, not the print system's default.
    void theChosenPrinterTakesTheReceipt() {
        if (!server_->running())
            QSKIP(("no print server for this test: " + server_->problem()).c_str());
        receiptPort_->clear();
        shelfPort_->clear();

        test::TestStore store;  // printers: receipt (the default), shelf
        store.db.execSql("update jxc_posprint set pp_bzxx=0, pp_dyfs=1, pp_dyj=1");
        const std::string n = paidSale(store);
        QVERIFY(printReceiptOf(store.ctx, nullptr, n, 1, ReceiptOccasion::Sale));
        QCOMPARE(shelfPort_->waitFor(1, std::chrono::seconds(10)).size(), size_t(1));
        QVERIFY(receiptPort_->received().empty());
    }

    // Printing from the preview sends the copies the cashier asked for.
    void printingFromThePreviewSendsEveryCopy() {
        if (!server_->running())
            QSKIP(("no print server for this test: " + server_->problem()).c_str());
        test::PrinterPort& printer = *receiptPort_;
        printer.clear();

        test::TestStore store;
        store.db.execSql("update jxc_posprint set pp_bzxx=1, pp_dyfs=1");
        const std::string n = paidSale(store);
        QTimer::singleShot(0, [&] {
            if (auto* p = qobject_cast<TF_ReportPreview*>(QApplication::activeModalWidget()))
                QTest::keyClick(p, Qt::Key_F5);
        });
        QVERIFY(printReceiptOf(store.ctx, nullptr, n, 3, ReceiptOccasion::Sale));
        const std::string receipt = escPosBytes(printReceipt(store.ctx, n, 1).layout,
                                                receiptCut(loadPrintSettings(store.ctx)));
        const std::vector<std::string> jobs = printer.waitFor(1, std::chrono::seconds(10));
        QCOMPARE(jobs.size(), size_t(1));
        QVERIFY(jobs[0] == receipt + receipt + receipt);
    }

    // Without a print server the cashier reads that none was found, not the
    // system's error text. (The print library reads CUPS_SERVER once per
    // thread, hence the thread.)
    void withoutAPrintServerTheMessageSaysSoInPlainWords() {
        test::TestStore store;
        store.db.execSql("update jxc_posprint set pp_bzxx=0, pp_dyfs=1");
        const std::string n = paidSale(store);
        const QByteArray missing = (QDir::tempPath() + "/pos-no-cups/cups.sock").toUtf8();
        const QByteArray before = qgetenv("CUPS_SERVER");
        qputenv("CUPS_SERVER", missing);
        bool printed = true;
        std::thread([&] {
            printed = printReceiptOf(store.ctx, nullptr, n, 1, ReceiptOccasion::Sale);
        }).join();
        if (before.isEmpty())
            qunsetenv("CUPS_SERVER");
        else
            qputenv("CUPS_SERVER", before);
        QVERIFY(!printed);
        QCOMPARE(store.messages.shown().size(), size_t(1));
        const std::string text = store.messages.shown()[0].text;
        QVERIFY2(text.starts_with("小票没有打印出来：没有找到打印服务"), text.c_str());
        QVERIFY2(text.find("销售已经保存") != std::string::npos, text.c_str());
        QVERIFY2(text.find("descriptor") == std::string::npos, text.c_str());
        QVERIFY2(text.find("cups.sock") == std::string::npos, text.c_str());
    }
};

QTEST_MAIN(ReceiptPrintingTest)
#include "receiptPrinting_test.moc"
