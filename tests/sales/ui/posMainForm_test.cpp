// The sales window on the offscreen platform: start-up fills it, scans add
// lines, a name fragment offers batches, closing asks.
#include "sales/ui/posMainForm.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "checkout/ui/posxs_fk.h"
#include "checkout/ui/tillCheckout.h"
#include "common/ui/currencyEdit.h"
#include "common/ui/gridFooterBar.h"
#include "common/ui/queryModel.h"
#include "common/ui/reportPreview.h"
#include "common/ui/skinApplier.h"
#include "platform/programDir.h"
#include "sales/ui/posxs_cfy.h"
#include "support/testStore.h"

using namespace pos;

namespace {
// The demo shop previews its receipts: the preview that opens after a payment
// is counted and closed. It is watched for, since the payment runs its own
// event loops before the preview opens.
void closePreviewSoon(int& previews) {
    // Polls every 10 ms for a modal preview and closes it with Escape. It stops once one is found
    // or after 500 tries, which is about 5 seconds. The timer has no parent and deletes itself;
    // previews is held by reference, so the caller's counter must outlive it.
    auto* watch = new QTimer;
    // The try count sits in a shared_ptr because the lambda is copied into the connection and is
    // not mutable, yet the count must grow across timeouts.
    auto tries = std::make_shared<int>(0);
    QObject::connect(watch, &QTimer::timeout, [watch, tries, &previews] {
        auto* p = qobject_cast<TF_ReportPreview*>(QApplication::activeModalWidget());
        if (p) {
            ++previews;
            QTest::keyClick(p, Qt::Key_Escape);
        }
        if (p || ++*tries > 500) watch->deleteLater();
    });
    watch->start(10);
}

// Types the code into the entry field and submits it with a Return key release, the same event the
// other tests send after setText.
void scan(TF_PosMainForm& form, const QString& code) {
    QTest::keyClicks(form.tbh, code);
    QTest::keyRelease(form.tbh, Qt::Key_Return);
}
}  // namespace

class SalesWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        // Windows of one test closing must not end the event loops of the next.
        QApplication::setQuitOnLastWindowClosed(false);
    }

    // The form is hidden until start-up shows it; after that, the header, the key legend, the
    // staff list, the waiting status and the open warehouse box are checked.
    void startUpShowsTheWindowWithItsHeader() {
        test::TestStore store;
        TF_PosMainForm form(store.ctx, makeTillCheckout(store.ctx));
        QVERIFY(!form.isVisible());
        QCOMPARE(runStartupSequence(store.ctx, form), StartupOutcome::Ready);
        QVERIFY(form.isVisible());
        QVERIFY(form.windowTitle().endsWith("V1.0"));
        QCOMPARE(form.pos_Name->text(), QString("收银员"));
        QCOMPARE(form.gldjh->text(), QString("XS24061510001"));
        QVERIFY(!form.compName->text().isEmpty());
        QCOMPARE(form.keyLegend()->key(0)->text(), QString("F5 +"));  // the demo pays on + too
        QCOMPARE(form.keyLegend()->key(3)->text(), QString("-"));
        QVERIFY(form.comYg->count() > 1);
        QCOMPARE(form.pos_Status->text(), QString("待销售状态"));
        QVERIFY(form.comCk->isEnabled());
    }

    void aScanAddsALineAndUpdatesTotalsAndStatus() {
        test::TestStore store;
        TF_PosMainForm form(store.ctx, makeTillCheckout(store.ctx));
        runStartupSequence(store.ctx, form);
        // Lower case is typed as upper case, and the apostrophe is one of the refused characters,
        // so it never reaches the field.
        QTest::keyClicks(form.tbh, "abc'");
        QCOMPARE(form.tbh->text(), QString("ABC"));  // upper case, the quote refused
        form.tbh->clear();
        scan(form, "2001000000104");
        QCOMPARE(form.linesModel->rowCount(), 1);
        QCOMPARE(form.linesModel->index(0, 1).data().toString(), QString("血糖试纸"));
        QCOMPARE(form.hjje->text(), QString("89"));
        QCOMPARE(form.pos_Status->text(), QString("销售状态"));
        QVERIFY(!form.comCk->isEnabled());
        QVERIFY(form.tbh->text().isEmpty());
        // The footer shows the line count under the name column and the amount sum with two
        // decimals under ls_zje.
        QCOMPARE(form.footer->text(form.linesModel->columnOf("g_name")), QString("1"));
        QCOMPARE(form.footer->text(form.linesModel->columnOf("ls_zje")), QString("89.00"));
        // Only "2001000000104" is used as the key, so a second line at 89 brings the total to 178.
        form.tbh->setText("2001000000104，2");  // the part after a full-width comma is dropped
        QTest::keyRelease(form.tbh, Qt::Key_Return);
        QCOMPARE(form.linesModel->rowCount(), 2);
        QCOMPARE(form.hjje->text(), QString("178"));
        // Removes the selected line, which is the last one added.
        form.delCurrRec();
        QCOMPARE(form.linesModel->rowCount(), 1);
    }

    void aNameFragmentOffersBatchesAndEnterAddsTheChosenOne() {
        test::TestStore store;
        TF_PosMainForm form(store.ctx, makeTillCheckout(store.ctx));
        runStartupSequence(store.ctx, form);
        // The letter code opens the pick panel with three batches and adds no line. Return on row
        // 2 of the pick grid adds that batch and hides the panel.
        scan(form, "BLF");  // letter code of 布洛芬: three batches
        QVERIFY(form.RzPanel_Goods->isVisible());
        QCOMPARE(form.goodsModel->rowCount(), 3);
        QCOMPARE(form.linesModel->rowCount(), 0);
        form.cxGrid1->selectRow(2);
        QString batch =
            form.goodsModel->index(2, form.goodsModel->columnOf("t_ph")).data().toString();
        QTest::keyClick(form.cxGrid1, Qt::Key_Return);
        QVERIFY(!form.RzPanel_Goods->isVisible());
        QCOMPARE(form.linesModel->rowCount(), 1);
        QCOMPARE(form.linesModel->index(0, form.linesModel->columnOf("t_ph")).data().toString(),
                 batch);
    }

    void aBroadFragmentListsTheFirstBatchesWithANoteToTypeMore() {
        test::TestStore store;
        TF_PosMainForm form(store.ctx, makeTillCheckout(store.ctx));
        runStartupSequence(store.ctx, form);
        // 101 goods of two batches each: two rows more than the list shows.
        for (int n = 0; n < 101; ++n) {
            const std::string code = "'PL" + std::to_string(1000 + n) + "'";
            store.db.execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_jy) values (" + code +
                             ",'批量测试','PLCS',0)");
            for (const char* expiry : {"'2026-09-30'", "'2027-03-31'"})
                store.db.execSql(
                    "insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_sl) values (" +
                    code + ",'100001','B'," + expiry + ",'','',5)");
        }
        scan(form, "PLCS");
        QVERIFY(form.RzPanel_Goods->isVisible());
        // The panel is cut at kPickListRows, and the note asks for more characters.
        QCOMPARE(form.goodsModel->rowCount(), SaleScreen::kPickListRows);
        QVERIFY(form.moreGoodsNote->isVisible());
        QVERIFY(form.moreGoodsNote->text().contains("请输入更多字符"));
        // A narrower fragment lists everything and hides the note again.
        scan(form, "BLF");  // three batches: all of them, no note
        QCOMPARE(form.goodsModel->rowCount(), 3);
        QVERIFY(!form.moreGoodsNote->isVisible());
    }

    void registrationIsAskedOncePerSaleForRestrictedGoods() {
        test::TestStore store;
        TF_PosMainForm form(store.ctx, makeTillCheckout(store.ctx));
        runStartupSequence(store.ctx, form);
        int shown = 0;
        // The registration window is modal: type a name into it and close it with Esc.
        auto answerRegistration = [&] {
            // The 50 ms delay lets the modal registration window open before the timer fires. If
            // no window is open, nothing is counted, so shown stays 0.
            QTimer::singleShot(50, [&] {
                QWidget* w = QApplication::activeModalWidget();
                if (!w) return;
                ++shown;
                // The name is typed with spaces around it; the checks below expect it stored
                // trimmed.
                if (auto* window = qobject_cast<TF_Posxs_Cfy*>(w)) window->txm->setText(" 李四 ");
                QTest::keyClick(w, Qt::Key_Escape);
            });
        };
        for (int i = 0; i < 2; ++i) {
            // The two Yes answers are used by the questions about narcotic content and
            // prescription on each scan.
            store.messages.answer(Answer::Yes);  // narcotic-containing
            store.messages.answer(Answer::Yes);  // prescription
            // Only the first restricted line asks; a timer left over would
            // answer some later test's window.
            if (i == 0) answerRegistration();
            scan(form, "2001000000050");  // 复方甘草片
        }
        // The second restricted line reuses the buyer already registered, so the window opens
        // once, and both lines carry the name and the prescription note.
        QCOMPARE(shown, 1);
        QCOMPARE(form.linesModel->rowCount(), 2);
        QCOMPARE(QString::fromStdString(store.session.buyerName), QString("李四"));
        QCOMPARE(store.value("select count(*) from jxc_lsxssp where ls_xm='李四' and "
                             "t_cfsm='已出具处方，可以销售。'"),
                 std::string("2"));
    }

    void f5PaysTheSaleAndTheScreenMovesOn() {
        test::TestStore store;
        TF_PosMainForm form(store.ctx, makeTillCheckout(store.ctx));
        runStartupSequence(store.ctx, form);
        scan(form, "2001000000104");
        scan(form, "2001000000128");
        const std::string number = form.gldjh->text().toStdString();
        int windows = 0, previews = 0;
        // The payment window is modal: confirm it with F5, twice, as a hurried cashier would.
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w) return;
            ++windows;
            // The preview watcher starts before confirming, since the receipt preview opens only
            // after the payment's own event loops.
            closePreviewSoon(previews);
            QTest::keyClick(w, Qt::Key_F5);
            // A second F5 is sent only if the window is still open; the checks below show the sale
            // is recorded just once.
            if (QApplication::activeModalWidget() == w) QTest::keyClick(w, Qt::Key_F5);
        });
        QTest::keyClick(form.tbh, Qt::Key_F5);
        QCOMPARE(windows, 1);
        QCOMPARE(previews, 1);  // the receipt, previewed as the demo shop wants
        // One sale record with 92 due, one stock row for each of the two lines, and a cash record
        // of 92.
        QCOMPARE(store.value("select count(*) from jxc_posxsd where gl_djh='" + number + "'"),
                 std::string("1"));
        QCOMPARE(store.value("select pos_yfje from jxc_posxsd where gl_djh='" + number + "'"),
                 std::string("92"));
        QCOMPARE(store.value("select count(*) from jxc_goodslist where gl_djh='" + number + "'"),
                 std::string("2"));
        QCOMPARE(store.value("select xj_je from jxc_xjyh where gl_djh='" + number + "'"),
                 std::string("92"));
        QVERIFY(form.gldjh->text().toStdString() != number);
        QCOMPARE(form.linesModel->rowCount(), 0);
        QCOMPARE(form.pos_Status->text(), QString("待销售状态"));
    }

    // The terminal ended with a sale on the screen; started again, the lines
    // show with their total, and the sale pays in full.
    void aSaleLeftFromAnEarlierRunShowsItsTotalAndPaysInFull() {
        test::TestStore store;
        std::string number;
        {
            TF_PosMainForm before(store.ctx, makeTillCheckout(store.ctx));
            runStartupSequence(store.ctx, before);
            scan(before, "2001000000104");
            scan(before, "2001000000128");
            number = before.gldjh->text().toStdString();
        }
        TF_PosMainForm form(store.ctx, makeTillCheckout(store.ctx));
        runStartupSequence(store.ctx, form);
        QCOMPARE(form.gldjh->text().toStdString(), number);
        QCOMPARE(form.linesModel->rowCount(), 2);
        QCOMPARE(form.hjje->text(), QString("92"));
        QCOMPARE(form.pos_Status->text(), QString("销售状态"));
        QVERIFY(!form.comCk->isEnabled());

        QString due;
        int previews = 0;
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w) return;
            // The cast takes the modal window to be the payment window and reads the amount due
            // from it.
            due = static_cast<TF_Posxs_Fk*>(w)->yfje->text();
            closePreviewSoon(previews);
            QTest::keyClick(w, Qt::Key_F5);
        });
        QTest::keyClick(form.tbh, Qt::Key_F5);
        QCOMPARE(due, QString("92"));
        QCOMPARE(store.value("select pos_yfje from jxc_posxsd where gl_djh='" + number + "'"),
                 std::string("92"));
        QCOMPARE(store.value("select xj_je from jxc_xjyh where gl_djh='" + number + "'"),
                 std::string("92"));
    }

    // Up and Down in the entry field choose the line that the line keys act
    // on; the chosen line's number shows red under every skin.
    void upAndDownChooseTheLine() {
        test::TestStore store;
        TF_PosMainForm form(store.ctx, makeTillCheckout(store.ctx));
        runStartupSequence(store.ctx, form);
        // A skin is applied so that the red row number is checked under it; the style sheet is
        // cleared further on so that later tests run unskinned.
        QVERIFY(applySkin(programDirectory(), "iMaginary"));
        for (const char* code : {"2001000000104", "2001000000128", "2001000000111"})
            scan(form, code);
        auto selected = [&] { return form.cxGrid2->currentIndex().row(); };
        QCOMPARE(selected(), 2);
        QTest::keyClick(form.tbh, Qt::Key_Up);
        QTest::keyClick(form.tbh, Qt::Key_Up);
        // A third Up from the first line stays on the first line.
        QTest::keyClick(form.tbh, Qt::Key_Up);  // stays on the first line
        QCOMPARE(selected(), 0);
        QTest::keyClick(form.tbh, Qt::Key_Down);
        QCOMPARE(selected(), 1);

        // The row number of the chosen line is drawn red.
        QHeaderView* numbers = form.cxGrid2->verticalHeader();
        // Grabs the row-number column as an image. redIn then looks for a strongly red pixel, with
        // red above 200 and green and blue below 80, within a row's section.
        const QImage image = numbers->grab().toImage();
        auto redIn = [&](int row) {
            const int top = numbers->sectionViewportPosition(row);
            for (int y = top; y < top + numbers->sectionSize(row); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.red() > 200 && c.green() < 80 && c.blue() < 80) return true;
                }
            return false;
        };
        QVERIFY(redIn(1));
        QVERIFY(!redIn(0));
        qApp->setStyleSheet(QString());

        // Keypad minus deletes the chosen second line, 10000012, which leaves the other two in
        // order and totals 114.
        QTest::keyClick(form.tbh, Qt::Key_Minus, Qt::KeypadModifier);  // 删除当前 in the demo
        QCOMPARE(form.linesModel->rowCount(), 2);
        QCOMPARE(form.linesModel->index(0, 0).data().toString(), QString("10000010"));
        QCOMPARE(form.linesModel->index(1, 0).data().toString(), QString("10000011"));
        QCOMPARE(form.hjje->text(), QString("114"));
    }

    void aKeyGivenToTwoFunctionsRunsBothInOrder() {
        test::TestStore store;
        // F9 deletes the current line and then asks to delete them all.
        store.db.execSql("update jxc_gnb set gn_jz=120 where gn_name in ('删除当前','删除全部')");
        TF_PosMainForm form(store.ctx, makeTillCheckout(store.ctx));
        runStartupSequence(store.ctx, form);
        scan(form, "2001000000104");
        scan(form, "2001000000128");
        store.messages.answer(Answer::No);
        QTest::keyClick(form.tbh, Qt::Key_F9);
        QCOMPARE(form.linesModel->rowCount(), 1);
        QCOMPARE(store.messages.shown().back().text, std::string("您确定要删除所有信息吗！"));
    }

    void theQuantityKeyOpensThePanelAndSavingChangesTheLine() {
        test::TestStore store;
        TF_PosMainForm form(store.ctx, makeTillCheckout(store.ctx));
        runStartupSequence(store.ctx, form);
        scan(form, "2001000000104");
        // F2 opens the line panel with the rate disabled at 1.00. Enter in the new quantity saves
        // 3, closes the panel and makes the total 3 × 89 = 267.
        QTest::keyClick(form.tbh, Qt::Key_F2);  // 修改数量 in the demo
        QVERIFY(form.lineEdit()->isVisible());
        QVERIFY(!form.lineEdit()->rate()->isEnabled());
        QCOMPARE(form.lineEdit()->rate()->text(), QString("1.00"));  // the rate's "0.00;0.00"
        form.lineEdit()->newQuantity()->setValue(3);
        QTest::keyClick(form.lineEdit()->newQuantity(),
                        Qt::Key_Return);  // Enter in the new quantity saves
        QVERIFY(!form.lineEdit()->isVisible());
        QCOMPARE(form.hjje->text(), QString("267"));
        QCOMPARE(form.footer->text(form.linesModel->columnOf("ls_sl")), QString("3.00"));
    }

    void theDiscountKeyWithoutTheRightNeedsASupervisor() {
        test::TestStore store;
        // Without the price right, F3 asks for a supervisor; cancelling that window leaves the
        // panel closed and no supervisor recorded.
        store.db.execSql("update jxc_xtcs set cs_posdj='0'");
        TF_PosMainForm form(store.ctx, makeTillCheckout(store.ctx));
        runStartupSequence(store.ctx, form);
        scan(form, "2001000000104");
        QString caption;
        QTimer::singleShot(0, [&] {  // the supervisor window: cancelled
            if (QWidget* w = QApplication::activeModalWidget()) {
                caption = w->windowTitle();
                QTest::keyClick(w, Qt::Key_Escape);
            }
        });
        QTest::keyClick(form.tbh, Qt::Key_F3);  // 修改折扣 in the demo
        QCOMPARE(caption, QString("修改售价-柜长授权"));
        QVERIFY(!form.lineEdit()->isVisible());
        QVERIFY(store.session.supervisorName.empty());
    }

    void recallIsRefusedWhileSelling() {
        test::TestStore store;
        TF_PosMainForm form(store.ctx, makeTillCheckout(store.ctx));
        runStartupSequence(store.ctx, form);
        scan(form, "2001000000104");
        // Recalling a held sale is refused while a line is on the screen, and the line stays.
        QTest::keyClick(form.tbh, Qt::Key_F8);  // 解挂 in the demo
        QCOMPARE(store.messages.shown().back().text, std::string("系统处于销售状态，不能解挂！"));
        QCOMPARE(form.linesModel->rowCount(), 1);
    }

    // F1 hides the key legend and shows it again; the parts keep the
    // window's names.
    void f1HidesAndShowsTheKeyLegend() {
        test::TestStore store;
        TF_PosMainForm form(store.ctx, makeTillCheckout(store.ctx));
        runStartupSequence(store.ctx, form);
        // The parts can be found under the window's object names and are the same objects the
        // accessors return.
        QCOMPARE(form.findChild<QFrame*>("RzPanel_Bottom2"), form.keyLegend());
        QCOMPARE(form.findChild<QFrame*>("RzPanel_Bottom1"), form.memberBar());
        QCOMPARE(form.findChild<QFrame*>("RzPanel_Spsl"), form.lineEdit());
        QVERIFY(form.keyLegend()->isVisible());
        QVERIFY(!form.memberBar()->isVisible());
        // F1 hides the legend and the help button, and a second F1 shows them again; the member
        // bar stays hidden throughout.
        QTest::keyClick(form.tbh, Qt::Key_F1);
        QVERIFY(!form.keyLegend()->isVisible());
        QVERIFY(!form.btnHelp1->isVisible());
        QTest::keyClick(form.tbh, Qt::Key_F1);
        QVERIFY(form.keyLegend()->isVisible());
        QVERIFY(!form.memberBar()->isVisible());
        QVERIFY(form.btnHelp1->isVisible());
    }

    void escAsksAndNoKeepsTheWindowYesLeaves() {
        test::TestStore store;
        TF_PosMainForm form(store.ctx, makeTillCheckout(store.ctx));
        runStartupSequence(store.ctx, form);
        // No to leaving keeps the window open. Yes hides it and logs the exit, after exactly two
        // questions.
        store.messages.answer(Answer::No);
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(form.isVisible());
        store.messages.answer(Answer::Yes);
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        QCOMPARE(store.value("select top 1 log_note from jxc_log order by id desc"),
                 std::string("退出POS系统"));
        QCOMPARE(store.messages.shown().size(), size_t(2));
    }
};

// Creates the QApplication and runs each private slot as a test; the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(SalesWindowTest)
#include "posMainForm_test.moc"
