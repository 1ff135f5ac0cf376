// The member registration window on the offscreen platform: the member row,
// the fee window for an opening stored value, refusals and the photo.
#include "members/ui/hygl_add.h"

#include <QImageReader>
#include <QMenu>
#include <QTemporaryDir>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QtTest>

#include "checkout/ui/tillCheckout.h"
#include "common/ui/currencyEdit.h"
#include "database/dataModule.h"
#include "members/memberRegistration.h"
#include "members/ui/hygl_sf.h"
#include "members/ui/spxxgl_pic.h"
#include "sales/salesWindowFlow.h"
#include "sales/ui/posMainForm.h"
#include "support/testStore.h"
#include "support/whenOpen.h"

using namespace pos;
using pos::test::whenOpen;

namespace {

// Turns the store's std::string query results into QString, so they compare directly with widget
// text in QCOMPARE.
QString text(const std::string& s) { return QString::fromStdString(s); }

// A grey camera frame.
QVideoFrame cameraFrame() {
    // A 32x24 BGRA frame with every byte set to 128, giving one middle grey value. qFatal stops
    // the run if the frame cannot be mapped for writing, because an unfilled frame would make the
    // photo checks meaningless.
    QVideoFrame frame(QVideoFrameFormat(QSize(32, 24), QVideoFrameFormat::Format_BGRA8888));
    if (!frame.map(QVideoFrame::WriteOnly)) qFatal("frame not writable");
    std::fill(frame.bits(0), frame.bits(0) + frame.mappedBytes(0), uchar(128));
    frame.unmap();
    return frame;
}

// Matches the action text exactly, including the mnemonic ampersand. Returns nullptr when nothing
// matches, and callers check that with QVERIFY.
QAction* menuEntry(TF_PosMainForm& form, const char* text) {
    for (QAction* a : form.btnMenu->menu()->actions())
        if (a->text() == text) return a;
    return nullptr;
}

// True only when Qt's reader identifies the content as JPEG and decodes it. A file named .jpg that
// holds another format fails.
bool isJpeg(const QString& path) {
    QImageReader reader(path);
    return reader.format() == "jpeg" && !reader.read().isNull();
}

}  // namespace

class MemberRegistrationWindowTest : public QObject {
    Q_OBJECT

  private:
    // Holds what one registration window needs: the store, a temporary folder for photos, and a
    // plain widget passed as the dialog's parent. Members are built in declaration order, so the
    // store and folder exist before the constructor body uses them.
    struct Window {
        test::TestStore store;
        QTemporaryDir dir;
        QWidget salesWindow;
        TF_Hygl_Add* dialog = nullptr;

        Window() {
            // Parameters are loaded with no overrides before the dialog is built, so the window
            // starts from the defaults.
            loadSystemParameters(store.ctx, {});
            dialog = new TF_Hygl_Add(store.ctx, &salesWindow);
            // Photos go under the temporary folder, so each test starts with an empty picture
            // folder.
            dialog->pictureFolder = dir.filePath("picture");
        }
        // Key clicks only reach an active window, so qFatal ends the run if the offscreen platform
        // never activates the dialog.
        void open() {
            dialog->show();
            if (!QTest::qWaitForWindowActive(dialog)) qFatal("window not active");
        }
        // The card and name of a new member.
        void type(const char* card, const char* name) {
            // keyClicks appends to what hy_bh already holds, so callers depend on the window
            // opening with an empty card.
            QTest::keyClicks(dialog->hy_bh, card);
            dialog->hy_name->setText(name);  // key clicks are ASCII only
        }
        // F5 saves from the card field. The menu test shows it also saves from the name field.
        void save() { QTest::keyClick(dialog->hy_bh, Qt::Key_F5); }
        QString value(const std::string& sql) { return text(store.value(sql)); }
        // Returns the member serial for a card, or an empty string when no row has that card;
        // tests use the empty result to see that nothing was written.
        QString memberOf(const char* card) {
            return value(std::string("select hy_sn from jxc_hyxx where hy_bh='") + card + "'");
        }
        // The columns may be an expression; tests join several with '+' so one query checks them
        // together.
        QString member(const char* card, const char* columns) {
            return value(std::string("select ") + columns + " from jxc_hyxx where hy_bh='" + card +
                         "'");
        }
        // A path inside the picture folder; with an empty name it is the folder itself.
        QString photo(const QString& name) const { return dir.filePath("picture/" + name); }
    };

  private slots:
    // Keeps the application from quitting when a tested window closes, so the later tests still
    // have an event loop.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void registersAMemberWithoutStoredValue() {
        Window w;
        w.open();
        TF_Hygl_Add* d = w.dialog;
        QCOMPARE(d->windowTitle(), QString("增加会员信息"));
        QCOMPARE(d->groupMember->title(), QString("会员信息"));
        QCOMPARE(d->groupMore->title(), QString("会员附加信息(可选)"));
        QCOMPARE(d->comHyfl->currentText(), QString("普通会员"));
        QCOMPARE(d->comHyfl->count(), 4);
        QCOMPARE(d->comHyyh->currentText(), QString("无优惠"));
        QVERIFY(d->chkStatus->isChecked() && d->chkSj->isChecked() && !d->chkQx->isChecked());
        // The expiry date stays disabled until the expiry box is ticked.
        QVERIFY(!d->hy_dqrq->isEnabled());
        // The expected defaults are related: expiry is one year after the joining date, and the
        // birthday thirty years before it.
        QCOMPARE(d->hy_dqrq->text(), QString("2025-06-15"));
        QCOMPARE(d->hy_sr->text(), QString("1994-06-15"));
        QCOMPARE(d->hy_jrrq->text(), QString("2024-06-15"));
        QCOMPARE(d->comSex->currentText(), QString("男"));
        QCOMPARE(d->hy_mm->echoMode(), QLineEdit::Password);
        QVERIFY(d->hy_bh->hasFocus());

        // Spaces typed around the card are dropped on save, because the member is later found by
        // the bare card. The apostrophe in the name checks how quotes are stored.
        w.type(" 8800100 ", "王'芳");
        QTest::keyClicks(d->hy_mm, "12");
        QTest::keyClicks(d->hy_mm1, "12");
        // With the automatic class ticked by default, these 1200 points decide the member's class.
        d->hy_jf->setValue(1200);
        QTest::keyClicks(d->hy_mobile, "139a0013b8000");  // digits only
        QCOMPARE(d->hy_mobile->text(), QString("13900138000"));
        // Ticking expiry enables the date field, as the next check shows.
        d->chkQx->click();
        QVERIFY(d->hy_dqrq->isEnabled());
        QTest::keyClicks(d->hy_note, "vip'");
        // Enter moves on, it does not save.
        QTest::keyClick(d->hy_bh, Qt::Key_Return);
        QVERIFY(d->hy_name->hasFocus());
        QVERIFY(d->isVisible());

        w.save();
        QVERIFY(!d->isVisible());
        // A saved registration sets the session's dialog result to Ok; the last test shows the
        // sales window reading and resetting it.
        QCOMPARE(w.store.session.dialogResult, DialogResult::Ok);
        QVERIFY(w.store.messages.shown().empty());
        // The next checks read back the saved row. Each ASCII apostrophe in the name and note
        // comes back as ‘, and the password as typed. hl_sn 02 is the class chosen by the points,
        // and hh_sn 01 comes from the default discount choice.
        const QString sn = w.memberOf("8800100");
        QVERIFY(!sn.isEmpty());
        // The class follows the points: 1200 is 银卡.
        QCOMPARE(w.member("8800100", "hy_name+'|'+hy_mm+'|'+hl_sn+'|'+hh_sn+'|'+hy_note"),
                 QString("王‘芳|12|02|01|vip‘"));
        // The opening points go both into hy_jf and the running total hy_zjf. With no stored value
        // entered, the balance is 0.
        QCOMPARE(w.member("8800100", "hy_jf"), QString("1200"));
        QCOMPARE(w.member("8800100", "hy_zjf"), QString("1200"));
        QCOMPARE(w.member("8800100", "hy_zhje"), QString("0"));
        // Stored as True because the expiry box was ticked before saving.
        QCOMPARE(w.member("8800100", "hy_qx"), QString("True"));
        QCOMPARE(w.member("8800100", "hy_dqrq+'|'+hy_sr+'|'+hy_jrrq"),
                 QString("2025-06-15|1994-06-15|2024-06-15"));
        QCOMPARE(w.member("8800100", "hy_mobile+'|'+hy_sex"), QString("13900138000|男"));
        // No stored value was entered, so no fee row exists for the new member.
        QCOMPARE(w.value("select count(*) from jxc_hyxf where hy_sn='" + sn.toStdString() + "'"),
                 QString("0"));
        // The newest log entry names the registered card.
        QCOMPARE(w.value("select log_note from jxc_log order by id desc"),
                 QString("新添加会员：8800100"));

        // Opened again, the window starts afresh.
        w.open();
        // Reopening the same dialog object clears the card, points and expiry, so one instance
        // serves several registrations.
        QCOMPARE(d->hy_bh->text(), QString());
        QCOMPARE(d->hy_jf->value(), 0.0);
        QVERIFY(!d->chkQx->isChecked() && !d->hy_dqrq->isEnabled());
    }

    void anOpeningStoredValueIsPaidThroughTheFeeWindow() {
        Window w;
        w.open();
        TF_Hygl_Add* d = w.dialog;
        // Fee rows are counted first, so the cancelled attempt can be shown to add none.
        const QString fees = w.value("select count(*) from jxc_hyxf");
        w.type("8800101", "李四");
        // The 10% bonus choice: 100 stored credits the member with 100 plus a bonus of 10, giving
        // 110.
        d->comHyyh->setCurrentText("充值赠送10%");
        d->hy_zhje->setValue(100);

        // Cancelled: nothing is written and the window stays for another try.
        QString due;
        // The handler is registered before saving, so it is in place when the save opens the fee
        // window. It reads the amount due and then cancels.
        whenOpen<TF_Hygl_Sf>([&](TF_Hygl_Sf* fee) {
            due = fee->yfje->text();
            fee->btnExit->click();
        });
        w.save();
        // The fee window asks for the 100 entered, not the 110 credited.
        QCOMPARE(due, QString("100"));
        QVERIFY(d->isVisible());
        // A cancelled payment leaves the result at None, with no member row and no fee row.
        QCOMPARE(w.store.session.dialogResult, DialogResult::None);
        QCOMPARE(w.memberOf("8800101"), QString());
        QCOMPARE(w.value("select count(*) from jxc_hyxf"), fees);

        // Second try: the fee window's own save accepts the cash, which that window presets to the
        // amount due.
        whenOpen<TF_Hygl_Sf>([](TF_Hygl_Sf* fee) { fee->btnSave->click(); });
        w.save();
        QVERIFY(!d->isVisible());
        QCOMPARE(w.store.session.dialogResult, DialogResult::Ok);
        const QString sn = w.memberOf("8800101");
        // Discount 02 is the bonus choice. The balance holds the stored 100 plus its bonus of 10.
        QCOMPARE(w.member("8800101", "hh_sn"), QString("02"));
        QCOMPARE(w.member("8800101", "hy_zhje"), QString("110"));
        const std::string fee = " from jxc_hyxf where hy_sn='" + sn.toStdString() + "'";
        // The fee row keeps 100 paid, a bonus of 10 and 100 in cash, because cash was left at its
        // preset amount.
        QCOMPARE(w.value("select xf_je" + fee), QString("100"));
        QCOMPARE(w.value("select xf_yhje" + fee), QString("10"));
        QCOMPARE(w.value("select xf_xj" + fee), QString("100"));
    }

    void refusalsKeepTheWindowOpen() {
        Window w;
        w.open();
        TF_Hygl_Add* d = w.dialog;
        // Members are counted first, so the refusal can be shown to add no row.
        const QString members = w.value("select count(*) from jxc_hyxx");
        w.type("8800001", "张三");  // the card of 张伟
        w.save();
        // The duplicate card gives exactly one message, and the window stays open with no new row.
        QCOMPARE(w.store.messages.texts(), std::vector<std::string>{kDuplicateCardMessage});
        QVERIFY(d->isVisible());
        QCOMPARE(w.value("select count(*) from jxc_hyxx"), members);

        // Points no class covers: said when changed points are left, the focus back on
        // them. The lowest class here starts at 1; the 0 passed over is not checked.
        w.store.db.execSql("update jxc_hyfl set hl_jfxx=1 where hl_sn='01'");
        // Cleared so the counts below come from the points check alone.
        w.store.messages.clear();
        d->hy_jf->setFocus();
        // Enter on the points field with its value unchanged says nothing.
        QTest::keyClick(d->hy_jf, Qt::Key_Return);
        QVERIFY(w.store.messages.shown().empty());
        d->hy_jf->setFocus();
        // Selecting all makes "-5" replace the value instead of being appended to it.
        d->hy_jf->selectAll();
        QTest::keyClicks(d->hy_jf, "-5");
        QTest::keyClick(d->hy_jf, Qt::Key_Return);
        // -5 lies below the lowest class start of 1, so the message appears and the focus goes
        // back to the points.
        QCOMPARE(w.store.messages.texts(), std::vector<std::string>{kNoClassForPointsMessage});
        QVERIFY(d->hy_jf->hasFocus());
        // Ticking the automatic class runs the same check; without it nothing is said.
        d->chkSj->click();
        d->chkSj->click();
        QCOMPARE(w.store.messages.texts().size(), size_t(2));
        // With the automatic class unticked again, changing the points and pressing Enter adds no
        // message, so the count stays at two.
        d->chkSj->click();
        d->hy_jf->setFocus();
        QTest::keyClicks(d->hy_jf, "7");
        QTest::keyClick(d->hy_jf, Qt::Key_Return);
        QCOMPARE(w.store.messages.texts().size(), size_t(2));
    }

    void aChosenPictureFileBecomesTheMembersPhoto() {
        Window w;
        w.open();
        TF_Hygl_Add* d = w.dialog;
        const QString damaged = w.dir.filePath("damaged.png");
        QFile bad(damaged);
        // A file with text content under a picture name, which no image reader decodes.
        QVERIFY(bad.open(QIODevice::WriteOnly) && bad.write("not a picture") > 0);
        bad.close();
        QImage picture(30, 40, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        // The upper-case suffix is accepted for a PNG source, as the later save shows.
        const QString good = w.dir.filePath("face.PNG");
        QVERIFY(picture.save(good, "PNG"));

        // A damaged file refuses the registration: no member, no photo.
        d->choosePictureFile = [&] { return damaged; };
        d->actBrowse->trigger();
        // The field shows the chosen path with native separators.
        QCOMPARE(d->tpic->text(), QDir::toNativeSeparators(damaged));
        w.type("8800102", "赵六");
        w.save();
        // The refusal names the file with native separators. The window stays open, and neither a
        // member nor a photo is written.
        QCOMPARE(w.store.messages.texts(),
                 std::vector<std::string>{"照片文件无法读取：" +
                                          QDir::toNativeSeparators(damaged).toStdString()});
        QVERIFY(d->isVisible());
        QCOMPARE(w.memberOf("8800102"), QString());
        // The picture folder holds no entry after the refusal.
        QVERIFY(QDir(w.photo("")).isEmpty());

        // Cancelling the file dialog keeps the choice; a good file replaces it.
        d->choosePictureFile = [] { return QString(); };
        d->actBrowse->trigger();
        QCOMPARE(d->tpic->text(), QDir::toNativeSeparators(damaged));
        d->choosePictureFile = [&] { return good; };
        d->actBrowse->trigger();
        // The preview now shows the good file.
        QVERIFY(!d->picPreview->pixmap().isNull());
        w.save();
        QVERIFY(!d->isVisible());
        const QString sn = w.memberOf("8800102");
        // The photo is named HY plus the new serial with .jpg. It is converted to JPEG at the
        // source's 30x40 size.
        QVERIFY(isJpeg(w.photo("HY" + sn + ".jpg")));
        QCOMPARE(QImage(w.photo("HY" + sn + ".jpg")).size(), QSize(30, 40));
    }

    void theCameraPictureBecomesTheMembersPhoto() {
        Window w;
        w.open();
        TF_Hygl_Add* d = w.dialog;
        // Reports a working camera whenever a sink is given, so no real device is needed.
        d->photoWindow()->switchCamera = [](QVideoSink* sink) { return sink != nullptr; };
        // Each call registers the handler before triggering Take. The handler feeds one frame,
        // takes the still and saves it.
        auto takeOne = [&] {
            whenOpen<TF_Spxxgl_Pic>([](TF_Spxxgl_Pic* pic) {
                pic->videoSink()->setVideoFrame(cameraFrame());
                pic->btnTake->click();
                pic->btnSave->click();
            });
            d->actTake->trigger();
        };
        takeOne();
        // Before any member exists, the still is kept as jxc.jpg in the picture folder.
        QVERIFY(isJpeg(w.photo("jxc.jpg")));
        QVERIFY(!d->picPreview->pixmap().isNull());

        // 清除 asks before it deletes the camera picture.
        w.store.messages.answer(Answer::No);
        d->actClear->trigger();
        QVERIFY(QFileInfo::exists(w.photo("jxc.jpg")));
        QVERIFY(!d->picPreview->pixmap().isNull());
        w.store.messages.answer(Answer::Yes);
        d->actClear->trigger();
        // Both attempts asked the same question, whatever the answer was.
        QCOMPARE(w.store.messages.texts(),
                 (std::vector<std::string>{"您确定要删除当前会员的照片吗？",
                                           "您确定要删除当前会员的照片吗？"}));
        QVERIFY(!QFileInfo::exists(w.photo("jxc.jpg")));
        QVERIFY(d->picPreview->pixmap().isNull());

        // Taken again and saved: the member's photo, and the camera picture is gone.
        takeOne();
        w.type("8800103", "钱七");
        w.save();
        QVERIFY(!d->isVisible());
        const QString sn = w.memberOf("8800103");
        QVERIFY(isJpeg(w.photo("HY" + sn + ".jpg")));
        QVERIFY(!QFileInfo::exists(w.photo("jxc.jpg")));
    }

    // From the sales window: left with Esc nothing is said; a registration is.
    void theMenuEntryReportsTheNewMember() {
        test::TestStore store;
        // The sales window is built with a till checkout, and its startup sequence runs before its
        // menu is used.
        TF_PosMainForm form(store.ctx, makeTillCheckout(store.ctx));
        runStartupSequence(store.ctx, form);
        QAction* entry = menuEntry(form, "增加会员(&T)");
        QVERIFY(entry);
        store.session.dialogResult = DialogResult::Ok;  // left over from another window
        // Esc closes without saving. The stale Ok result must not produce a success message.
        whenOpen<TF_Hygl_Add>([](TF_Hygl_Add* d) { QTest::keyClick(d->hy_bh, Qt::Key_Escape); });
        entry->trigger();
        QVERIFY(store.messages.shown().empty());
        whenOpen<TF_Hygl_Add>([](TF_Hygl_Add* d) {
            QTest::keyClicks(d->hy_bh, "8800104");
            d->hy_name->setText("孙八");
            // F5 from the name field saves as well.
            QTest::keyClick(d->hy_name, Qt::Key_F5);
        });
        entry->trigger();
        // The success message appears once, only for the real registration.
        QCOMPARE(store.messages.texts(), std::vector<std::string>{"会员添加成功！"});
        QCOMPARE(store.value("select hy_name from jxc_hyxx where hy_bh='8800104'"),
                 std::string("孙八"));
        // After reading the result, the menu entry resets it to None.
        QCOMPARE(store.session.dialogResult, DialogResult::None);
    }
};

QTEST_MAIN(MemberRegistrationWindowTest)
#include "hygl_add_test.moc"
