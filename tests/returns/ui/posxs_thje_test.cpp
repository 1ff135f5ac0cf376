// The refund window on the offscreen platform.
#include "returns/ui/posxs_thje.h"

#include <QtTest>

#include "common/ui/currencyEdit.h"
#include "support/testStore.h"

using namespace pos;

namespace {

// Replaces what a money field holds, as a cashier typing over its selected text.
void retype(CurrencyEdit* edit, const QString& digits) {
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, digits);
}

}  // namespace

class RefundWindowTest : public QObject {
    Q_OBJECT

  private:
    // A store, a parent widget and the refund dialog; being parented to returnWindow, the dialog
    // is deleted along with the Window.
    struct Window {
        test::TestStore store;
        QWidget returnWindow;
        TF_Posxs_Thje* dialog = new TF_Posxs_Thje(store.ctx, &returnWindow);

        Window() {
            // decodeSettings runs after cs_xsws is changed so that the settings derived from it
            // follow the change.
            store.params.cs_xsws = 2;
            decodeSettings(store.params);
        }
        // Opens as the return window does, without waiting for the window to close.
        void open(const char* total, bool hasMember) {
            dialog->setRefund(Money::fromText(total), hasMember);
            dialog->show();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
        }
    };

  private slots:
    void openingShowsTheTotalInCash() {
        Window w;
        // With no member the card field is disabled and the whole total starts in cash, so the
        // change shows 0.
        w.open("35.5", false);
        TF_Posxs_Thje* d = w.dialog;
        QCOMPARE(d->windowTitle(), QString("退货金额"));
        QCOMPARE(d->posyfje->text(), QString("35.5"));
        QCOMPARE(d->tfkje->value(), 35.5);
        QVERIFY(!d->tczk->isEnabled());
        QCOMPARE(d->zlje->text(), QString("0"));
        QVERIFY(d->tfkje->hasFocus());
        QCOMPARE(d->tyhk->text(), QString("0.00"));  // the shop's price pattern

        // Enter walks the fields, past the closed card field.
        QTest::keyClick(d->tfkje, Qt::Key_Return);
        QVERIFY(d->tyhk->hasFocus());

        // F5 at once: the whole total back in cash.
        QTest::keyClick(d->tyhk, Qt::Key_F5);
        QVERIFY(!d->isVisible());
        QVERIFY(d->result());
        QCOMPARE(d->result()->tender(Tender::Cash).toDouble(), 35.5);
        QCOMPARE(QString::fromStdString(d->result()->change), QString("0"));
    }

    void aSplitIsRefusedUntilItCoversTheTotal() {
        Window w;
        w.open("35.5", true);
        TF_Posxs_Thje* d = w.dialog;
        // 20 in cash against 35.5 leaves 20 - 35.5 = -15.50; F5 is then refused with the
        // short-payment message, and the window stays open with no result.
        retype(d->tfkje, "20");
        QCOMPARE(d->zlje->text(), QString("-15.50"));
        QTest::keyClick(d->tfkje, Qt::Key_F5);
        QCOMPARE(w.store.messages.texts(), std::vector<std::string>{kShortPaymentMessage});
        QCOMPARE(w.store.messages.shown()[0].caption, std::string("系统提示"));
        QVERIFY(d->isVisible());
        QVERIFY(!d->result());

        // The card amount is capped at the total: 20 + 35.5 - 35.5 = 20.00 change; with 15.5 on
        // the card, 20 + 15.5 - 35.5 = 0.00.
        retype(d->tczk, "99");  // above the total: capped
        QCOMPARE(d->tczk->value(), 35.5);
        QCOMPARE(d->zlje->text(), QString("20.00"));
        retype(d->tczk, "15.5");
        QCOMPARE(d->zlje->text(), QString("0.00"));

        d->tnote->setFocus();
        QTest::keyClicks(d->tnote, " box opened ");
        const bool printing = d->chkXp->isChecked();
        // F4 toggles the receipt box; three presses add up to one toggle, so the saved result
        // prints as !printing.
        QTest::keyClick(d->tnote, Qt::Key_F4);
        QCOMPARE(d->chkXp->isChecked(), !printing);
        QTest::keyClick(d->tnote, Qt::Key_F4);
        QTest::keyClick(d->tnote, Qt::Key_F4);
        QTest::mouseClick(d->btnSave, Qt::LeftButton);
        QVERIFY(!d->isVisible());
        QVERIFY(d->result());
        const RefundResult& r = *d->result();
        QCOMPARE(r.tender(Tender::Cash).toDouble(), 20.0);
        QCOMPARE(r.tender(Tender::Card).toDouble(), 15.5);
        // The note comes back with its surrounding spaces trimmed.
        QCOMPARE(QString::fromStdString(r.note), QString("box opened"));
        QCOMPARE(QString::fromStdString(r.change), QString("0.00"));
        QCOMPARE(r.print, !printing);
    }

    void escLeavesWithoutAResult() {
        Window w;
        w.open("10", true);
        TF_Posxs_Thje* d = w.dialog;
        retype(d->tczk, "10");
        // Escape leaves with no result, even though a card amount was already typed.
        QTest::keyClick(d->tczk, Qt::Key_Escape);
        QVERIFY(!d->isVisible());
        QVERIFY(!d->result());

        // The next opening starts afresh.
        w.open("12", true);
        QCOMPARE(d->tczk->value(), 0.0);
        QCOMPARE(d->tfkje->value(), 12.0);
        QCOMPARE(d->zlje->text(), QString("0"));
    }
};

QTEST_MAIN(RefundWindowTest)
#include "posxs_thje_test.moc"
