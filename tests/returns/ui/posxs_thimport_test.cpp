// The sale picker on the offscreen platform, over sales posted by the real path.
#include "returns/ui/posxs_thimport.h"

#include <QtTest>

#include "common/ui/documentGrids.h"
#include "common/ui/queryModel.h"
#include "support/saleOnScreen.h"

using namespace pos;

class SalePickerWindowTest : public QObject {
    Q_OBJECT

  private:
    // A store, a parent widget and the picker for each slot; since the dialog is parented to
    // returnWindow, Qt deletes it along with the Window.
    struct Window {
        test::TestStore store;
        QWidget returnWindow;
        TF_Posxs_ThImport* dialog = new TF_Posxs_ThImport(store.ctx, &returnWindow);
        std::vector<std::string> picked;

        Window() {
            loadSystemParameters(store.ctx, {});
            // Records every sale number the picker hands on, so a test can tell whether F5 or
            // Escape picked anything.
            dialog->picked = [this](const std::string& n) { picked.push_back(n); };
        }
        // Sells a test strip to 张伟; the sale's number.
        std::string sell() {
            NoCustomerDisplay display;
            test::NoRegistration prompt;
            SaleScreen screen(store.ctx, display);
            screen.setInitValue("");
            screen.attachMember("100002");
            screen.setFilterGoods("2001000000104", prompt);
            return test::postInCash(store.ctx, screen);
        }
        void open() {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
        }
        // Reads a grid cell by field name through the query model's column lookup, so the tests do
        // not depend on the column order.
        QString cell(QTableView* grid, int row, const char* field) {
            auto* model = static_cast<QueryModel*>(grid->model());
            return model->index(row, model->columnOf(field)).data().toString();
        }
    };

  private slots:
    void listsAPostedSaleAndF5HandsItsNumberOn() {
        Window w;
        // Two sales posted in turn; the newer one is listed first, as row 0 shows below.
        const std::string older = w.sell();
        const std::string number = w.sell();
        w.store.params.canSeeAmounts = true;
        w.open();
        TF_Posxs_ThImport* d = w.dialog;
        // The date range runs from the first of the clock's month to the clock's day.
        QCOMPARE(d->dates.from->date(), QDate(2024, 6, 1));
        QCOMPARE(d->dates.to->date(), QDate(2024, 6, 15));
        QCOMPARE(d->grids->listModel->rowCount(), 2);
        QCOMPARE(w.cell(d->grids->listGrid, 0, "gl_djh"), QString::fromStdString(number));
        QCOMPARE(w.cell(d->grids->listGrid, 0, "hy_name"), QString("张伟"));
        QCOMPARE(d->grids->linesModel->rowCount(), 1);
        // The export button stays hidden until an exporter is given with setExporter.
        QVERIFY(d->btnExport->isHidden());  // no exporter given
        QVERIFY(!d->grids->listGrid->isColumnHidden(d->grids->listModel->columnOf("pos_yfje")));

        // The search box swallows the refused characters; F2 searches.
        QTest::keyClicks(d->tKey, "%'" + QString::fromStdString(older).right(5));
        QCOMPARE(d->tKey->text(), QString::fromStdString(older).right(5));
        QTest::keyClick(d->tKey, Qt::Key_F2);
        QCOMPARE(d->grids->listModel->rowCount(), 1);
        QCOMPARE(w.cell(d->grids->listGrid, 0, "gl_djh"), QString::fromStdString(older));

        // F5 hands on the current row's number and closes the picker; the list query Q_Poslsz is
        // closed together with the window.
        QTest::keyClick(d->tKey, Qt::Key_F5);
        QVERIFY(!d->isVisible());
        QCOMPARE(w.picked, std::vector<std::string>{older});
        QVERIFY(!w.store.db.Q_Poslsz.active());  // closed with the window
    }

    void amountsExportAndEscape() {
        Window w;
        w.sell();
        // Set before the window opens; the checks below show the total owed and the line amounts
        // hidden while the cash column still shows.
        w.store.params.canSeeAmounts = false;
        std::vector<int> exported;
        w.dialog->setExporter(
            [&](QTableView& list) { exported.push_back(list.model()->rowCount()); });
        w.open();
        TF_Posxs_ThImport* d = w.dialog;
        QueryModel& list = *d->grids->listModel;
        QVERIFY(d->grids->listGrid->isColumnHidden(list.columnOf("pos_yfje")));
        QVERIFY(!d->grids->listGrid->isColumnHidden(list.columnOf("pos_xj")));
        QVERIFY(d->grids->linesGrid->isColumnHidden(d->grids->linesModel->columnOf("pos_zje")));

        QVERIFY(d->btnExport->isVisible());
        // The exporter is given the list grid, and its model holds the single sale.
        QTest::mouseClick(d->btnExport, Qt::LeftButton);
        QCOMPARE(exported, std::vector<int>{1});

        // Escape closes the picker without handing any number on.
        QTest::keyClick(d->tKey, Qt::Key_Escape);
        QVERIFY(!d->isVisible());
        QVERIFY(w.picked.empty());
    }

    void theLinesPanelFollowsTheWindowHeight() {
        // 600 and 650 both give 245, so shorter windows keep that height; a 900-high window gets a
        // 320 panel, and the grid sits kLinesGridInset inside it.
        QCOMPARE(linesPanelHeight(600), 245);
        QCOMPARE(linesPanelHeight(650), 245);
        QCOMPARE(linesPanelHeight(860), 300);
        Window w;
        w.open();
        w.dialog->resize(960, 900);
        // QTRY_COMPARE waits while the layout catches up with the resize events.
        QTRY_COMPARE(w.dialog->linesPanel->height(), 320);
        QCOMPARE(w.dialog->grids->linesGrid->height(), 320 - kLinesGridInset);
    }
};

QTEST_MAIN(SalePickerWindowTest)
#include "posxs_thimport_test.moc"
