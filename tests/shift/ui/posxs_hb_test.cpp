// The shift handover window on the offscreen platform.
#include "shift/ui/posxs_hb.h"

#include <QApplication>
#include <QtTest>

#include "common/ui/currencyEdit.h"
#include "common/ui/queryModel.h"
#include "sales/customerDisplay.h"
#include "sales/lineChecks.h"
#include "sales/saleScreen.h"
#include "support/saleOnScreen.h"

using namespace pos;

namespace {

class HandoverWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // Accepting the dialog closes the only window. This keeps the application running for the
    // steps after it.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // Cash in, a sale, the drawer counted: the confirm writes the row of the
    // shown figures and the window says the handover is done.
    void aHandoverWritesTheRowAndReportsDone() {
        test::TestStore store;
        loadSystemParameters(store.ctx, {});
        // The 09:00 cash in falls after the 08:00 shift start set below, so it counts as 100.
        store.db.execSql(
            "insert into jxc_crk (gl_djh,crk_rq,crk_je,crk_flag,a_name) values "
            "('RK24061510001','2024-06-15 09:00:00',100,'r','收银员')");
        NoCustomerDisplay display;
        test::NoRegistration prompt;
        SaleScreen screen(store.ctx, display);
        screen.setInitValue("");
        // One test strip at 89, posted in cash through the sale screen's path.
        screen.setFilterGoods("2001000000104", prompt);  // 89
        test::postInCash(store.ctx, screen);

        TF_Posxs_Hb w(store.ctx);
        // Set before show, so the figures are computed from 08:00, and this start is written to
        // jb_begintime.
        w.setShiftStart("2024-06-15 08:00:00");
        w.show();
        // The expected amount is 100 cash in plus 89 sales.
        QCOMPARE(w.lblExpected->text(), QString("189"));
        QCOMPARE(w.figureLabels.at("jb_xsje")->text(), QString("89"));
        QCOMPARE(w.figureLabels.at("jb_rkje")->text(), QString("100"));
        // 1 × 100, 1 × 50, 3 × 10, 8 × 1: 188, one short.
        w.counts[0]->setValue(1);
        w.counts[1]->setValue(1);
        w.counts[3]->setValue(3);
        w.counts[5]->setValue(8);
        // The counts sum to 188 in the counted-amount field. 189 expected minus 188 counted gives
        // a shortfall of 1.
        QCOMPARE(w.tSjje->value(), 188.0);
        QCOMPARE(w.lblDifference->text(), QString("短款：1"));
        w.tNote->setText("交班");
        // Printing is off, so confirming opens no slip.
        w.chkPrint->setChecked(false);
        // The queued Yes answers the confirmation question that confirm() asks.
        store.messages.answer(Answer::Yes);
        w.confirm();
        QVERIFY(store.session.handoverDone);
        // A confirmed handover accepts the dialog.
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QString row;
        for (const char* c :
             {"a_name", "jb_begintime", "jb_xsje", "jb_rkje", "jb_yjje", "jb_sjje", "jb_note"})
            row += QString::fromStdString(
                       store.value(std::string("select ") + c + " from jxc_poshb")) +
                   " ";
        // The row holds the shift start, the shown figures, the counted amount and the note.
        QCOMPARE(row, QString("收银员 2024-06-15 08:00:00 89 100 189 188 交班 "));

        // The history shows it to its operator.
        w.show();
        // Page 1 is the history, which lists this operator's one handover.
        w.pages->setCurrentIndex(1);
        QCOMPARE(w.historyModel->rowCount(), 1);
        w.reject();
    }
};

}  // namespace

QTEST_MAIN(HandoverWindowTest)
#include "posxs_hb_test.moc"
