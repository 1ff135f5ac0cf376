// Printing a paid sale's receipt: the preview, or the receipt printer through
// a print server of the test's own.
#include "checkout/ui/receiptPrinting.h"

#include <QTimer>
#include <QtTest>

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
  private slots:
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
        QVERIFY(printReceiptOf(store.ctx, nullptr, n, 2));
        QCOMPARE(caption, QString("打印预览"));
        QVERIFY(page.width() > 200 && page.height() > page.width());
        QVERIFY(store.messages.shown().empty());
    }

    // Two copies of the ESC/POS receipt reach the receipt printer in one job;
    // a printer that is not there costs the sale one message, nothing more.
    void twoCopiesReachTheReceiptPrinter() {
        test::CupsServer server;
        if (!server.running())
            QSKIP(("no print server for this test: " + server.problem()).c_str());
        test::PrinterPort printer;
        QVERIFY(printer.listening());
        QVERIFY2(server.addRawQueue("receipt", printer.port()), server.commandOutput().c_str());
        QVERIFY(server.setDefault("receipt"));

        test::TestStore store;
        store.db.execSql("update jxc_posprint set pp_bzxx=0, pp_dyfs=1");
        const std::string n = paidSale(store);
        QVERIFY(printReceiptOf(store.ctx, nullptr, n, 2));
        const std::string receipt = escPosBytes(printReceipt(store.ctx, n, 1).layout,
                                                receiptCut(loadPrintSettings(store.ctx)));
        const std::vector<std::string> jobs = printer.waitFor(1, std::chrono::seconds(10));
        QCOMPARE(jobs.size(), size_t(1));
        QVERIFY(jobs[0] == receipt + receipt);
        QVERIFY(store.messages.shown().empty());

        qputenv("PRINTER", "nosuchprinter");
        const bool printed = printReceiptOf(store.ctx, nullptr, n, 1);
        qunsetenv("PRINTER");
        QVERIFY(!printed);
        QCOMPARE(store.messages.shown().size(), size_t(1));
        QVERIFY(store.messages.shown()[0].text.find("补打小票") != std::string::npos);
    }
};

QTEST_MAIN(ReceiptPrintingTest)
#include "receiptPrinting_test.moc"
