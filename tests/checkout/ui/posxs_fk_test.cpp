// The payment window on the offscreen platform.
#include "checkout/ui/posxs_fk.h"

#include <QTimer>
#include <QtTest>

#include "common/numberFormats.h"
#include "common/ui/currencyEdit.h"
#include "database/dbError.h"
#include "support/testStore.h"

using namespace pos;

namespace {

// Types any text, key by key: QTest::keyClicks takes ASCII only.
void type(QWidget* widget, const QString& text) {
    // Each character goes as a click with Key_unknown and the character as its text, so non-ASCII
    // text reaches the widget as typed input, one edit per character.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Replaces what a money field holds, as a cashier typing over its selected text.
void retype(CurrencyEdit* edit, const QString& digits) {
    // Focus comes first so the field's entering rule runs before the text changes; selectAll then
    // makes keyClicks overwrite rather than append.
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, digits);
}

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// Each slot builds its own Window, and posting and printing are recorded instead of performed, so
// tests check what would be written and printed.
class PaymentWindowTest : public QObject {
    Q_OBJECT

  private:
    struct Window {
        test::TestStore store;
        QWidget salesScreen;
        // Default member initializers run in declaration order, so store and salesScreen exist
        // before the dialog that takes their context and parent.
        TF_Posxs_Fk* dialog = new TF_Posxs_Fk(store.ctx, &salesScreen);
        PaymentContext sale;
        std::vector<SaleToPost> posted;
        std::vector<std::string> printed;

        explicit Window(const std::string& total = "87.5") {
            store.params.cs_posfkws = "2";
            store.params.cs_xsws = 2;
            // decodeSettings runs after the raw fields are set so they take effect; with these a
            // due of 50.129 shows as 50.12 and edited change has two decimals.
            decodeSettings(store.params);
            store.session.operatorName = "管理员";  // rounding-off limit 10
            sale.number = "XS240615001";
            sale.total = total;
            sale.warehouse = "100001";
            // Counts the postings instead of writing a sale.
            dialog->posting = [this](PosContext&, const SaleToPost& s) {
                posted.push_back(s);
                return s.number;
            };
            // Printing is recorded as text with the number and copy count, the form
            // twoF5PressesSaveOnce compares.
            dialog->printReceipt = [this](const std::string& number, int copies) {
                printed.push_back("receipt " + number + " x" + std::to_string(copies));
            };
            dialog->printOpticalSlip = [this](const std::string& number) {
                printed.push_back("slip " + number);
            };
        }

        // Opens as the sales screen's pay key does, without waiting for the window to close.
        void open() {
            // The settlement token is raised before opening; the dialog lowers it when it closes,
            // which escClosesWithoutSaving and twoF5PressesSaveOnce check.
            store.session.settleToken = true;
            // setSale comes before show so the fields are filled before the window first appears.
            dialog->setSale(sale);
            dialog->show();
            // Inside this helper a failed QVERIFY records the failure and returns only from open.
            QVERIFY(QTest::qWaitForWindowActive(dialog));
        }
        // Message texts in the order shown, so whole sequences such as two balance questions
        // compare at once.
        std::vector<std::string> shown() const {
            std::vector<std::string> texts;
            for (const auto& s : store.messages.shown()) texts.push_back(s.text);
            return texts;
        }
        double value(Tender t) const { return dialog->payment().tender(t).toDouble(); }
    };

  private slots:
    // The pay key opens the window on its press; its release then reaches the
    // cash field. That is no typing: the stored-value split stays, and the
    // save asks the balance question.
    void theReleaseOfTheKeyThatOpenedTheWindowChangesNothing() {
        // Due 47 with a balance of 20: the card takes 20 and cash the remaining 27.
        Window w("47");
        w.store.session.memberBalance = "20";
        w.sale.memberNumber = "H001";
        w.open();
        TF_Posxs_Fk* d = w.dialog;
        QCOMPARE(w.value(Tender::Card), 20.0);
        QCOMPARE(w.value(Tender::Cash), 27.0);

        QTest::keyRelease(d->tfkje, Qt::Key_F5);
        QCOMPARE(w.value(Tender::Card), 20.0);
        QCOMPARE(w.value(Tender::Cash), 27.0);
        QCOMPARE(d->tczk->value(), 20.0);
        // Change still reads "0", not "0.00": the edit rule, which writes change with two
        // decimals, has not run.
        QCOMPARE(d->zlje->text(), QString("0"));

        // The reply is set before F5 because the question is asked during the save.
        w.store.messages.answer(Answer::No);
        QTest::keyClick(d->tfkje, Qt::Key_F5);
        // 20 on the card against 47 due brings the balance question; answered No, nothing is
        // posted.
        QCOMPARE(w.shown(), std::vector<std::string>{kLowBalanceQuestion});
        QVERIFY(w.posted.empty());

        // A key typed in the field is an edit: 47 in cash alone clears the card.
        retype(d->tfkje, "47");
        // Cash 47 covers the due alone, so the card drops to 0 and change is 47 - 47 = 0.00.
        QCOMPARE(w.value(Tender::Card), 0.0);
        QCOMPARE(d->zlje->text(), QString("0.00"));
    }

    void openingShowsTheSaleAndTheStoredValueSplit() {
        // A due of 50.129 is cut to 50.12; with a balance of 30 the card takes 30 and cash 20.12.
        Window w("50.129");
        w.store.session.operatorName = "收银员";  // limit 1
        w.store.session.memberBalance = "30";
        w.sale.memberNumber = "H001";
        w.sale.memberName = "张三";
        w.sale.memberMobile = "13800000000";
        w.sale.optical = {"-1.25", "-1.50", "-0.50", "-0.75", "90",
                          "180",   "1.0",   "0.8",   "62",    "+1"};
        w.open();
        TF_Posxs_Fk* d = w.dialog;

        QCOMPARE(d->windowTitle(), QString("付款"));
        QCOMPARE(d->yfje->text(), QString("50.12"));
        QCOMPARE(d->zhje->text(), QString("30"));
        QCOMPARE(d->zlje->text(), QString("0"));
        QVERIFY(d->tczk->isEnabled());
        QCOMPARE(d->tczk->value(), 30.0);
        QCOMPARE(d->tfkje->value(), 20.12);
        for (CurrencyEdit* e : {d->tyhk, d->tdjq, d->twxje, d->tzfbje, d->tmlje})
            QCOMPARE(e->value(), 0.0);
        QCOMPARE(d->tczk->text(), QString("30.00"));  // the shop's price pattern
        QCOMPARE(d->tmlje2->value(), 1.0);
        QVERIFY(d->tmlje2->isHidden());

        QCOMPARE(d->pos_name->text(), QString("张三"));
        QCOMPARE(d->pos_tele->text(), QString("13800000000"));
        QCOMPARE(d->pos_qjz->text(), QString("-1.25"));
        QCOMPARE(d->pos_jzsly->text(), QString("0.8"));
        QCOMPARE(d->pos_add->text(), QString("+1"));
        QVERIFY(d->pos_tj->isHidden());
        QCOMPARE(d->grpCustomer->title(), QString("客户信息"));
        QCOMPARE(d->comYt->count(), 6);
        QCOMPARE(d->comYt->currentText(), QString());
        QCOMPARE(d->comYt->itemText(3), QString("两用"));
        QCOMPARE(d->tqjrq->date(), QDate(2024, 6, 22));
        QCOMPARE(d->tqjrq->text(), QString("2024-06-22"));

        QVERIFY(d->chkXp->isChecked());  // the demo prints after checkout, one copy
        QCOMPARE(d->txp->value(), 1.0);
        QVERIFY(!d->chkLh->isChecked());
        QVERIFY(d->btnSave->isEnabled());
        // The window becoming active does not count as entering the cash field.
        QCOMPARE(d->focusWidget(), d->tfkje);
        // QTRY_COMPARE retries while events are processed, since the selection may come after
        // activation.
        QTRY_COMPARE(d->tfkje->selectedText(), QString("20.12"));
        QCOMPARE(d->tczk->value(), 30.0);

        // Closed and opened again: everything starts afresh.
        type(d->tnote, "留言");
        type(d->pos_bz, "自备镜框");
        d->comYt->setCurrentIndex(2);
        // F8 turns combined settlement on before Esc, so the unchecked box after reopening shows
        // it was reset.
        QTest::keyClick(d->tfkje, Qt::Key_F8);
        QTest::keyClick(d->tfkje, Qt::Key_Escape);
        QVERIFY(!d->isVisible());
        w.store.session.memberBalance.clear();
        w.sale.memberNumber.clear();
        w.sale.total = "87.5";
        w.open();
        QCOMPARE(d->yfje->text(), QString("87.5"));
        QCOMPARE(d->zhje->text(), QString("0"));
        // Without a member the card field is disabled and cash takes the whole 87.5.
        QVERIFY(!d->tczk->isEnabled());
        QCOMPARE(d->tczk->value(), 0.0);
        QCOMPARE(d->tfkje->value(), 87.5);
        QVERIFY(d->tnote->text().isEmpty());
        QVERIFY(d->pos_bz->text().isEmpty());
        QCOMPARE(d->comYt->currentIndex(), 0);
        QVERIFY(!d->chkLh->isChecked());
        QVERIFY(w.store.session.memberBalance.empty());  // the session keeps "no member"
    }

    void tendersFollowTheCashiersTyping() {
        Window w;
        w.open();
        TF_Posxs_Fk* d = w.dialog;

        // Enter passes the closed card field; entering a field moves the whole due into it.
        QTest::keyClick(d->tfkje, Qt::Key_Return);
        // The disabled card field is skipped; tyhk, now entered, takes all 87.5 and cash drops to
        // 0.
        QCOMPARE(d->focusWidget(), d->tyhk);
        QCOMPARE(d->tyhk->value(), 87.5);
        QCOMPARE(d->tfkje->value(), 0.0);
        QCOMPARE(d->zlje->text(), QString("0.00"));

        retype(d->tfkje, "100");
        QCOMPARE(d->tfkje->value(), 100.0);
        QCOMPARE(d->tyhk->value(), 0.0);
        // Entering cash moved the due back out of tyhk; change is 100 - 87.5 = 12.50.
        QCOMPARE(d->zlje->text(), QString("12.50"));

        // Combined settlement: entering another field moves nothing.
        QTest::keyClick(d->tfkje, Qt::Key_F8);
        QVERIFY(d->chkLh->isChecked());
        retype(d->twxje, "5");
        QCOMPARE(d->tfkje->value(), 100.0);
        QCOMPARE(d->twxje->value(), 5.0);
        // With combined settlement nothing moves: 100 + 5 - 87.5 = 17.50.
        QCOMPARE(d->zlje->text(), QString("17.50"));

        // Rounding-off beyond the operator's limit of 10 is cut back; cash gives it up.
        retype(d->tmlje, "20");
        QCOMPARE(d->tmlje->value(), 10.0);
        QCOMPARE(d->tmlje->text(), QString("10"));
        // Rounding-off is capped at 10; cash gives up the rest, 87.5 - 10 - 5 = 72.5, and change
        // is 0.00.
        QCOMPARE(d->tfkje->value(), 72.5);
        QCOMPARE(d->twxje->value(), 5.0);
        QCOMPARE(d->zlje->text(), QString("0.00"));

        // A half-typed amount is left as typed.
        retype(d->tyhk, "3.");
        QCOMPARE(d->tyhk->text(), QString("3."));
        // "3." counts as 3: 72.5 + 5 + 10 + 3 - 87.5 = 3.00.
        QCOMPARE(d->zlje->text(), QString("3.00"));
    }

    void theCardNeverPaysMoreThanTheBalance() {
        Window w("50");
        w.store.session.memberBalance = "30";
        w.sale.memberNumber = "H001";
        w.open();
        TF_Posxs_Fk* d = w.dialog;
        retype(d->tczk, "45");
        // Entering the card field moved the whole due there, leaving cash 0; 45 typed is cut to
        // the balance 30, so change is 30 - 50 = -20.00.
        QCOMPARE(d->tczk->value(), 30.0);
        QCOMPARE(d->tfkje->value(), 0.0);
        QCOMPARE(d->zlje->text(), QString("-20.00"));
        QTest::keyClick(d->tczk, Qt::Key_F5);
        // A payment short of the due is refused with a message before any posting.
        QCOMPARE(w.shown(), std::vector<std::string>{kShortPaymentMessage});
        QVERIFY(w.posted.empty());
    }

    void keysOfTheWindow() {
        Window w;
        w.open();
        TF_Posxs_Fk* d = w.dialog;
        // F3 ticks chkPjd and F8 chkLh; F4 unticks chkXp and puts focus on txp with its 1
        // selected.
        QTest::keyClick(d->tfkje, Qt::Key_F3);
        QVERIFY(d->chkPjd->isChecked());
        QTest::keyClick(d->tfkje, Qt::Key_F8);
        QVERIFY(d->chkLh->isChecked());
        QTest::keyClick(d->tfkje, Qt::Key_F4);
        QVERIFY(!d->chkXp->isChecked());
        QCOMPARE(d->focusWidget(), d->txp);
        QCOMPARE(d->txp->selectedText(), QString("1"));
        QTest::keyClicks(d->txp, "23");  // one digit at most
        // txp holds one digit, so the "3" is dropped and 2 remains.
        QCOMPARE(d->txp->value(), 2.0);
        QTest::keyClick(d->txp, Qt::Key_F4);
        QVERIFY(d->chkXp->isChecked());
        d->tnote->setFocus();
        // Enter in tnote moves to pos_name rather than saving, so the window stays open with
        // nothing posted.
        QTest::keyClick(d->tnote, Qt::Key_Return);
        QCOMPARE(d->focusWidget(), d->pos_name);
        QVERIFY(d->isVisible());
        QVERIFY(w.posted.empty());
    }

    void twoF5PressesSaveOnce() {
        Window w;
        w.sale.optometristName = "王医生";
        w.sale.optometristCode = "Y01";
        w.open();
        TF_Posxs_Fk* d = w.dialog;
        type(d->tnote, " 送货上门 ");
        type(d->pos_name, " 李四 ");
        d->comYt->setCurrentIndex(1);
        QTest::keyClick(d->tfkje, Qt::Key_F3);  // the spectacles order slip as well

        // A second press handled while the first save is posting.
        bool saveEnabledMeanwhile = true;
        bool tokenMeanwhile = true;
        // This posting presses F5 again while the first save is still posting; by then save is
        // disabled and the token lowered, so the extra press posts nothing.
        d->posting = [&](PosContext&, const SaleToPost& s) {
            w.posted.push_back(s);
            saveEnabledMeanwhile = d->btnSave->isEnabled();
            tokenMeanwhile = w.store.session.settleToken;
            if (w.posted.size() == 1) QTest::keyClick(d->tfkje, Qt::Key_F5);
            return s.number;
        };
        QTest::keyClick(d->tfkje, Qt::Key_F5);
        QTest::keyClick(d->tfkje, Qt::Key_F5);  // and one after the window closed

        QCOMPARE(w.posted.size(), size_t(1));
        QVERIFY(!saveEnabledMeanwhile);
        QVERIFY(!tokenMeanwhile);
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QVERIFY(d->posted());
        QVERIFY(!w.store.session.settleToken);
        QVERIFY(w.shown().empty());
        const SaleToPost& s = w.posted[0];
        QCOMPARE(qs(s.number), QString("XS240615001"));
        QCOMPARE(qs(s.amountDue.toText()), QString("87.5"));
        QCOMPARE(s.cash.toDouble(), 87.5);
        // The release of F3 in the cash field ran its edit rule, which shows the change.
        QCOMPARE(qs(formatWithPattern(s.change.toDouble(), "0.00")), QString("0.00"));
        // The remark keeps its leading space but loses the trailing one, while the customer name
        // is trimmed on both sides.
        QCOMPARE(qs(s.remark), QString(" 送货上门"));
        QCOMPARE(qs(s.customerName), QString("李四"));
        QCOMPARE(qs(s.purpose), QString("近视"));
        QCOMPARE(qs(s.pickupDate), QString("2024-06-22"));
        QCOMPARE(qs(s.warehouse), QString("100001"));
        QCOMPARE(qs(s.optometristName), QString("王医生"));
        // One receipt copy, as txp holds, and the slip because F3 ticked chkPjd.
        QCOMPARE(w.printed,
                 (std::vector<std::string>{"receipt XS240615001 x1", "slip XS240615001"}));
    }

    void escClosesWithoutSaving() {
        Window w;
        bool tokenWhileOpen = false;
        // settle runs the window modally; this callback fires inside its loop, sees the token
        // raised, and closes with Esc.
        QTimer::singleShot(0, [&] {
            tokenWhileOpen = w.store.session.settleToken;
            QTest::keyClick(w.dialog->tfkje, Qt::Key_Escape);
        });
        // settle returns false when closed without saving, and the token is lowered again.
        QVERIFY(!w.dialog->settle(w.sale));
        QVERIFY(tokenWhileOpen);
        QVERIFY(!w.store.session.settleToken);
        QCOMPARE(w.dialog->result(), int(QDialog::Rejected));

        // The exit button closes the same way, posting and printing nothing.
        QTimer::singleShot(0, [&] { QTest::mouseClick(w.dialog->btnExit, Qt::LeftButton); });
        QVERIFY(!w.dialog->settle(w.sale));
        QVERIFY(w.posted.empty());
        QVERIFY(w.printed.empty());
        QVERIFY(w.shown().empty());
    }

    void aFailedPostingLetsTheCashierTryAgain() {
        Window w;
        int attempts = 0;
        // Four failures in turn, then success on the fifth attempt.
        w.dialog->posting = [&](PosContext&, const SaleToPost& s) {
            ++attempts;
            if (attempts == 1) {
                QTest::keyClick(w.dialog->tfkje, Qt::Key_Escape);  // not while posting
                throw DbError("UNIQUE constraint failed: JXC_POSXSD.ID");
            }
            if (attempts == 2) throw Refusal("没有营业员，不能结账！");
            // The posting rolled back: the cashier is told why and may try again.
            if (attempts == 3)
                throw DbError(StoreErrorKind::DiskFull, "database or disk is full", w.store.path());
            if (attempts == 4)
                throw DbError(StoreErrorKind::Busy, "database is locked", w.store.path());
            w.posted.push_back(s);
            return s.number;
        };
        w.open();
        TF_Posxs_Fk* d = w.dialog;

        struct Failure {
            const char* message;
            MessageIcon icon;
        } failures[] = {
            // The store's message as the application's error handler shows it.
            {"unique constraint failed: jxc_posxsd.id", MessageIcon::None},
            {"没有营业员，不能结账！", MessageIcon::Information},
            {"磁盘空间不足，数据没有保存！\r\n\r\n请清理磁盘后再试。", MessageIcon::None},
            {"数据库正被其他收银台使用，请稍后再试。", MessageIcon::None},
        };
        // After each failure the window stays open with save enabled, the token kept and nothing
        // posted, so the next F5 tries again.
        for (const Failure& f : failures) {
            w.store.messages.clear();
            QTest::keyClick(d->tfkje, Qt::Key_F5);
            QCOMPARE(w.shown(), std::vector<std::string>{f.message});
            // Refusals show with the information icon, store errors with none.
            QCOMPARE(w.store.messages.shown()[0].icon, f.icon);
            QVERIFY(d->isVisible());
            QVERIFY(d->btnSave->isEnabled());
            QVERIFY(w.store.session.settleToken);
            QVERIFY(!d->posted());
        }

        QTest::mouseClick(d->btnSave, Qt::LeftButton);
        // Five attempts: four failures, then the click that posts.
        QCOMPARE(attempts, 5);
        QCOMPARE(w.posted.size(), size_t(1));
        QVERIFY(!d->isVisible());
        QVERIFY(d->posted());
    }

    // Another till spent part of the stored value meanwhile: the posting
    // refuses the card and finds the balance left; the window shows it and the
    // card field cannot go above it.
    void aCardRefusedAtPostingShowsTheBalanceInTheStore() {
        Window w("50");
        w.store.session.memberBalance = "60";
        w.sale.memberNumber = "H001";
        // Any card amount over 20 is refused: the session balance is lowered to 20 as the store
        // would find it, then the refusal is thrown.
        w.dialog->posting = [&](PosContext& ctx, const SaleToPost& s) {
            if (s.card > Money::yuan(20)) {
                ctx.session.memberBalance = "20";
                throw Refusal(kCardBalanceShortMessage);
            }
            w.posted.push_back(s);
            return s.number;
        };
        w.open();
        TF_Posxs_Fk* d = w.dialog;
        // Balance 60 against a due of 50: the card covers all 50.
        QCOMPARE(d->tczk->value(), 50.0);
        QTest::mouseClick(d->btnSave, Qt::LeftButton);
        QCOMPARE(w.shown(), std::vector<std::string>{kCardBalanceShortMessage});
        QVERIFY(d->isVisible());
        // The balance shown follows the session value the refused posting left.
        QCOMPARE(d->zhje->text(), QString("20"));

        QTest::keyClick(d->tfkje, Qt::Key_F8);  // combined settlement
        retype(d->tczk, "45");
        // The card is capped at the new balance of 20; cash 30 makes 20 + 30 - 50 = 0.00.
        QCOMPARE(d->tczk->value(), 20.0);
        retype(d->tfkje, "30");
        QCOMPARE(d->zlje->text(), QString("0.00"));
        w.store.messages.answer(Answer::Yes);  // the balance is below the amount due
        QTest::mouseClick(d->btnSave, Qt::LeftButton);
        QCOMPARE(w.posted.size(), size_t(1));
        QCOMPARE(w.posted[0].card.toDouble(), 20.0);
    }

    void theBalanceQuestionStartsTheRemark() {
        Window w("50");
        w.store.session.memberBalance = "30";
        w.sale.memberNumber = "H001";
        w.open();
        TF_Posxs_Fk* d = w.dialog;
        type(d->tnote, "下次补");

        // By the button: a key released in the cash field would run its edit
        // rule, which a real question box does not let through.
        w.store.messages.answer(Answer::No);
        QTest::mouseClick(d->btnSave, Qt::LeftButton);
        QVERIFY(d->isVisible());
        // Answering No keeps the window open, saves nothing and leaves save enabled for another
        // try.
        QVERIFY(w.posted.empty());
        QVERIFY(d->btnSave->isEnabled());

        w.store.messages.answer(Answer::Yes);
        QTest::mouseClick(d->btnSave, Qt::LeftButton);
        QCOMPARE(w.shown(), (std::vector<std::string>{kLowBalanceQuestion, kLowBalanceQuestion}));
        QCOMPARE(w.store.messages.shown()[0].caption, std::string("信息提醒"));
        QCOMPARE(w.posted.size(), size_t(1));
        // Answering Yes posts with the question text, a space and the cashier's note as remark;
        // card 30 and cash 20 cover the 50.
        QCOMPARE(qs(w.posted[0].remark), QString(kLowBalanceQuestion) + " 下次补");
        QCOMPARE(w.posted[0].card.toDouble(), 30.0);
        QCOMPARE(w.posted[0].cash.toDouble(), 20.0);
        QCOMPARE(qs(w.posted[0].memberNumber), QString("H001"));
    }

    void cashAbove99999IsRefused() {
        Window w;
        w.open();
        TF_Posxs_Fk* d = w.dialog;
        retype(d->tfkje, "200000");
        // Change 200000 - 87.5 = 199912.50 is shown, but saving is refused for cash above 99999.
        QCOMPARE(d->zlje->text(), QString("199912.50"));
        QTest::keyClick(d->tfkje, Qt::Key_F5);
        QCOMPARE(w.shown(), std::vector<std::string>{kCashTooHighMessage});
        QCOMPARE(w.store.messages.shown()[0].caption, std::string("系统提示"));
        QVERIFY(d->isVisible());
        QVERIFY(w.posted.empty());

        retype(d->tfkje, "99999");
        QTest::keyClick(d->tfkje, Qt::Key_F5);
        QCOMPARE(w.posted.size(), size_t(1));
        // At exactly 99999 cash the sale posts, with change 99999 - 87.5 = 99911.50.
        QCOMPARE(qs(formatWithPattern(w.posted[0].change.toDouble(), "0.00")), QString("99911.50"));
    }
};

// QTEST_MAIN creates the application and runs the slots in order; the moc include is needed for
// the Q_OBJECT class in this file.
QTEST_MAIN(PaymentWindowTest)
#include "posxs_fk_test.moc"
