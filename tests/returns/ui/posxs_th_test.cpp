// A return as the cashier makes it, on the offscreen platform: the sales
// menu's 顾客退货, the supervisor, the sale picker, a quantity change, the
// refund split over cash and the member's card; then the store.
#include "returns/ui/posxs_th.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "checkout/receipt.h"
#include "checkout/ui/tillCheckout.h"
#include "common/ui/currencyEdit.h"
#include "common/ui/quantityPanel.h"
#include "common/ui/queryModel.h"
#include "common/ui/reportPreview.h"
#include "login/ui/posxs_login.h"
#include "returns/ui/posxs_thimport.h"
#include "returns/ui/posxs_thje.h"
#include "returns/ui/tillReturns.h"
#include "sales/salesWindowFlow.h"
#include "sales/ui/posMainForm.h"
#include "support/codeReader.h"
#include "support/reportGolden.h"
#include "support/saleOnScreen.h"
#include "support/whenOpen.h"

using namespace pos;
using pos::test::whenOpen;

namespace {

// Replaces what the money field holds the way a cashier types over it: it takes focus, all text is
// selected, then the new digits are typed, so they do not join what the field already shows.
void typeInto(CurrencyEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

}  // namespace

// Each slot builds its own test store, so the sales and returns one slot posts are never seen by
// the other.
class ReturnWindowTest : public QObject {
    Q_OBJECT
  private slots:
    // Keeps the application alive when the return flow's dialogs close; without it, closing the
    // last visible window would quit the event loop that the next slot still needs.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // The number a scanner reads off the receipt's barcode, typed with its
    // Enter as the scanner types it, brings the sale into the return.
    void aScannedReceiptBringsItsSaleBack() {
        test::TestStore store;
        loadSystemParameters(store.ctx, {});
        std::string sale;
        {
            // The screen, display and prompt live only in this block, so they are gone before the
            // receipt is printed; only the posted sale's number leaves it.
            NoCustomerDisplay display;
            test::NoRegistration prompt;
            SaleScreen screen(store.ctx, display);
            screen.setInitValue("");
            screen.setFilterGoods("2001000000104", prompt);  // 血糖试纸
            screen.setFilterGoods("2001000000128", prompt);  // 医用棉签
            screen.updateBottomHjje();
            sale = test::postInCash(store.ctx, screen);
        }
        const ReceiptDocument receipt = printReceipt(store.ctx, sale, 1, test::kTemplateDir);
        // The receipt is painted and its barcodes are read back off the page, so the comparison
        // checks what a scanner would read, not the number that was passed in.
        const QStringList codes = test::readCodes(test::paintedPage(receipt.layout));
        QCOMPARE(codes, QStringList{"CODE-128:" + QString::fromStdString(sale)});
        // Drops the symbology prefix before the colon, which leaves the sale number as the scanner
        // would type it.
        const QString scanned = codes.front().section(':', 1);

        TF_Posxs_Th th(store.ctx);
        th.show();
        QTest::keyClicks(th.tdh, scanned);
        // Return ends the scanned text and starts the lookup; the two lines compared below are the
        // strips and the swabs of that sale.
        QTest::keyClick(th.tdh, Qt::Key_Return);
        QCOMPARE(th.tdh->text(), scanned);
        QCOMPARE(th.linesModel->rowCount(), 2);
    }

    void aMemberSaleIsReturnedInPartWithASplitRefund() {
        test::TestStore store;
        loadSystemParameters(store.ctx, {});
        // 李娜 (8800002, 金卡 0.9, stored value 1250) buys test strips and three swabs.
        std::string sale;
        {
            NoCustomerDisplay display;
            test::NoRegistration prompt;
            SaleScreen screen(store.ctx, display);
            screen.setInitValue("");
            screen.attachMember("100003");
            screen.setFilterGoods("2001000000104", prompt);  // 血糖试纸 89
            screen.setFilterGoods("2001000000128", prompt);  // 医用棉签 3
            // Makes the swab line sell three, with its amount recomputed from price, discount and
            // quantity so that the posted total stays in step with the line.
            store.db.execSql(
                "update jxc_lsxssp set ls_sl=3,ls_zsl=3,ls_zje=ls_dj*ls_dzl*3 where "
                "g_sn='10000012'");
            screen.updateBottomHjje();
            sale = test::postInCash(store.ctx, screen);
        }
        const std::string balanceBefore =
            store.value("select hy_zhje from jxc_hyxx where hy_sn='100003'");
        QCOMPARE(balanceBefore, std::string("1250"));

        // The main form gets the till checkout and the till returns, and its startup sequence runs
        // before the menu action is triggered.
        TF_PosMainForm form(store.ctx, makeTillCheckout(store.ctx));
        form.setReturns(makeTillReturns(store.ctx));
        runStartupSequence(store.ctx, form);

        QString supervisorCaption;
        int refundOpened = 0;
        // Both handlers are registered before the menu action that opens their windows; the test
        // acts inside the dialogs only through these callbacks.
        whenOpen<TF_Posxs_Login>([&](TF_Posxs_Login* login) {
            supervisorCaption = login->windowTitle();
            QTest::keyClicks(login->tpwd, "8888");
            QTest::keyClick(login->tpwd, Qt::Key_F5);
        });
        whenOpen<TF_Posxs_Th>([&](TF_Posxs_Th* th) {
            // The picker: the newest record of the month is the sale.
            whenOpen<TF_Posxs_ThImport>(
                [](TF_Posxs_ThImport* picker) { QTest::keyClick(picker->tKey, Qt::Key_F5); });
            QTest::keyClick(th->tdh, Qt::Key_F8);
            QCOMPARE(th->tdh->text(), QString::fromStdString(sale));
            QCOMPARE(th->linesModel->rowCount(), 2);
            QCOMPARE(th->hybh->text(), QString("8800002"));

            // The goods filter keeps the lines whose code, name, letter code or
            // model holds the text.
            QTest::keyClicks(th->tcx, "mq");  // 医用棉签 by its letter code
            // With the filter on, row 0 (the strips) is hidden and row 1 (the swabs) shows;
            // clearing the filter shows every row again.
            QVERIFY(th->cxGrid->isRowHidden(0));
            QVERIFY(!th->cxGrid->isRowHidden(1));
            th->tcx->clear();
            QVERIFY(!th->cxGrid->isRowHidden(0));

            // Two of the three swabs come back; the strips stay sold.
            th->cxGrid->selectRow(1);
            QTest::keyClick(th->cxGrid, Qt::Key_F4);
            QVERIFY(th->RzPanel_Sl->isVisible());
            QCOMPARE(th->RzPanel_Sl->old->text(), QString("3"));
            // Four is above the three sold, so F7 is refused with the quantity message and the
            // panel stays open; two is then accepted and the panel closes.
            typeInto(th->xsl, "4");
            QTest::keyClick(th->xsl, Qt::Key_F7);
            QCOMPARE(store.messages.shown().back().text, std::string(kQuantityAboveSoldMessage));
            typeInto(th->xsl, "2");
            QTest::keyClick(th->xsl, Qt::Key_F7);
            QVERIFY(!th->RzPanel_Sl->isVisible());
            th->cxGrid->selectRow(0);
            // The answer is queued before F3, which asks before it removes the strips line from
            // the return.
            store.messages.answer(Answer::Yes);
            QTest::keyClick(th->cxGrid, Qt::Key_F3);
            QCOMPARE(th->linesModel->rowCount(), 1);

            // The refund: 5.4, of which 5 to the card.
            whenOpen<TF_Posxs_Thje>([&](TF_Posxs_Thje* refund) {
                ++refundOpened;
                QCOMPARE(refund->posyfje->text(), QString("5.4"));
                QVERIFY(refund->tczk->isEnabled());
                typeInto(refund->tfkje, "0.4");
                typeInto(refund->tczk, "5");
                QCOMPARE(refund->zlje->text(), QString("0.00"));
                QTest::keyClick(refund->tczk, Qt::Key_F5);
            });
            // F5 on the grid opens the refund window; once it saves, the return window starts a
            // new return, which is why no lines are left.
            QTest::keyClick(th->cxGrid, Qt::Key_F5);
            QCOMPARE(th->linesModel->rowCount(), 0);  // a new return
            QTest::keyClick(th->tdh, Qt::Key_Escape);
        });
        QAction* returnGoods = nullptr;
        // Looks the entry up by its caption, accelerator included, so the test goes through the
        // same menu action the cashier picks.
        for (QAction* a : form.btnMenu->menu()->actions())
            if (a->text() == "顾客退货(&X)") returnGoods = a;
        QVERIFY(returnGoods);
        returnGoods->trigger();

        QCOMPARE(supervisorCaption, QString("退货-柜长授权"));
        // The refund window opened exactly once, so F5 saved the return in one pass.
        QCOMPARE(refundOpened, 1);
        const std::string r = store.value("select gl_djh from jxc_xsthd");
        // The return's number starts with XT, and gl_djh2 links it back to the sale being
        // returned.
        QVERIFY(r.rfind("XT", 0) == 0);
        QCOMPARE(store.value("select gl_djh2 from jxc_xsthd"), sale);
        const std::string record = " from jxc_posxsd where gl_djh='" + r + "'";
        // The return's header holds the refund as negative amounts: -5.4 owed, -0.4 in cash and -5
        // to the card.
        QCOMPARE(store.value("select pos_yfje" + record), std::string("-5.4"));
        QCOMPARE(store.value("select pos_xj" + record), std::string("-0.4"));
        QCOMPARE(store.value("select pos_czk" + record), std::string("-5"));
        QCOMPARE(store.value("select sum(th_sl) from jxc_xsthsp where gl_djh='" + r + "'"),
                 std::string("2"));
        // The card part of the refund goes back onto the member's stored value: 1250 + 5 = 1255.
        QCOMPARE(store.value("select hy_zhje from jxc_hyxx where hy_sn='100003'"),
                 std::string("1255"));
    }
};

QTEST_MAIN(ReturnWindowTest)
#include "posxs_th_test.moc"
