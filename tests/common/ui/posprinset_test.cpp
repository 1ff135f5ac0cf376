// The print settings window on the offscreen platform.
#include "common/ui/posprinset.h"

#include <QtTest>

#include "common/printSettings.h"
#include "support/testStore.h"

using namespace pos;

class PrintSettingsWindowTest : public QObject {
    Q_OBJECT
  private slots:
    // The window is shown as if opened from the sales screen, which is what enables the
    // after-checkout printing box. The printer lookup is replaced by a lambda, so the printer
    // combo holds exactly these two names whatever the machine has installed. F5 saves and closes
    // the window. The checks after the save read the settings back through loadPrintSettings, so
    // they test the stored row, not the widgets.
    void opensWithTheStoredSettingsAndSavesWithF5() {
        test::TestStore store;
        TF_PosPrinSet w(store.ctx);
        w.installedPrinters = [] { return std::vector<std::string>{"收银小票机", "办公室"}; };
        store.session.dialogResult = DialogResult::FromSalesScreen;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.windowTitle(), QString("打印设置"));
        QVERIFY(w.pp_zjdy->isEnabled());
        QVERIFY(w.pp_zjdy->isChecked());
        QCOMPARE(w.pp_bt1->text(), QString("青禾大药房"));
        QCOMPARE(w.comKd->currentText(), QString("80mm"));
        QCOMPARE(w.comDyj->count(), 2);
        QVERIFY(w.pp_dkqx->isHidden());  // the back office's alone

        // Width index 0 is stored as paperWidth 0, and the copies text "3" is stored as 3. The
        // footer is not touched, so its stored text must come through the save unchanged.
        w.comKd->setCurrentIndex(0);
        w.pp_fs->setText("3");
        QTest::keyClick(w.pp_bt1, Qt::Key_F5);
        QVERIFY(!w.isVisible());
        QCOMPARE(store.messages.shown().back().text, std::string("保存成功！"));
        const PrintSettings s = loadPrintSettings(store.ctx);
        QCOMPARE(s.paperWidth, 0);
        QCOMPARE(s.copies, 3);
        QCOMPARE(QString::fromStdString(s.footer1), QString("请保留小票，凭小票办理退换"));
    }

    // The printing method, the printer, the cut and the blank lines are the
    // shop's to choose; the cut and the blank lines belong to the receipt printer.
    void thePrinterAndTheReceiptPrintersCutAreChosenHere() {
        test::TestStore store;
        // The store starts with the ordinary-printer method (pp_dyfs=0), the cut off, five blank
        // lines and the first printer, so the cut and blank-line boxes open disabled.
        store.db.execSql("update jxc_posprint set pp_dyfs=0, pp_zdqz=0, pp_khs='5', pp_dyj=0");
        TF_PosPrinSet w(store.ctx);
        w.installedPrinters = [] { return std::vector<std::string>{"counter", "office"}; };
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        for (QWidget* c : std::initializer_list<QWidget*>{w.comDyfs, w.comDyj, w.pp_zdqz, w.pp_khs})
            QVERIFY(c->isVisible());
        QCOMPARE(w.comDyfs->currentText(), QString("普通打印机"));
        QCOMPARE(w.comDyj->currentText(), QString("counter"));
        QVERIFY(!w.pp_zdqz->isEnabled());  // an office printer does not cut
        QVERIFY(!w.pp_khs->isEnabled());

        // Choosing method index 1 enables both receipt-printer boxes at once. After the save,
        // receiptCut turns the stored blank-line text "3" into three feed lines.
        w.comDyfs->setCurrentIndex(1);
        QVERIFY(w.pp_zdqz->isEnabled());
        QVERIFY(w.pp_khs->isEnabled());
        w.pp_zdqz->setChecked(true);
        w.pp_khs->setText("3");
        w.comDyj->setCurrentIndex(1);
        QTest::keyClick(w.pp_bt1, Qt::Key_F5);
        QVERIFY(!w.isVisible());
        const PrintSettings s = loadPrintSettings(store.ctx);
        QCOMPARE(s.printMethod, 1);
        QVERIFY(s.autoCut);
        QCOMPARE(s.blankLines, std::string("3"));
        QCOMPARE(s.printer, 1);
        QCOMPARE(receiptCut(s).feedLines, 3);

        // Without a printer list (no print service) the chosen printer is kept.
        TF_PosPrinSet again(store.ctx);
        // With an empty printer list the combo has no selection (index -1). Saving in that state
        // keeps printer 1 from the earlier save instead of storing the empty selection.
        again.installedPrinters = [] { return std::vector<std::string>{}; };
        again.show();
        QVERIFY(QTest::qWaitForWindowActive(&again));
        QCOMPARE(again.comDyfs->currentText(), QString("POS打印机"));
        QVERIFY(again.pp_zdqz->isChecked());
        QCOMPARE(again.comDyj->currentIndex(), -1);
        QTest::keyClick(again.pp_bt1, Qt::Key_F5);
        QCOMPARE(loadPrintSettings(store.ctx).printer, 1);
    }

    // When dialogResult is left unset, the after-checkout box stays disabled. Escape closes the
    // window without saving, so no message is recorded.
    void printingAfterCheckoutIsOpenOnlyFromTheSalesScreen() {
        test::TestStore store;
        TF_PosPrinSet w(store.ctx);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(!w.pp_zjdy->isEnabled());
        QTest::keyClick(w.pp_bt1, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QVERIFY(store.messages.shown().empty());
    }
};

QTEST_MAIN(PrintSettingsWindowTest)
#include "posprinset_test.moc"
