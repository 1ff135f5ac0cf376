// The cashier detail window on the offscreen platform, over a sale posted by the real path.
#include "shift/ui/posxs_syymx.h"

#include <QTimer>
#include <QtTest>

#include "common/ui/gridFooterBar.h"
#include "common/ui/queryModel.h"
#include "common/ui/reportPreview.h"
#include "common/ui/summedGrid.h"
#include "database/dataModule.h"
#include "support/saleOnScreen.h"

using namespace pos;

class CashierDetailWindowTest : public QObject {
    Q_OBJECT

  private:
    struct Window {
        test::TestStore store;
        QWidget salesWindow;
        // Initialised after store and salesWindow because it is declared after them. It is
        // parented to salesWindow, which deletes it.
        TF_Posxs_Syymx* dialog = new TF_Posxs_Syymx(store.ctx, &salesWindow);

        // System parameters are loaded before the window is opened or a sale is posted.
        Window() { loadSystemParameters(store.ctx, {}); }
        // Sells two boxes of swabs and a thermometer in cash.
        void sell() {
            NoCustomerDisplay display;
            test::NoRegistration prompt;
            SaleScreen screen(store.ctx, display);
            screen.setInitValue("");
            for (const char* code : {"2001000000128", "2001000000128", "2001000000111"})
                screen.setFilterGoods(code, prompt);
            // The display, prompt and screen live only for this sale. The posted rows stay in the
            // store.
            test::postInCash(store.ctx, screen);
        }
        void open() {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
        }
        QString cell(int row, const char* field) {
            QueryModel& m = *dialog->grid->model;
            // Looks the column up by field name, so the checks do not depend on column order.
            return m.index(row, m.columnOf(field)).data().toString();
        }
        QString footer(const char* field) {
            return dialog->grid->footer->text(dialog->grid->model->columnOf(field));
        }
    };

  private slots:
    void searchShowsThePostedSalesGoods() {
        Window w;
        w.open();
        TF_Posxs_Syymx* d = w.dialog;
        QCOMPARE(d->windowTitle(), QString("打印当前收银员“收银员”明细"));
        QCOMPARE(d->dates.from->date(), QDate(2024, 6, 15));
        QCOMPARE(d->dates.to->date(), QDate(2024, 6, 15));
        // No sale exists yet, so the grid is empty and the variety count is 0.
        QCOMPARE(d->grid->model->rowCount(), 0);
        QCOMPARE(w.footer("g_sn"), QString("品种：0"));

        w.sell();
        // F2 searches the period shown. The two swab scans merge into one row with quantity 2,
        // plus the thermometer.
        QTest::keyClick(d->grid->view, Qt::Key_F2);
        QCOMPARE(d->grid->model->rowCount(), 2);
        QCOMPARE(w.cell(0, "g_sn"), QString("10000012"));
        QCOMPARE(w.cell(0, "gname"), QString("医用棉签"));
        QCOMPARE(w.cell(0, "sl"), QString("2"));
        QCOMPARE(w.cell(1, "g_sn"), QString("10000011"));
        QCOMPARE(w.footer("g_sn"), QString("品种：2"));
        // The total is 2 × 3 for the swabs plus 25 for the thermometer, shown with two decimals.
        QCOMPARE(w.footer("zje"), QString("31.00"));

        // F3 previews the detail; printing stays the cashier's choice.
        QString preview;
        // F3 blocks in the preview's modal loop. This zero-delay timer fires inside that loop,
        // records the preview's title and closes it with Escape. If no preview opens, preview
        // stays empty.
        QTimer::singleShot(0, [&] {
            if (auto* p = qobject_cast<TF_ReportPreview*>(QApplication::activeModalWidget())) {
                preview = p->windowTitle();
                QTest::keyClick(p, Qt::Key_Escape);
            }
        });
        QTest::keyClick(d->grid->view, Qt::Key_F3);
        QCOMPARE(preview, QString("打印预览"));
        // Previewing shows no message.
        QVERIFY(w.store.messages.shown().empty());

        QCOMPARE(d->btnExport->text(), QString("导出Excel(F4)"));
        QVERIFY(d->btnExport->isVisible());

        QTest::keyClick(d->grid->view, Qt::Key_Escape);
        QVERIFY(!d->isVisible());
        // Escape closes the window, and the detail query is left inactive.
        QVERIFY(!w.store.db.Q_PosxsSyy.active());
    }
};

// Runs each private slot. The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(CashierDetailWindowTest)
#include "posxs_syymx_test.moc"
