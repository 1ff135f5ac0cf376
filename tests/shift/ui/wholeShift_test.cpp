// A whole shift from the sales window, on the offscreen platform: cash in 100
// with the supervisor's password, a sale, a return of part of it, then the
// handover; the handover row holds the figures and the sales window closes.
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "checkout/ui/tillCheckout.h"
#include "common/ui/currencyEdit.h"
#include "common/ui/reportPreview.h"
#include "login/ui/posxs_login.h"
#include "returns/saleReturn.h"
#include "returns/ui/tillReturns.h"
#include "sales/salesWindowFlow.h"
#include "sales/ui/posMainForm.h"
#include "shift/ui/cashWindow.h"
#include "shift/ui/posxs_hb.h"
#include "shift/ui/tillShift.h"
#include "support/saleOnScreen.h"
#include "support/whenOpen.h"

using namespace pos;
using pos::test::whenOpen;

namespace {

QAction* menuEntry(TF_PosMainForm& form, const char* text) {
    for (QAction* a : form.btnMenu->menu()->actions())
        if (a->text() == text) return a;
    return nullptr;
}

}  // namespace

class WholeShiftTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void cashInSaleReturnAndHandover() {
        test::TestStore store;
        TF_PosMainForm form(store.ctx, makeTillCheckout(store.ctx));
        form.setReturns(makeTillReturns(store.ctx));
        form.setShift(makeTillShift(store.ctx));
        runStartupSequence(store.ctx, form);
        store.session.shiftStart = "2024-06-15 08:00:00";

        // Cash in 100, authorised by 管理员.
        whenOpen<TF_Posxs_Login>([](TF_Posxs_Login* login) {
            QTest::keyClicks(login->tpwd, "8888");
            QTest::keyClick(login->tpwd, Qt::Key_F5);
        });
        whenOpen<CashWindow>([](CashWindow* cash) {
            cash->tje->selectAll();
            QTest::keyClicks(cash->tje, "100");
            QTest::keyClick(cash->tje, Qt::Key_Return);
        });
        QAction* cashIn = menuEntry(form, "入款(&V)");
        QVERIFY(cashIn);
        cashIn->trigger();
        QCOMPARE(store.value("select crk_je from jxc_crk where crk_flag='r'"), std::string("100"));

        // A sale of test strips and swabs (92 in cash), then the swabs return.
        NoCustomerDisplay display;
        test::NoRegistration prompt;
        SaleScreen screen(store.ctx, display);
        screen.setInitValue("");
        screen.setFilterGoods("2001000000104", prompt);  // 血糖试纸 89
        screen.setFilterGoods("2001000000128", prompt);  // 医用棉签 3
        const std::string sale = test::postInCash(store.ctx, screen);
        screen.setInitValue("");  // the lines query the sales window shows too
        SaleReturn ret(store.ctx);
        ret.activate();
        QVERIFY(!ret.setPosxsd(sale));
        store.messages.answer(Answer::Yes);
        const Query& lines = store.db.Q_Posth;
        ret.delCurrRec(lines.valueAt(0, lines.columnIndex("id")).asInteger());  // the strips stay
        RefundResult refund;
        refund.tenders[static_cast<size_t>(Tender::Cash)] = ret.refundTotal();
        ret.confirm(refund);

        // The handover: expected 100 + 92 − 3 = 189; confirmed, the window closes.
        QString expected;
        whenOpen<TF_Posxs_Hb>([&](TF_Posxs_Hb* hb) {
            expected = hb->lblExpected->text();
            hb->chkPrint->setChecked(false);
            store.messages.answer(Answer::Yes);  // 您确认要换班吗？
            store.messages.answer(Answer::Yes);  // then leave the program
            QTest::keyClick(hb->tSjje, Qt::Key_F5);
        });
        form.show();
        QAction* handover = menuEntry(form, "换班(&Y)");
        QVERIFY(handover);
        handover->trigger();
        QCOMPARE(expected, QString("189"));
        const std::string row = " from jxc_poshb";
        QCOMPARE(store.value("select jb_xsje" + row), std::string("92"));
        QCOMPARE(store.value("select jb_thje" + row), std::string("-3"));
        QCOMPARE(store.value("select jb_rkje" + row), std::string("100"));
        QCOMPARE(store.value("select jb_yjje" + row), std::string("189"));
        QVERIFY(!form.isVisible());
        QVERIFY(!store.session.handoverDone);
        QVERIFY(store.session.shiftStart > std::string("2024-06-15 08:00:00"));
    }
};

QTEST_MAIN(WholeShiftTest)
#include "wholeShift_test.moc"
