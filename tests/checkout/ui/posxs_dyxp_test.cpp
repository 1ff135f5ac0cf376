// The reprint dialog on the offscreen platform.
#include "checkout/ui/posxs_dyxp.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "checkout/salePosting.h"
#include "checkout/ui/tillCheckout.h"
#include "common/ui/gridFooterBar.h"
#include "common/ui/queryModel.h"
#include "common/ui/reportPreview.h"
#include "database/dataModule.h"
#include "sales/customerDisplay.h"
#include "sales/lineChecks.h"
#include "sales/saleScreen.h"
#include "sales/salesWindowFlow.h"
#include "sales/ui/posMainForm.h"
#include "support/testStore.h"

using namespace pos;

namespace {

// Answers every registration question with a default-constructed BuyerRegistration and shows
// nothing, so scanning goods in paidSale needs no user.
class NoRegistration : public RegistrationPrompt {
  public:
    BuyerRegistration ask() override { return {}; }
};

// Converts the std::string sale numbers that posting returns into QString, so they compare
// directly with model and label text.
QString text(const std::string& s) { return QString::fromStdString(s); }

// A demo sale of the goods, paid in cash at the clock's time; its number.
std::string paidSale(test::TestStore& store, const std::vector<std::string>& codes) {
    NoCustomerDisplay display;
    NoRegistration prompt;
    SaleScreen screen(store.ctx, display);
    screen.setInitValue("");
    // Each code is scanned in the given order through setFilterGoods; the screen's total and sale
    // number then cover all of them.
    for (const std::string& c : codes) screen.setFilterGoods(c, prompt);
    SaleToPost s;
    s.number = screen.saleNumber;
    // The sale is paid exactly: due and cash both come from the screen's total, so change is zero.
    // For lines summing 28.00 it posts due 28.00, cash 28 and change 0; numberOrZero turns an
    // unreadable total into zero cash.
    s.amountDue = Money::fromText(screen.total);
    s.cash = Money::fromDouble(numberOrZero(screen.total));
    s.change = Money::fromText("0");
    s.warehouse = screen.warehouseCode();
    s.salesperson = screen.salespersonCode();
    // This number is what the dialog later lists, so tests compare it against the gl_djh column.
    return postSale(store.ctx, s);
}

// Counts the previews that open while it watches and closes each with Esc.
// It stops by itself after a while; previews opened later are not its own.
class PreviewWatch {
  public:
    PreviewWatch() {
        // Polling is needed because a preview runs modally: the print call under test does not
        // return until the preview closes, and this timer fires inside that modal loop to press
        // Esc. A preview still active on a later tick would be counted again.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* p = qobject_cast<TF_ReportPreview*>(QApplication::activeModalWidget());
            if (!p) return;
            ++*count_;
            QTest::keyClick(p, Qt::Key_Escape);
        });
        timer_.start(10);
    }
    int count() const { return *count_; }

  private:
    QTimer timer_;
    std::shared_ptr<int> count_ = std::make_shared<int>(0);
};

}  // namespace

// Each slot builds its own Window, so sales, clock and messages start fresh per test; only the
// quit setting from initTestCase carries over.
class ReprintDialogTest : public QObject {
    Q_OBJECT

  private:
    // Two sales today: 电子体温计 and 医用棉签 at 09:00, 血糖试纸 at 10:00.
    struct Window {
        // Declared first so it is destroyed last, after salesWindow has deleted the dialog that
        // was built on store.ctx.
        test::TestStore store;  // the demo shop previews its receipts
        QWidget salesWindow;
        // Owned by salesWindow through Qt parenting, hence a raw pointer that is not deleted here.
        TF_Posxs_Dyxp* dialog = nullptr;
        std::string first, second;

        Window() {
            loadSystemParameters(store.ctx, {});
            // The clock is moved before each posting so the two sales get times an hour apart,
            // then to half an hour after the second so the dialog opens later on the same day.
            store.clock.set({2024, 6, 15, 9, 0, 0});
            first = paidSale(store, {"2001000000111", "2001000000128"});
            store.clock.set({2024, 6, 15, 10, 0, 0});
            second = paidSale(store, {"2001000000104"});
            store.clock.set({2024, 6, 15, 10, 30, 0});
            // Setup messages are dropped so checks that nothing was shown see only the dialog's
            // own messages.
            store.messages.clear();
            dialog = new TF_Posxs_Dyxp(store.ctx, &salesWindow);
        }
        void open() {
            dialog->show();
            // qFatal ends the whole run; a QVERIFY here would only leave this helper and let the
            // test go on against a hidden dialog.
            if (!QTest::qWaitForWindowExposed(dialog)) qFatal("dialog not shown");
        }
        QStringList column(QueryModel* model, const char* field) const {
            QStringList v;
            for (int r = 0; r < model->rowCount(); ++r)
                v << model->index(r, model->columnOf(field)).data().toString();
            return v;
        }
        QStringList listed() const { return column(dialog->listModel, "gl_djh"); }
        QString lineNames() const { return column(dialog->linesModel, "g_name").join(","); }
        QString dates() const {
            return dialog->date1->date().toString("yyyy-MM-dd") + " " +
                   dialog->date2->date().toString("yyyy-MM-dd");
        }
        // Clicks the centre of the row's first cell in the viewport, so selection goes through the
        // view's own mouse handling.
        void clickRow(int row) {
            QTest::mouseClick(
                dialog->cxGrid1->viewport(), Qt::LeftButton, {},
                dialog->cxGrid1->visualRect(dialog->listModel->index(row, 0)).center());
        }
        // Every way of printing: F5, the two buttons, a double click on the current row.
        void printEveryWay() {
            QTest::keyClick(dialog->cxGrid1, Qt::Key_F5);
            dialog->btnPrint->click();
            dialog->btnSlip->click();
            // With no current row, row() is -1; clamping to 0 picks the first row's position, and
            // in an empty list the index is invalid so the clicks land on an empty rectangle.
            const int row = std::max(0, dialog->cxGrid1->currentIndex().row());
            const QPoint at =
                dialog->cxGrid1->visualRect(dialog->listModel->index(row, 0)).center();
            // A double click comes after the press of its first click.
            QTest::mouseClick(dialog->cxGrid1->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(dialog->cxGrid1->viewport(), Qt::LeftButton, {}, at);
        }
    };

  private slots:
    void initTestCase() {
        // Windows of one test closing must not end the event loops of the next.
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void showingListsTodaysRecordsNewestFirstWithTheLinesOfTheFirst() {
        Window w;
        w.open();
        QCOMPARE(w.dialog->windowTitle(), QString("补打当天小票"));
        QCOMPARE(w.dates(), QString("2024-06-15 2024-06-15"));
        QCOMPARE(w.listed(), (QStringList{text(w.second), text(w.first)}));
        QCOMPARE(w.column(w.dialog->listModel, "pos_xsrq"),
                 (QStringList{"2024-06-15 10:00:00", "2024-06-15 09:00:00"}));
        QCOMPARE(w.dialog->lblDetail->text(), text("单据 " + w.second + " 的详细信息"));
        QCOMPARE(w.lineNames(), QString("血糖试纸"));
        // The footer of the time column holds the record count: two sales give "2".
        QCOMPARE(w.dialog->listFooter->text(w.dialog->listModel->columnOf("pos_xsrq")),
                 QString("2"));
        QCOMPARE(w.dialog->cxGrid1->currentIndex().row(), 0);
        QStringList headers;
        for (int c = 0; c < w.dialog->listModel->columnCount(); ++c)
            headers
                << w.dialog->listModel->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(headers, (QStringList{"销售单号", "销售时间", "会员编号", "会员姓名", "应付金额",
                                       "操作员"}));

        // Clicking a row shows its lines, with their count and sums.
        w.clickRow(1);
        QCOMPARE(w.dialog->lblDetail->text(), text("单据 " + w.first + " 的详细信息"));
        QCOMPARE(w.lineNames(), QString("电子体温计,医用棉签"));
        QCOMPARE(w.dialog->linesFooter->text(w.dialog->linesModel->columnOf("g_name")),
                 QString("2"));
        // The lines footer counts the first sale's two lines in the name column and sums their
        // pos_zje to 28.00.
        QCOMPARE(w.dialog->linesFooter->text(w.dialog->linesModel->columnOf("pos_zje")),
                 QString("28.00"));
    }

    void everyPrintPreviewsTheSelectedRecordAsTheShopPreviews() {
        Window w;
        w.open();
        w.clickRow(1);
        PreviewWatch previews;
        w.printEveryWay();
        // Four and not five: the single click before the double click selects but opens no
        // preview.
        QCOMPARE(previews.count(), 4);
        QVERIFY(w.store.messages.shown().empty());
        QVERIFY(w.dialog->isVisible());
        // The list keeps its place under the previews.
        QCOMPARE(w.dialog->lblDetail->text(), text("单据 " + w.first + " 的详细信息"));
    }

    void anEmptyRangePrintsNothing() {
        Window w;
        w.open();
        w.dialog->date1->setDate(QDate(2024, 6, 16));
        w.dialog->date2->setDate(QDate(2024, 6, 30));
        // F2 in the start date reruns the search with the range just set, which holds no sale.
        QTest::keyClick(w.dialog->date1, Qt::Key_F2);
        QVERIFY(w.listed().isEmpty());
        // With no row the sale number is empty, leaving two spaces in the label.
        QCOMPARE(w.dialog->lblDetail->text(), QString("单据  的详细信息"));
        QVERIFY(!w.store.db.Q_PosDyxp2.active());

        PreviewWatch previews;
        w.printEveryWay();
        // Gives the watch's 10 ms timer time to catch any preview opened without blocking the
        // calls above.
        QTest::qWait(100);
        QCOMPARE(previews.count(), 0);
        QVERIFY(w.store.messages.shown().empty());
        QVERIFY(w.dialog->isVisible());
    }

    void escClosesAndTheNextOpeningStartsFromToday() {
        Window w;
        w.open();
        w.dialog->date1->setDate(QDate(2024, 6, 1));
        w.dialog->btnSearch->click();
        QTest::keyClick(w.dialog->cxGrid1, Qt::Key_Escape);
        QVERIFY(!w.dialog->isVisible());
        // Esc closes both queries, so the next opening queries afresh.
        QVERIFY(!w.store.db.Q_PosDyxp.active());
        QVERIFY(!w.store.db.Q_PosDyxp2.active());

        w.open();
        // The earlier start date is not kept: the range returns to the clock's day and both sales
        // are listed again.
        QCOMPARE(w.dates(), QString("2024-06-15 2024-06-15"));
        QCOMPARE(w.listed().size(), 2);
    }

    void theSalesMenuOpensTheDialog() {
        test::TestStore store;
        TF_PosMainForm form(store.ctx, makeTillCheckout(store.ctx));
        QCOMPARE(runStartupSequence(store.ctx, form), StartupOutcome::Ready);
        QAction* entry = nullptr;
        for (QAction* a : form.btnMenu->menu()->actions())
            if (a->text() == QString("补打小票(&Q)")) entry = a;
        QVERIFY(entry);
        QString caption;
        // Queued before trigger, which blocks in the dialog's modal loop; the callback runs inside
        // that loop, reads the title and closes with Esc. If another widget is modal, caption
        // stays empty and the comparison fails.
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!qobject_cast<TF_Posxs_Dyxp*>(w)) return;
            caption = w->windowTitle();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        entry->trigger();
        QCOMPARE(caption, QString("补打当天小票"));
        QVERIFY(store.messages.shown().empty());
    }
};

// QTEST_MAIN creates the QApplication and runs the private slots in declaration order; the moc
// include is needed because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(ReprintDialogTest)
#include "posxs_dyxp_test.moc"
