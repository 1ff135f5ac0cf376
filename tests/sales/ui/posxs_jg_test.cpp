// The held-sales dialog on the offscreen platform.
#include "sales/ui/posxs_jg.h"

#include <QTimer>
#include <QtTest>

#include "common/dateRanges.h"
#include "common/ui/gridFooterBar.h"
#include "common/ui/queryModel.h"
#include "common/ui/reportPreview.h"
#include "database/dataModule.h"
#include "sales/customerDisplay.h"
#include "sales/heldSales.h"
#include "sales/lineChecks.h"
#include "sales/saleScreen.h"
#include "support/testStore.h"

using namespace pos;

namespace {
// Types any text, key by key: QTest::keyClicks takes ASCII only.
void type(QWidget* widget, const QString& text) {
    // Sends each character as its own key click with Qt::Key_unknown and the character as the
    // event text, so non-ASCII text and the punctuation the member box must filter reach the
    // widget exactly as typed.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Registration prompt that answers every ask() with a default-constructed BuyerRegistration; the
// fixture passes it to setFilterGoods while scanning goods.
class NoRegistration : public RegistrationPrompt {
  public:
    BuyerRegistration ask() override { return {}; }
};

// Converts std::string sale numbers and names to QString so QCOMPARE can match them against widget
// and model text.
QString text(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// Qt Test runs each private slot as one case; every case builds its own Window, so no held sale,
// message or dialog state carries from one case to the next.
class HeldSalesDialogTest : public QObject {
    Q_OBJECT

  private:
    // Three held sales: 06-14 without member (医用棉签), 06-15 李娜 (血糖试纸 and
    // 医用棉签), 06-15 张伟 (血糖试纸); today is 06-15.
    struct Window {
        // Shared by the screen and the dialog; the cases inspect its clock, message log, database
        // queries and session.
        test::TestStore store;
        NoCustomerDisplay display;
        NoRegistration prompt;
        // Declared after store and display so both exist when it is built, since members are
        // constructed in declaration order.
        SaleScreen screen{store.ctx, display};
        // Parent of the dialog, so deleting this widget when Window is destroyed also deletes the
        // dialog.
        QWidget salesWindow;
        // Raw pointer; salesWindow owns the dialog through the QWidget parent given in the
        // constructor.
        TF_Posxs_Jg* dialog = nullptr;
        // Sale numbers of the three held sales, as returned by hold().
        std::string older, lina, zhangwei;

        // The clock is set before each hold so each sale gets that date: older at 06-14 17:00, the
        // other two at 06-15 09:00. It then moves to 10:30 so today is 06-15. Messages are cleared
        // so cases see only what the dialog shows, and the dialog is built last, after all holds
        // exist.
        Window() {
            loadSystemParameters(store.ctx, {});
            store.clock.set({2024, 6, 14, 17, 0, 0});
            older = hold({"2001000000128"}, "");
            store.clock.set({2024, 6, 15, 9, 0, 0});
            lina = hold({"2001000000104", "2001000000128"}, "8800002");
            zhangwei = hold({"2001000000104"}, "8800001");
            store.clock.set({2024, 6, 15, 10, 30, 0});
            // Leaves the screen with no lines after the last hold; the recall case depends on an
            // empty screen.
            screen.setInitValue("");
            store.messages.clear();
            dialog = new TF_Posxs_Jg(store.ctx, screen, &salesWindow);
        }
        // Starts a fresh sale, sets the member number (empty for none), scans each barcode, and
        // reads the sale number before posGD runs on the screen, so the returned number is the one
        // that was held.
        std::string hold(const std::vector<std::string>& codes, const std::string& member) {
            screen.setInitValue("");
            screen.member.number = member;
            for (const std::string& c : codes) screen.setFilterGoods(c, prompt);
            std::string number = screen.saleNumber;
            posGD(store.ctx, screen);
            return number;
        }
        // Waits until the window system exposes the dialog, so clicks land on laid-out rows; a
        // timeout aborts the whole run through qFatal instead of failing one case.
        void open() {
            dialog->show();
            if (!QTest::qWaitForWindowExposed(dialog)) qFatal("dialog not shown");
        }
        // Sale numbers of the listed rows, top to bottom, read from the gl_djh column.
        QStringList listed() const {
            QStringList v;
            for (int r = 0; r < dialog->listModel->rowCount(); ++r)
                v << dialog->listModel->index(r, dialog->listModel->columnOf("gl_djh"))
                         .data()
                         .toString();
            return v;
        }
        // Goods names of the detail rows joined with commas; an empty detail model gives an empty
        // string.
        QString lineNames() const {
            QStringList v;
            for (int r = 0; r < dialog->linesModel->rowCount(); ++r)
                v << dialog->linesModel->index(r, dialog->linesModel->columnOf("g_name"))
                         .data()
                         .toString();
            return v.join(",");
        }
        // Matches the caption exactly, accelerator marker included; an unknown caption ends the
        // run with qFatal.
        QAction* dateEntry(const char* caption) const {
            for (QAction* a : dialog->dateMenu->actions())
                if (a->text() == QString::fromUtf8(caption)) return a;
            qFatal("no date entry %s", caption);
        }
        // Both date boxes as one string, so a single comparison checks start and end together.
        QString dates() const {
            return dialog->date1->date().toString("yyyy-MM-dd") + " " +
                   dialog->date2->date().toString("yyyy-MM-dd");
        }
    };

  private slots:
    // On opening, only the two 06-15 holds are listed, in holding order. The first row is current
    // and shows its two lines. Each footer shows its grid's row count.
    void showingListsTodaysHoldsWithTheLinesOfTheFirst() {
        Window w;
        w.open();
        QCOMPARE(w.dialog->windowTitle(), QString("解挂"));
        QCOMPARE(w.dates(), QString("2024-06-15 2024-06-15"));
        QCOMPARE(w.listed(), (QStringList{text(w.lina), text(w.zhangwei)}));
        QCOMPARE(w.dialog->lblDetail->text(), text("单据 " + w.lina + " 的详细信息"));
        QCOMPARE(w.lineNames(), QString("血糖试纸,医用棉签"));
        QCOMPARE(w.dialog->listFooter->text(w.dialog->listModel->columnOf("pos_xsrq")),
                 QString("2"));
        QCOMPARE(w.dialog->linesFooter->text(w.dialog->linesModel->columnOf("g_name")),
                 QString("2"));
        QCOMPARE(w.dialog->cxGrid1->currentIndex().row(), 0);
        // Every operator's holds, with the operator shown.
        QVERIFY(w.dialog->listModel->columnOf("a_name") >= 0);
        QCOMPARE(w.dialog->listModel->headerData(w.dialog->listModel->columnOf("a_name"),
                                                 Qt::Horizontal, Qt::DisplayRole),
                 QVariant("操作员"));

        // Clicking a row shows its lines.
        QModelIndex second = w.dialog->listModel->index(1, 0);
        // Clicks the centre of the second row's visual rectangle, so the selection change goes
        // through the view as a user's click would.
        QTest::mouseClick(w.dialog->cxGrid1->viewport(), Qt::LeftButton, {},
                          w.dialog->cxGrid1->visualRect(second).center());
        QCOMPARE(w.dialog->lblDetail->text(), text("单据 " + w.zhangwei + " 的详细信息"));
        QCOMPARE(w.lineNames(), QString("血糖试纸"));
    }

    // Characters other than the member digits are dropped, leaving 8800001 from the twenty typed.
    // F2 and the search button both search, matching a number or a name. An unmatched search
    // empties both grids.
    void theMemberBoxSearchesByNameOrNumberAndSwallowsSpecialCharacters() {
        Window w;
        w.open();
        type(w.dialog->hyxx, "8!8%0&0'0,0=1?[\\]^\"@");
        QCOMPARE(w.dialog->hyxx->text(), QString("8800001"));
        QTest::keyClick(w.dialog->hyxx, Qt::Key_F2);
        QCOMPARE(w.listed(), (QStringList{text(w.zhangwei)}));

        w.dialog->hyxx->setText("李娜");
        w.dialog->btnSearch->click();
        QCOMPARE(w.listed(), (QStringList{text(w.lina)}));

        w.dialog->hyxx->setText("无此会员");
        QTest::keyClick(w.dialog->hyxx, Qt::Key_F2);
        QVERIFY(w.listed().isEmpty());
        QCOMPARE(w.lineNames(), QString());
        // With no list row, the detail query Q_PosJg2 is expected to stay inactive.
        QVERIFY(!w.store.db.Q_PosJg2.active());
    }

    // The menu must list kDateRangeEntries in order and be attached to btnDate. Each entry sets
    // both boxes relative to 06-15 and searches again. For example, last month gives 05-01 to
    // 05-31, with no holds. The last seven days gives 06-08 to 06-15, with all three holds.
    void theDateMenuSetsBothDatesAndSearches() {
        Window w;
        w.open();
        QStringList captions;
        for (QAction* a : w.dialog->dateMenu->actions()) captions << a->text();
        QStringList expected;
        for (const DateRangeEntry& e : kDateRangeEntries) expected << QString::fromUtf8(e.caption);
        QCOMPARE(captions, expected);
        QCOMPARE(w.dialog->btnDate->menu(), w.dialog->dateMenu);

        // Yesterday is 06-14, which holds only the older sale, so its single line becomes the
        // detail.
        w.dateEntry("昨天(&U)")->trigger();
        QCOMPARE(w.dates(), QString("2024-06-14 2024-06-14"));
        QCOMPARE(w.listed(), (QStringList{text(w.older)}));
        QCOMPARE(w.lineNames(), QString("医用棉签"));

        w.dateEntry("所有时间(&A)")->trigger();
        QCOMPARE(w.dates(), QString("2000-01-01 9999-12-31"));
        QCOMPARE(w.listed(), (QStringList{text(w.older), text(w.lina), text(w.zhangwei)}));

        w.dateEntry("上月(&Z)")->trigger();
        QCOMPARE(w.dates(), QString("2024-05-01 2024-05-31"));
        QVERIFY(w.listed().isEmpty());

        w.dateEntry("最近七天(&W)")->trigger();
        QCOMPARE(w.dates(), QString("2024-06-08 2024-06-15"));
        QCOMPARE(w.listed().size(), 3);
    }

    // exec() blocks inside the callback posJG runs. The zero-delay timer therefore fires within
    // exec's event loop, where it clicks the first row and presses F5.
    void f5RecallsTheSelectedSaleIntoTheSalesScreen() {
        Window w;
        // As the sales window runs it: refused with lines, otherwise the dialog.
        RecallOutcome outcome = RecallOutcome::Refused;
        QTimer::singleShot(0, [&] {
            QTest::mouseClick(
                w.dialog->cxGrid1->viewport(), Qt::LeftButton, {},
                w.dialog->cxGrid1->visualRect(w.dialog->listModel->index(0, 0)).center());
            QTest::keyClick(w.dialog->cxGrid1, Qt::Key_F5);
        });
        // Recall accepts the dialog, loads the lina sale and its member onto the screen, and
        // removes it from jxc_posxsd; the expected outcome is MemberPanel.
        outcome =
            posJG(w.store.ctx, w.screen, [&] { return w.dialog->exec() == QDialog::Accepted; });
        QCOMPARE(outcome, RecallOutcome::MemberPanel);
        QVERIFY(!w.dialog->isVisible());
        QCOMPARE(text(w.screen.saleNumber), text(w.lina));
        QCOMPARE(w.store.db.Q_Posxs.recordCount(), 2);
        QCOMPARE(text(w.screen.member.name), QString("李娜"));
        QCOMPARE(text(w.store.session.memberBalance), QString("1250"));
        QVERIFY(!w.store.db.Q_PosJg.active());  // closed with the dialog
        QCOMPARE(w.store.value("select count(*) from jxc_posxsd where gl_djh='" + w.lina + "'"),
                 std::string("0"));

        // The same dialog again: with lines on the screen the recall is refused before it opens.
        bool opened = false;
        // The callback would set opened. It stays false because posJG refuses while the screen has
        // lines, before calling the callback.
        QCOMPARE(posJG(w.store.ctx, w.screen, [&] { return opened = true; }),
                 RecallOutcome::Refused);
        QVERIFY(!opened);
        QCOMPARE(text(w.store.messages.shown().back().text),
                 QString("系统处于销售状态，不能解挂！"));
    }

    // F5, F3 and both buttons are tried with no row. The dialog stays open, shows no message, and
    // all three held sales remain.
    void recallAndDeleteDoNothingOnAnEmptyList() {
        Window w;
        w.open();
        w.dialog->hyxx->setText("无此会员");
        w.dialog->search();
        QTest::keyClick(w.dialog->hyxx, Qt::Key_F5);
        QTest::keyClick(w.dialog->hyxx, Qt::Key_F3);
        w.dialog->btnRecall->click();
        w.dialog->btnDelete->click();
        QVERIFY(w.dialog->isVisible());
        QVERIFY(w.store.messages.shown().empty());
        QCOMPARE(w.store.value("select count(*) from jxc_posxsd"), std::string("3"));
        QVERIFY(w.screen.saleNumber != w.lina && !w.screen.hasLines());
    }

    // The first F3 is answered No and changes nothing. The second delete, through the button, is
    // answered Yes, so two confirmations are logged. Removing the first row leaves zhangwei as the
    // only row, now current, with a footer count of 1.
    void f3DeletesTheSelectedSaleAfterConfirmation() {
        Window w;
        w.open();
        w.store.messages.answer(Answer::No);
        QTest::keyClick(w.dialog->cxGrid1, Qt::Key_F3);
        QCOMPARE(w.listed().size(), 2);

        w.store.messages.answer(Answer::Yes);
        w.dialog->btnDelete->click();
        QCOMPARE(w.store.messages.shown().size(), size_t(2));
        QCOMPARE(text(w.store.messages.shown().back().text), QString("您确定要删除单据信息吗！"));
        QCOMPARE(w.listed(), (QStringList{text(w.zhangwei)}));
        QCOMPARE(w.dialog->lblDetail->text(), text("单据 " + w.zhangwei + " 的详细信息"));
        QCOMPARE(w.lineNames(), QString("血糖试纸"));
        QCOMPARE(w.dialog->listFooter->text(w.dialog->listModel->columnOf("pos_xsrq")),
                 QString("1"));
        QVERIFY(w.dialog->isVisible());
    }

    // Each print entry previews its document; printing stays the cashier's choice.
    void printEntriesPreviewTheListAndTheLines() {
        // Each preview is modal, so trigger() blocks. The zero-delay timer queued just before it
        // runs inside the preview's loop, records the preview's title and closes it with Escape.
        Window w;
        w.open();
        QStringList captions, previews;
        for (QAction* a : w.dialog->printMenu->actions()) {
            captions << a->text();
            QTimer::singleShot(0, [&] {
                if (auto* p = qobject_cast<TF_ReportPreview*>(QApplication::activeModalWidget())) {
                    previews << p->windowTitle();
                    QTest::keyClick(p, Qt::Key_Escape);
                }
            });
            a->trigger();
        }
        QCOMPARE(captions, (QStringList{"汇总表(&Y)", "明细表(&Z)"}));
        QCOMPARE(previews, (QStringList{"打印预览", "打印预览"}));
        QVERIFY(w.store.messages.shown().empty());
        QVERIFY(w.dialog->isVisible());
    }

    // Escape rejects and hides the dialog, closes Q_PosJg and leaves the held sales alone.
    // Reopening resets the range to today even though all time was chosen, so only the two 06-15
    // sales show.
    void escClosesWithoutRecallAndTheNextOpeningStartsFromToday() {
        Window w;
        w.open();
        w.dateEntry("所有时间(&A)")->trigger();
        QTest::keyClick(w.dialog->hyxx, Qt::Key_Escape);
        QVERIFY(!w.dialog->isVisible());
        QCOMPARE(w.dialog->result(), int(QDialog::Rejected));
        QVERIFY(!w.store.db.Q_PosJg.active());
        QCOMPARE(w.store.value("select count(*) from jxc_posxsd"), std::string("3"));

        w.open();
        QCOMPARE(w.dates(), QString("2024-06-15 2024-06-15"));
        QCOMPARE(w.listed().size(), 2);
    }
};

// Creates the QApplication and runs every private slot; the .moc include supplies the meta-object
// code for the Q_OBJECT class defined in this .cpp.
QTEST_MAIN(HeldSalesDialogTest)
#include "posxs_jg_test.moc"
