// The member dialog on the offscreen platform, alone and from the sales
// window's member key.
#include "members/ui/posxs_selehy.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>

#include "checkout/ui/posxs_fk.h"
#include "checkout/ui/tillCheckout.h"
#include "common/ui/currencyEdit.h"
#include "common/ui/queryModel.h"
#include "sales/ui/posMainForm.h"
#include "support/testStore.h"

using namespace pos;

namespace {

void scan(TF_PosMainForm& form, const QString& code) {
    QTest::keyClicks(form.tbh, code);
    QTest::keyRelease(form.tbh, Qt::Key_Return);
}

// Whether the member dialog was still open after the last key typed into it.
struct Visit {
    bool stayedOpen = false;
};

// Presses the member key (F6 in the demo) and, in the dialog, types the card,
// Enter, the password and then `key`; a dialog still open after that is
// closed with Esc.
Visit memberKey(TF_PosMainForm& form, const QString& card, const QString& password,
                Qt::Key key = Qt::Key_F5) {
    Visit visit;
    QTimer::singleShot(0, [&visit, card, password, key] {
        auto* d = qobject_cast<TF_Posxs_SeleHy*>(QApplication::activeModalWidget());
        if (!d) return;
        QTest::keyClicks(d->tbh, card);
        QTest::keyClick(d->tbh, Qt::Key_Return);
        QTest::keyClicks(d->tpwd, password);
        QTest::keyClick(d->tpwd, key);
        visit.stayedOpen = d->isVisible();
        if (visit.stayedOpen) QTest::keyClick(d->tpwd, Qt::Key_Escape);
    });
    QTest::keyClick(form.tbh, Qt::Key_F6);
    return visit;
}

QStringList memberBar(const TF_PosMainForm& form) {
    QStringList shown;
    for (int i = 0; i < 7; ++i) shown << form.memberBar()->value(static_cast<size_t>(i))->text();
    return shown;
}

}  // namespace

class MemberDialogTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void showingStartsEmptyWithTheCardField() {
        test::TestStore store;
        QWidget salesScreen;
        std::vector<std::pair<std::string, std::string>> typed;
        TF_Posxs_SeleHy dialog(
            store.ctx,
            [&](const std::string& card, const std::string& password) {
                typed.emplace_back(card, password);
                return card == "ok" ? MemberChoice::Attached : MemberChoice::NotFound;
            },
            &salesScreen);
        dialog.tbh->setText("left over");
        dialog.tpwd->setText("left over");
        store.session.memberBalance = "300";
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));

        QCOMPARE(dialog.windowTitle(), QString("选择会员"));
        QCOMPARE(dialog.lblHint->text(), QString("若会员编号为空，则删除已选会员"));
        QCOMPARE(dialog.btnOK->text(), QString("确定(F5)"));
        QCOMPARE(dialog.btnCancel->text(), QString("取消(Esc)"));
        QVERIFY(dialog.tbh->text().isEmpty());
        QVERIFY(dialog.tpwd->text().isEmpty());
        QVERIFY(store.session.memberBalance.empty());
        QCOMPARE(dialog.focusWidget(), dialog.tbh);
        QCOMPARE(dialog.tbh->maxLength(), 32);
        QCOMPARE(dialog.tpwd->maxLength(), 16);

        QTest::keyClicks(dialog.tbh, "nobody");
        QTest::keyClick(dialog.tbh, Qt::Key_Return);  // Enter moves on
        QCOMPARE(dialog.focusWidget(), dialog.tpwd);
        QTest::keyClicks(dialog.tpwd, "1234");
        QCOMPARE(dialog.tpwd->displayText(), QString("****"));
        QTest::keyClick(dialog.tpwd, Qt::Key_F5);
        QVERIFY(dialog.isVisible());  // refused: the cashier tries again
        QCOMPARE(dialog.focusWidget(), dialog.tbh);

        dialog.tbh->setText("ok");
        QTest::keyClick(dialog.tbh, Qt::Key_F5);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(typed.size(), size_t(2));
        QCOMPARE(typed[0].first, std::string("nobody"));
        QCOMPARE(typed[0].second, std::string("1234"));
    }

    void theMemberKeyAttachesTheMemberAndRepricesTheSale() {
        test::TestStore store;
        TF_PosMainForm form(store.ctx, makeTillCheckout(store.ctx));
        runStartupSequence(store.ctx, form);
        scan(form, "2001000000104");  // 血糖试纸 89
        scan(form, "2001000000098");  // 电子血压计 199, 0.85 for 金卡会员
        QCOMPARE(form.hjje->text(), QString("288"));

        QVERIFY(!memberKey(form, "8800002", "123456").stayedOpen);
        QVERIFY(form.memberBar()->isVisible());
        QVERIFY(!form.keyLegend()->isVisible());
        QVERIFY(!form.btnHelp1->isVisible());
        QCOMPARE(memberBar(form), QStringList({"8800002", "李娜", "金卡会员", "0.9", "6500", "1250",
                                               "13900000002"}));
        QCOMPARE(store.value("select ls_dzl from jxc_lsxssp where g_sn='10000010'"),
                 std::string("0.9"));
        QCOMPARE(store.value("select ls_dzl from jxc_lsxssp where g_sn='10000009'"),
                 std::string("0.85"));
        QCOMPARE(form.hjje->text(), QString("249.25"));  // 80.10 + 169.15
        QCOMPARE(form.linesModel->rowCount(), 2);
        QVERIFY(form.tbh->text().isEmpty());

        // A wrong password is refused in the dialog; leaving it keeps the member.
        QVERIFY(memberKey(form, "8800002", "000000").stayedOpen);
        QCOMPARE(store.messages.shown().back().text,
                 std::string("会员不存在或密码错误，请重新输入！"));
        QVERIFY(form.memberBar()->isVisible());
        QCOMPARE(store.session.memberBalance, std::string("1250"));
        QCOMPARE(form.hjje->text(), QString("249.25"));

        QVERIFY(!memberKey(form, "8800001", "", Qt::Key_Escape).stayedOpen);  // cancelled
        QCOMPARE(memberBar(form)[0], QString("8800002"));
        QCOMPARE(store.session.memberBalance, std::string("1250"));

        // An empty card removes the member: walk-in prices and the key legend.
        QVERIFY(!memberKey(form, "", "").stayedOpen);
        QVERIFY(!form.memberBar()->isVisible());
        QVERIFY(form.keyLegend()->isVisible());
        QVERIFY(form.btnHelp1->isVisible());
        QVERIFY(store.session.memberBalance.empty());
        QCOMPARE(form.hjje->text(), QString("288"));
    }

    // The member key, the re-priced sale paid partly from the card, and the
    // member's account right after the commit.
    void aMemberPaysPartlyByCardAndTheAccountFollows() {
        test::TestStore store;
        store.db.execSql("update jxc_posprint set pp_zjdy=0");  // no receipt in this test
        TF_PosMainForm form(store.ctx, makeTillCheckout(store.ctx));
        runStartupSequence(store.ctx, form);
        scan(form, "2001000000104");  // 血糖试纸 89
        scan(form, "2001000000098");  // 电子血压计 199
        QVERIFY(!memberKey(form, "8800002", "123456").stayedOpen);
        QCOMPARE(form.hjje->text(), QString("249.25"));
        const std::string number = form.gldjh->text().toStdString();
        const std::string before = store.value(
            "select hy_jf||'|'||hy_zje||'|'||hy_cs from jxc_hyxx where hy_bh='8800002'");
        QCOMPARE(before, std::string("6500.0|65005.0|120"));

        // Combined settlement (F8): 50 from the card, the rest in cash.
        QTimer::singleShot(0, [] {
            auto* w = qobject_cast<TF_Posxs_Fk*>(QApplication::activeModalWidget());
            if (!w) return;
            QTest::keyClick(w, Qt::Key_F8);
            w->tczk->setFocus();
            w->tczk->selectAll();
            QTest::keyClicks(w->tczk, "50");
            w->tfkje->setFocus();
            w->tfkje->selectAll();
            QTest::keyClicks(w->tfkje, "199.25");
            QTest::keyClick(w, Qt::Key_F5);
        });
        QTest::keyClick(form.tbh, Qt::Key_F5);

        QCOMPARE(store.value("select pos_czk||'|'||pos_xj||'|'||pos_yfje from jxc_posxsd where "
                             "gl_djh='" +
                             number + "'"),
                 std::string("50.0|199.25|249.25"));
        // 血糖试纸 earns its fixed 5 points; 电子血压计's 169.15 and the carried 5
        // earn 17 at 10 a point (4 carried on); the card paid 50.
        QCOMPARE(store.value(
                     "select hy_jf||'|'||hy_zjf||'|'||hy_zje||'|'||hy_cs||'|'||hy_zhje||'|'||hy_ye "
                     "from jxc_hyxx where hy_bh='8800002'"),
                 std::string("6522.0|6522.0|65254.25|121|1200.0|4.0"));
        QCOMPARE(store.value("select pos_bcjf||'|'||pos_zjf from jxc_posxsd where gl_djh='" +
                             number + "'"),
                 std::string("22.0|6522.0"));
        QVERIFY(!form.memberBar()->isVisible());  // the next sale starts without a member
        QVERIFY(store.session.memberBalance.empty());
    }
};

QTEST_MAIN(MemberDialogTest)
#include "posxs_selehy_test.moc"
