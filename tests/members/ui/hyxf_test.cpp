// The top-up window on the offscreen platform: alone (through the fee window
// into the store, a cancelled fee window, a zero amount) and from the sales
// window's menu.
#include "members/ui/hyxf.h"

#include <QApplication>
#include <QMenu>
#include <QtTest>

#include "checkout/ui/tillCheckout.h"
#include "common/ui/currencyEdit.h"
#include "members/ui/hygl_sf.h"
#include "sales/salesWindowFlow.h"
#include "sales/ui/memberBar.h"
#include "sales/ui/posMainForm.h"
#include "support/testStore.h"
#include "support/whenOpen.h"

using namespace pos;
using pos::test::whenOpen;

namespace {

// Focus is given first and the text then selected, so the typed text replaces the field's content
// instead of being appended to it.
void type(CurrencyEdit* e, const QString& text) {
    e->setFocus(Qt::MouseFocusReason);
    e->selectAll();
    QTest::keyClicks(e, text);
}

// Matches the action text exactly, mnemonic ampersand included. Returns nullptr when nothing
// matches, which callers check with QVERIFY.
QAction* menuEntry(TF_PosMainForm& form, const char* text) {
    for (QAction* a : form.btnMenu->menu()->actions())
        if (a->text() == text) return a;
    return nullptr;
}

// 张伟 (hy_sn 100002): balance 300, tops up 10 % extra.
constexpr const char* kMember = "100002";

// The member's balance read from the store as text.
std::string balance(test::TestStore& store) {
    return store.value(std::string("select hy_zhje from jxc_hyxx where hy_sn='") + kMember + "'");
}

}  // namespace

class TopUpWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // The member shown, the actual top-up with the factor, the fee window
    // confirmed: the top-up is in the store and the window closes.
    void aTopUpThroughTheFeeWindowLandsInTheStore() {
        test::TestStore store;
        store.session.operatorName = "收银员";
        // The top-up window takes its member from the session's member argument.
        store.session.memberSnArg = kMember;
        TF_Hyxf w(store.ctx);
        QStringList shown;
        QString due;
        // The outer handler runs when the top-up window opens. The inner one is registered before
        // F5 on the amount, so it catches the fee window that F5 opens.
        whenOpen<TF_Hyxf>([&](TF_Hyxf* t) {
            shown << t->windowTitle() << t->memberBox->title() << t->hy_bh->text()
                  << t->hy_name->text() << t->hy_ye->text() << t->hh_name->text();
            type(t->tje, "100");
            // With the 10% bonus, typing 100 shows an actual top-up of 110.00.
            shown << t->tsjje->text();
            whenOpen<TF_Hygl_Sf>([&](TF_Hygl_Sf* f) {
                due = f->yfje->text();
                // 60 in cash and 40 by WeChat cover the 100 due exactly.
                type(f->tfkje, "60");
                type(f->twx, "40");
                QTest::keyClick(f->twx, Qt::Key_F5);
            });
            QTest::keyClick(t->tje, Qt::Key_F5);
        });
        QCOMPARE(w.exec(), int(QDialog::Accepted));
        QCOMPARE(shown, QStringList({"储值续费", "会员卡信息", "8800001", "张伟", "300",
                                     "充值赠送10%", "110.00"}));
        QCOMPARE(due, QString("100"));
        // 300 plus the 110 credited gives 410. The fee row splits the payment into 100 paid, a
        // bonus of 10, 60 cash and 40 WeChat. A cash row records 100 under the top-up type.
        QCOMPARE(balance(store), std::string("410"));
        QCOMPARE(store.value("select xf_je||'|'||xf_yhje||'|'||xf_xj||'|'||xf_wxje from jxc_hyxf "
                             "where hy_sn='100002' and xf_rq='2024-06-15 10:30:00'"),
                 std::string("100.0|10.0|60.0|40.0"));
        QCOMPARE(store.value("select xj_je from jxc_xjyh where xj_dlx='储值卡续费'"),
                 std::string("100"));
        QVERIFY(store.session.dialogResult == DialogResult::Ok);
    }

    // A zero amount is refused; a cancelled fee window writes nothing and
    // leaves the top-up window open.
    void refusedOrCancelledWritesNothingAndStaysOpen() {
        test::TestStore store;
        store.session.memberSnArg = kMember;
        TF_Hyxf w(store.ctx);
        bool openAfterZero = false, openAfterCancel = false;
        whenOpen<TF_Hyxf>([&](TF_Hyxf* t) {
            // F5 with the amount still zero is refused, and the window stays open.
            QTest::keyClick(t->tje, Qt::Key_F5);
            openAfterZero = t->isVisible();
            type(t->tje, "50");
            // Esc in the fee window cancels the payment, and the top-up window stays open.
            whenOpen<TF_Hygl_Sf>([](TF_Hygl_Sf* f) { QTest::keyClick(f->tfkje, Qt::Key_Escape); });
            QTest::keyClick(t->tje, Qt::Key_F5);
            openAfterCancel = t->isVisible();
            // Esc then closes the top-up window, so exec returns Rejected.
            QTest::keyClick(t->tje, Qt::Key_Escape);
        });
        QCOMPARE(w.exec(), int(QDialog::Rejected));
        QVERIFY(openAfterZero);
        QVERIFY(openAfterCancel);
        // Only the zero amount produces a message; the cancelled fee window says nothing.
        QCOMPARE(store.messages.texts(), std::vector<std::string>{kZeroTopUpMessage});
        QCOMPARE(balance(store), std::string("300"));
        QCOMPARE(store.value("select count(*) from jxc_hyxf where xf_rq='2024-06-15 10:30:00'"),
                 std::string("0"));
        QCOMPARE(store.value("select count(*) from jxc_xjyh"), std::string("0"));
    }

    // From the sales window: refused without a member; with one, the top-up
    // window gets the member and the member bar shows the new balance.
    void theMenuEntryTopsUpTheMemberOnTheSale() {
        test::TestStore store;
        TF_PosMainForm form(store.ctx, makeTillCheckout(store.ctx));
        runStartupSequence(store.ctx, form);
        QAction* entry = menuEntry(form, "会员充值(&U)");
        QVERIFY(entry);
        // With no member attached to the sale, the entry is refused with a message and no window
        // opens.
        entry->trigger();
        QCOMPARE(store.messages.texts(), std::vector<std::string>{"请先选中会员，然后才能充值！"});

        form.sale().attachMember(kMember);
        // The member bar's value at index 5 shows the balance.
        QCOMPARE(form.memberBar()->value(5)->text(), QString("300"));
        store.messages.clear();
        QString card;
        whenOpen<TF_Hyxf>([&](TF_Hyxf* t) {
            card = t->hy_bh->text();
            type(t->tje, "500");
            // F5 at once accepts the cash, which the fee window presets to the 500 due.
            whenOpen<TF_Hygl_Sf>([](TF_Hygl_Sf* f) { QTest::keyClick(f->tfkje, Qt::Key_F5); });
            QTest::keyClick(t->tje, Qt::Key_F5);
        });
        entry->trigger();
        QCOMPARE(card, QString("8800001"));
        // 300 plus 500 plus its bonus of 50 gives 850. The store, the member bar and the session
        // all show 850.
        QCOMPARE(balance(store), std::string("850"));
        QCOMPARE(form.memberBar()->value(5)->text(), QString("850"));
        QCOMPARE(store.session.memberBalance, std::string("850"));
        QCOMPARE(store.messages.texts(), std::vector<std::string>{"会员充值成功！"});
        // The member argument is cleared after the top-up window returns.
        QVERIFY(store.session.memberSnArg.empty());
        QVERIFY(store.session.dialogResult == DialogResult::None);
    }
};

QTEST_MAIN(TopUpWindowTest)
#include "hyxf_test.moc"
