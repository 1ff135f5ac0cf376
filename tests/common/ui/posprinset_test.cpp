// The print settings window on the offscreen platform.
#include "common/ui/posprinset.h"

#include <QtTest>

#include "common/printSettings.h"
#include "support/testStore.h"

using namespace pos;

class PrintSettingsWindowTest : public QObject {
    Q_OBJECT
  private slots:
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
        QVERIFY(w.comDyj->isHidden());  // the back office's choice
        QVERIFY(w.pp_khs->isHidden());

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
