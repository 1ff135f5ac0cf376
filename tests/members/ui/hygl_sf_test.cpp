// The fee window on the offscreen platform: the cash preset to the amount
// due, the change, the shortfall refused, the tenders handed back, Esc.
#include "members/ui/hygl_sf.h"

#include <QApplication>
#include <QtTest>

#include "common/ui/currencyEdit.h"
#include "support/testStore.h"
#include "support/whenOpen.h"

using namespace pos;
using pos::test::whenOpen;

namespace {

void type(CurrencyEdit* e, const QString& text) {
    e->setFocus(Qt::MouseFocusReason);
    e->selectAll();
    QTest::keyClicks(e, text);
}

FeeDue due(const char* amount, bool printable) {
    FeeDue d;
    d.memberSn = "100002";
    d.memberName = "张伟";
    d.amount = Money::fromText(amount);
    d.bonusGroup = "02";
    d.printable = printable;
    return d;
}

}  // namespace

class FeeWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // A shortfall of 0.01 is refused and the window stays; exactly the amount
    // over several tenders is taken, and the tenders come back.
    void theShortfallIsRefusedAndTheTendersComeBack() {
        test::TestStore store;
        loadSystemParameters(store.ctx, {});  // two decimals
        TF_Hygl_Sf w(store.ctx);
        QStringList seen;
        bool stayedOpen = false;
        whenOpen<TF_Hygl_Sf>([&](TF_Hygl_Sf* f) {
            QVERIFY(QTest::qWaitForWindowActive(f));  // the focus is asked for below
            seen << f->windowTitle() << f->yfje->text() << f->tfkje->text() << f->zlje->text();
            QVERIFY(f->chkXp->isVisible());
            type(f->tfkje, "49.99");
            type(f->tzfb, "30");
            type(f->twx, "20");
            seen << f->zlje->text();
            QTest::keyClick(f->twx, Qt::Key_F5);
            stayedOpen = f->isVisible();
            seen << QString::number(f->tfkje->hasFocus());
            type(f->tyhk, "0.01");
            seen << f->zlje->text();
            f->tnote->setText("开户");
            QTest::keyClick(f->tnote, Qt::Key_F5);
        });
        const std::optional<FeePayment> p = w.collect(due("100", true));
        QCOMPARE(seen, QStringList({"收费窗口", "100", "100", "0.00", "-0.01", "1", "0.00"}));
        QVERIFY(stayedOpen);
        QCOMPARE(store.messages.texts(), std::vector<std::string>{kShortPaymentMessage});
        QVERIFY(p);
        QCOMPARE(p->tenders.cash.toText(), std::string("49.99"));
        QCOMPARE(p->tenders.alipay.toText(), std::string("30"));
        QCOMPARE(p->tenders.wechat.toText(), std::string("20"));
        QCOMPARE(p->tenders.card.toText(), std::string("0.01"));
        QCOMPARE(p->change.toText(), std::string("0"));
        QCOMPARE(p->note, std::string("开户"));
        QVERIFY(!p->printSlip);
    }

    // More than due gives change; F4 ticks the slip and goes to the copies.
    void changeAndTheSlipWithItsCopies() {
        test::TestStore store;
        loadSystemParameters(store.ctx, {});  // two decimals
        TF_Hygl_Sf w(store.ctx);
        QString change;
        whenOpen<TF_Hygl_Sf>([&](TF_Hygl_Sf* f) {
            type(f->tfkje, "200");
            change = f->zlje->text();
            QTest::keyClick(f->tfkje, Qt::Key_F4);
            QVERIFY(f->chkXp->isChecked());
            QVERIFY(f->txp->hasFocus());
            QTest::keyClicks(f->txp, "2");
            QTest::keyClick(f->txp, Qt::Key_F5);
        });
        const std::optional<FeePayment> p = w.collect(due("150.5", true));
        QCOMPARE(change, QString("49.50"));
        QVERIFY(p);
        QCOMPARE(p->change.toText(), std::string("49.5"));
        QVERIFY(p->printSlip);
        QCOMPARE(p->copies, 2);
    }

    // Esc hands nothing back; a top-up's opening hides the print box, and the
    // next opening starts afresh.
    void escCancelsAndATopUpHasNoPrintBox() {
        test::TestStore store;
        loadSystemParameters(store.ctx, {});  // two decimals
        TF_Hygl_Sf w(store.ctx);
        bool hidden = false;
        whenOpen<TF_Hygl_Sf>([&](TF_Hygl_Sf* f) {
            hidden = !f->chkXp->isVisible() && !f->txp->isVisible() && !f->lblCopies->isVisible();
            type(f->tzfb, "5");
            QTest::keyClick(f->tzfb, Qt::Key_F4);  // nothing to tick
            QTest::keyClick(f->tzfb, Qt::Key_Escape);
        });
        QVERIFY(!w.collect(due("100", false)));
        QVERIFY(hidden);
        QString alipay;
        whenOpen<TF_Hygl_Sf>([&](TF_Hygl_Sf* f) {
            alipay = f->tzfb->text();
            QTest::keyClick(f->tfkje, Qt::Key_F5);
        });
        const std::optional<FeePayment> p = w.collect(due("80", true));
        QVERIFY(p);
        QCOMPARE(p->tenders.cash.toText(), std::string("80"));
        QCOMPARE(p->tenders.alipay.toText(), std::string("0"));
        QVERIFY(!p->printSlip);
    }
};

QTEST_MAIN(FeeWindowTest)
#include "hygl_sf_test.moc"
