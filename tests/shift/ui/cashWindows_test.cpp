// The cash-in and cash-out windows on the offscreen platform.
#include <QtTest>
#include <functional>
#include <memory>

#include "common/ui/currencyEdit.h"
#include "shift/ui/posxs_ck.h"
#include "shift/ui/posxs_rk.h"
#include "support/testStore.h"

using namespace pos;

namespace {

// Converts the store's std::string results so they can be used in QCOMPARE.
QString text(const std::string& s) { return QString::fromStdString(s); }

// What each window is expected to show and write.
struct Kind {
    // Builds the window as a child of the given parent, so the parent deletes it.
    std::function<CashWindow*(PosContext&, QWidget*)> make;
    // Expected both as the window title and as the prefix of two label texts.
    QString caption;
    // The first number on the store's 2024-06-15 clock.
    QString firstNumber;
    // The crk_flag value written for this kind.
    QString flag;
    // The expected maxLength of the amount edit: 8 for cash in, 9 for cash out.
    int amountLength;
};

const std::vector<Kind>& kinds() {
    // Static, so it is built once on the first call. The lambdas create no widget until a test
    // calls them.
    static const std::vector<Kind> all = {
        {[](PosContext& c, QWidget* p) { return new TF_Posxs_Rk(c, p); }, "入款", "RK24061510001",
         "r", 8},
        {[](PosContext& c, QWidget* p) { return new TF_Posxs_Ck(c, p); }, "出款", "CK24061510001",
         "c", 9},
    };
    return all;
}

}  // namespace

class CashWindowsTest : public QObject {
    Q_OBJECT

  private:
    // Each kind gets a fresh store, so its numbers start at 10001 and its row counts at 0. The
    // store and parent are declared before dialog, so both exist when dialog is built. On
    // teardown, salesWindow deletes dialog before the store goes away.
    struct Window {
        test::TestStore store;
        QWidget salesWindow;
        CashWindow* dialog;

        explicit Window(const Kind& kind) : dialog(kind.make(store.ctx, &salesWindow)) {}
        void open() {
            dialog->show();
            // open() returns void, so a QVERIFY here would only leave the helper. qFatal stops the
            // whole run instead.
            if (!QTest::qWaitForWindowActive(dialog)) qFatal("window not shown");
        }
        QString value(const std::string& sql) { return text(store.value(sql)); }
        // Types over the selected amount, as a cashier does.
        void type(const QString& amount) { QTest::keyClicks(dialog->tje, amount); }
    };

  private slots:
    void enterSavesWhatWasTyped() {
        for (const Kind& kind : kinds()) {
            Window w(kind);
            w.open();
            CashWindow* d = w.dialog;
            QCOMPARE(d->windowTitle(), kind.caption);
            // Each of the three label texts must appear on some QLabel child of the window.
            for (const QString& label :
                 {kind.caption + "单号：", QString("收银员："), kind.caption + "金额："}) {
                bool found = false;
                for (QLabel* l : d->findChildren<QLabel*>()) found = found || l->text() == label;
                QVERIFY2(found, qPrintable(label));
            }
            QCOMPARE(d->lblDjh->text(), kind.firstNumber);
            QCOMPARE(d->lblSyy->text(), QString("收银员"));
            // The amount edit has focus on opening, which is why typed keys land there.
            QVERIFY(d->tje->hasFocus());
            QCOMPARE(d->tje->value(), 0.0);
            QCOMPARE(d->tje->maxLength(), kind.amountLength);

            w.type("100.5");
            // Return saves and closes the window without any message.
            QTest::keyClick(d->tje, Qt::Key_Return);
            QVERIFY(!d->isVisible());
            QVERIFY(w.store.messages.texts().empty());
            // The WHERE prefix; each query below appends the closing quote.
            const std::string row = "from jxc_crk where gl_djh='" + kind.firstNumber.toStdString();
            QCOMPARE(w.value("select crk_je " + row + "'"), QString("100.5"));
            QCOMPARE(w.value("select crk_flag " + row + "'"), kind.flag);
            QCOMPARE(w.value("select a_name " + row + "'"), QString("收银员"));

            // The next opening starts afresh with the next number; 0 is saved too.
            w.open();
            // Reopening the same dialog resets the amount to 0 and shows the next number, whose
            // last five digits are 10002.
            QCOMPARE(d->tje->value(), 0.0);
            QCOMPARE(d->lblDjh->text().right(5), QString("10002"));
            // F5 saves just as Return does. A zero amount is written as one row with crk_je 0.
            QTest::keyClick(d->tje, Qt::Key_F5);
            QVERIFY(!d->isVisible());
            QCOMPARE(w.value("select count(*) from jxc_crk where crk_je=0"), QString("1"));
        }
    }

    void aNegativeAmountIsRefusedAndEscLeaves() {
        for (const Kind& kind : kinds()) {
            Window w(kind);
            w.open();
            CashWindow* d = w.dialog;
            // "-5" goes in through the keyboard, so the refusal is tested through the window
            // itself.
            w.type("-5");
            QTest::keyClick(d->tje, Qt::Key_Return);
            // Exactly one message, the same one saveCash gives.
            QCOMPARE(w.store.messages.texts(), std::vector<std::string>{kNegativeCashMessage});
            // After a refusal the window stays open and focus returns to the amount.
            QVERIFY(d->isVisible());
            QVERIFY(d->tje->hasFocus());

            QTest::keyClick(d->tje, Qt::Key_Escape);
            QVERIFY(!d->isVisible());
            // Escape leaves without saving, so the table is still empty.
            QCOMPARE(w.value("select count(*) from jxc_crk"), QString("0"));
        }
    }
};

// Creates the application and runs each private slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(CashWindowsTest)
#include "cashWindows_test.moc"
