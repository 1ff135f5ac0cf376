// The gift redemption window on the offscreen platform.
#include "members/ui/dhzp.h"

#include <QtTest>

#include "common/ui/currencyEdit.h"
#include "common/ui/gridFooterBar.h"
#include "common/ui/queryModel.h"
#include "database/dataModule.h"
#include "support/testStore.h"

using namespace pos;

namespace {
// Converts store text to QString for comparison with widget text.
QString text(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// Drives TF_Dhzp with key and mouse events against a fresh test store in each slot, checking both
// the widgets and the rows written.
class GiftRedemptionWindowTest : public QObject {
    Q_OBJECT

  private:
    struct Window {
        test::TestStore store;
        QWidget salesWindow;
        // Owned by salesWindow through Qt parenting; store is declared first, so it outlives the
        // dialog, which is deleted along with salesWindow.
        TF_Dhzp* dialog = nullptr;

        Window() {
            loadSystemParameters(store.ctx, {});
            // Parameters load before the dialog is built from the context.
            dialog = new TF_Dhzp(store.ctx, &salesWindow);
        }
        void open() {
            dialog->show();
            // Key and mouse events need an exposed window, so qFatal stops the run if it never
            // shows.
            if (!QTest::qWaitForWindowExposed(dialog)) qFatal("window not shown");
        }
        QString value(const std::string& sql) { return text(store.value(sql)); }
        // Text of the latest shown message, or an empty string when none was shown.
        QString lastMessage() const {
            return store.messages.shown().empty() ? QString()
                                                  : text(store.messages.shown().back().text);
        }
        int lines() const { return dialog->linesModel->rowCount(); }
        // Types the card into thybh and presses Return to run the member lookup.
        void lookUp(const char* card) {
            dialog->thybh->setText(card);
            QTest::keyClick(dialog->thybh, Qt::Key_Return);
        }
    };

  private slots:
    void redeemsGiftsForTheDemoMember() {
        Window w;
        w.open();
        TF_Dhzp* d = w.dialog;
        QCOMPARE(d->windowTitle(), QString("兑换赠品"));
        // The number is issued when the window opens and advances by one after each save.
        QCOMPARE(d->gldjh->text(), QString("DH24061510001"));
        QCOMPARE(d->comCk->currentText(), QString("门店药房"));
        // Both the gift picker and the quantity panel start hidden.
        QVERIFY(d->RzPanel_Goods->isHidden());
        QVERIFY(d->RzPanel_Sl->isHidden());

        w.lookUp("8800001");
        QCOMPARE(d->hyBh->text(), QString("8800001"));
        QCOMPARE(d->hyName->text(), QString("张伟"));
        QCOMPARE(d->hyLevel->text(), QString("银卡会员"));
        QCOMPARE(d->hyJf->text(), QString("980"));

        // Typing filters the picker; F5 there takes the gift.
        QTest::keyClicks(d->tzpmc, "bwb");
        // Typing into tzpmc opens the picker, filtered here to one match.
        QVERIFY(d->RzPanel_Goods->isVisible());
        QCOMPARE(d->goodsModel->rowCount(), 1);
        QCOMPARE(d->goodsModel->index(0, d->goodsModel->columnOf("g_name")).data().toString(),
                 QString("保温杯"));
        QTest::keyClick(d->cxGrid2, Qt::Key_F5);
        QVERIFY(d->RzPanel_Goods->isHidden());
        QCOMPARE(w.lines(), 1);
        QCOMPARE(d->tzpmc->text(), QString());
        // The warehouse combo is disabled once a line exists and is enabled again for the next
        // document.
        QVERIFY(!d->comCk->isEnabled());

        // The picker button lists every gift; a double click takes one.
        d->btnPick->click();
        QCOMPARE(d->goodsModel->rowCount(), 3);
        const QModelIndex swabs = d->goodsModel->index(0, 0);
        QCOMPARE(d->goodsModel->index(0, d->goodsModel->columnOf("g_sn")).data().toString(),
                 QString("10000012"));
        // A single click selects the row before the double click takes it.
        QTest::mouseClick(d->cxGrid2->viewport(), Qt::LeftButton, {},
                          d->cxGrid2->visualRect(swabs).center());
        QTest::mouseDClick(d->cxGrid2->viewport(), Qt::LeftButton, {},
                           d->cxGrid2->visualRect(swabs).center());
        QCOMPARE(w.lines(), 2);
        // The footer counts the lines and sums dh_jf: 550 for the two gifts.
        QCOMPARE(d->footer->text(d->linesModel->columnOf("g_sn")), QString("记录数：2"));
        QCOMPARE(d->footer->text(d->linesModel->columnOf("dh_jf")), QString("550"));

        // F5 on the lines grid saves the document.
        QTest::keyClick(d->cxGrid1, Qt::Key_F5);
        QCOMPARE(w.lastMessage(), QString("赠品兑换成功！"));
        QCOMPARE(w.value("select hy_sn+'|'+a_name+'|'+ck_sn from jxc_dhd where "
                         "gl_djh='DH24061510001'"),
                 QString("100002|收银员|100001"));
        QCOMPARE(w.value("select dh_jf from jxc_dhd"), QString("550"));
        QCOMPARE(w.value("select dh_sl from jxc_dhd"), QString("2"));
        // 980 - 550 = 430 points left.
        QCOMPARE(w.value("select hy_jf from jxc_hyxx where hy_sn='100002'"), QString("430"));
        QCOMPARE(w.value("select kc_sl from jxc_kcsp where ck_sn='100001' and g_sn='10000014'"),
                 QString("9"));
        QCOMPARE(w.value("select kc_sl from jxc_kcsp where ck_sn='100001' and g_sn='10000012'"),
                 QString("79"));

        // The window starts the next document.
        QCOMPARE(d->gldjh->text(), QString("DH24061510002"));
        // After the save the window clears the member and lines but stays open.
        QCOMPARE(d->hyName->text(), QString());
        QCOMPARE(w.lines(), 0);
        QVERIFY(d->comCk->isEnabled());
        QVERIFY(d->isVisible());
    }

    void anUnknownMemberEmptiesTheFieldAndWalkInsTakeOnlyFreeGifts() {
        Window w;
        w.open();
        TF_Dhzp* d = w.dialog;
        // An unknown card shows the not-found message and empties the field.
        w.lookUp("8800009");
        QCOMPARE(w.lastMessage(), QString("该会员信息不存在，请重新输入！"));
        QCOMPARE(d->thybh->text(), QString());

        // F7 ticks the walk-in customer: no member field.
        d->thybh->setText("8800001");
        // F7 ticks chkGk, then disables and empties thybh even with a card already typed.
        QTest::keyClick(d->thybh, Qt::Key_F7);
        QVERIFY(d->chkGk->isChecked());
        QVERIFY(!d->thybh->isEnabled());
        QCOMPARE(d->thybh->text(), QString());

        QTest::keyClicks(d->tzpmc, "YYMQ");  // 医用棉签, 50 points
        // Return in the picker tries the 50-point gift, which a walk-in is refused.
        QTest::keyClick(d->cxGrid2, Qt::Key_Return);
        QCOMPARE(w.lastMessage(), QString("普通顾客只能兑换积分为0的商品！"));
        QCOMPARE(w.lines(), 0);
        QTest::keyClicks(d->tzpmc, "HBGWD");  // 环保购物袋, 0 points
        QTest::keyClick(d->cxGrid2, Qt::Key_F5);
        QCOMPARE(w.lines(), 1);

        // F4 sets the quantity in its panel.
        QTest::keyClick(d->cxGrid1, Qt::Key_F4);
        // F4 opens the panel with the current line's name and old quantity.
        QVERIFY(d->RzPanel_Sl->isVisible());
        QCOMPARE(d->slName->text(), QString("环保购物袋"));
        QCOMPARE(d->slOld->text(), QString("1"));
        d->xsl->setValue(3);
        QTest::keyClick(d->xsl, Qt::Key_Return);
        QVERIFY(d->RzPanel_Sl->isHidden());
        // Return in xsl writes the new quantity into jxc_dhzp immediately.
        QCOMPARE(w.value("select dh_sl from jxc_dhzp"), QString("3"));

        // Esc with lines asks: Cancel stays, No drops the lines and closes.
        w.store.messages.answer(Answer::Cancel);
        // Answering Cancel keeps the window open with its lines.
        QTest::keyClick(d->cxGrid1, Qt::Key_Escape);
        QCOMPARE(w.lastMessage(), QString("当前单据还未保存，是否保存？"));
        QVERIFY(d->isVisible());
        w.store.messages.answer(Answer::No);
        QTest::keyClick(d->cxGrid1, Qt::Key_Escape);
        QVERIFY(!d->isVisible());
        // Answering No leaves neither line rows nor a document row.
        QCOMPARE(w.value("select count(*) from jxc_dhzp"), QString("0"));
        QCOMPARE(w.value("select count(*) from jxc_dhd"), QString("0"));
    }
};

// Runs the slots under QTEST_MAIN; the moc include supplies the Q_OBJECT code.
QTEST_MAIN(GiftRedemptionWindowTest)
#include "dhzp_test.moc"
