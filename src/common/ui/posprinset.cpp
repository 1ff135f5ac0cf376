/*
 * Builds the print settings dialog and moves values between its controls and the stored
 * PrintSettings. Each show that the program requests resets the controls, refills the printer
 * list, then loads the stored settings over those defaults. save() reads every control back, the
 * hidden ones included, so values the back office set survive a save here. The print-method combo
 * enables the receipt-printer controls. Keys reach handleDialogKey through an event filter
 * installed on the dialog and on each child.
 */
#include "common/ui/posprinset.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QShowEvent>
#include <QVBoxLayout>

#include "common/printSettings.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "platform/messages.h"
#include "platform/ui/dialogKeys.h"
#include "platform/ui/windowPlacement.h"

namespace pos {

namespace {

// Maximum length of the title and footer fields.
constexpr int kTextLength = 64;

QLineEdit* textBox(QWidget* parent, int length) {
    auto* e = new QLineEdit(parent);
    e->setMaxLength(length);
    return e;
}

QString qs(const std::string& text) { return QString::fromStdString(text); }
std::string text(const QLineEdit* e) { return e->text().toStdString(); }

}  // namespace

TF_PosPrinSet::TF_PosPrinSet(PosContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setWindowTitle("打印设置");
    pp_zjdy = new QCheckBox("结账后打印销售单", this);
    pp_fs = textBox(this, 1);
    // Together with the one-character limit, the validator keeps the copy count to a single digit
    // from 0 to 9.
    pp_fs->setValidator(new QIntValidator(0, 9, pp_fs));
    pp_fs->setMaximumWidth(40);
    pp_bt1 = textBox(this, kTextLength);
    pp_bt2 = textBox(this, kTextLength);
    pp_jz1 = textBox(this, kTextLength);
    pp_jz2 = textBox(this, kTextLength);
    comKd = new QComboBox(this);
    comKd->addItems({"58mm", "80mm"});
    pp_bzxx = new QCheckBox("小票打印之前先预览", this);
    pp_dkqx = new QCheckBox("自动打开钱箱", this);
    pp_zdqz = new QCheckBox("POS小票打印完毕后自动切纸", this);
    pp_xfjf = new QCheckBox("打印会员消费、积分信息", this);
    pp_jedx = new QCheckBox("打印消费金额大写", this);
    pp_fkfs = new QCheckBox("打印付款方式信息", this);
    pp_khs = textBox(this, 2);
    // Blank lines are limited to two digits (0 to 99), and save() stores them as text.
    pp_khs->setValidator(new QIntValidator(0, 99, pp_khs));
    pp_khs->setMaximumWidth(40);
    comDyfs = new QComboBox(this);
    comDyfs->addItems({"普通打印机", "POS打印机"});
    comDyj = new QComboBox(this);
    btnSave = new QPushButton("保存(F5)", this);
    btnExit = new QPushButton("退出(Esc)", this);
    // Without auto-default, Enter is not taken by a button, so the key filter decides what Enter
    // does.
    btnSave->setAutoDefault(false);
    btnExit->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(pp_zjdy);
    form->addRow("默认打印小票份数：", pp_fs);
    form->addRow("销售单标题1：", pp_bt1);
    form->addRow("销售单标题2：", pp_bt2);
    form->addRow("销售单脚注1：", pp_jz1);
    form->addRow("销售单脚注2：", pp_jz2);
    form->addRow("纸张宽度：", comKd);
    form->addRow(pp_bzxx);
    form->addRow("打印方式：", comDyfs);
    form->addRow("打印机：", comDyj);
    form->addRow(pp_zdqz);
    form->addRow("小票空行数：", pp_khs);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addLayout(buttons);
    // The back office's settings travel with the row but are not shown.
    for (QWidget* w : std::initializer_list<QWidget*>{pp_dkqx, pp_xfjf, pp_jedx, pp_fkfs})
        w->hide();
    setMinimumWidth(460);

    connect(comDyfs, &QComboBox::currentIndexChanged, this, &TF_PosPrinSet::showPrintMethod);
    connect(btnSave, &QPushButton::clicked, this, &TF_PosPrinSet::save);
    connect(btnExit, &QPushButton::clicked, this, &TF_PosPrinSet::reject);
    installEventFilter(this);
    // The filter goes on each child that exists at this point, so F5 and Esc work whichever
    // control has focus.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void TF_PosPrinSet::showEvent(QShowEvent* e) {
    // Spontaneous shows come from the window system, for example when the window is restored from
    // minimised. Reloading only on a show the program asked for keeps edits that are not yet
    // saved.
    if (!e->spontaneous()) {
        comDyfs->setCurrentIndex(0);
        comKd->setCurrentIndex(0);
        comDyj->clear();
        if (installedPrinters)
            for (const std::string& name : installedPrinters()) comDyj->addItem(qs(name));
        // Without a list (no print service) the printer goes to the default one.
        comDyj->setPlaceholderText("默认打印机");
        // Reset here so that, when no settings are stored, save() does not carry a printer index
        // from an earlier showing.
        storedPrinter_ = 0;
        pp_zjdy->setEnabled(ctx_.session.dialogResult == DialogResult::FromSalesScreen);
        const PrintSettings s = loadPrintSettings(ctx_);
        if (s.stored) {
            pp_zjdy->setChecked(s.printAfterCheckout);
            pp_fs->setText(QString::number(s.copies));
            pp_bt1->setText(qs(s.title1));
            pp_bt2->setText(qs(s.title2));
            pp_jz1->setText(qs(s.footer1));
            pp_jz2->setText(qs(s.footer2));
            comKd->setCurrentIndex(s.paperWidth);
            pp_bzxx->setChecked(s.preview);
            pp_dkqx->setChecked(s.openDrawer);
            pp_zdqz->setChecked(s.autoCut);
            pp_xfjf->setChecked(s.memberInfo);
            pp_jedx->setChecked(s.amountInWords);
            pp_fkfs->setChecked(s.paymentMethod);
            pp_khs->setText(qs(s.blankLines));
            comDyfs->setCurrentIndex(s.printMethod);
            // A stored index beyond the printers now listed leaves no selection (-1) instead of
            // picking another printer. For example, printer 3 with two printers listed shows the
            // placeholder, while storedPrinter_ still keeps 3 for save().
            comDyj->setCurrentIndex(s.printer < comDyj->count() ? s.printer : -1);
            storedPrinter_ = s.printer;
        }
        // Called directly because setCurrentIndex emits currentIndexChanged only when the index
        // actually changes.
        showPrintMethod();
        centerOnScreen(*this);
    }
    QDialog::showEvent(e);
}

void TF_PosPrinSet::showPrintMethod() {
    const bool receiptPrinter = comDyfs->currentIndex() == 1;
    pp_zdqz->setEnabled(receiptPrinter);
    pp_khs->setEnabled(receiptPrinter);
}

bool TF_PosPrinSet::eventFilter(QObject*, QEvent* event) {
    return handleDialogKey(*this, event, [this] { save(); });
}

void TF_PosPrinSet::save() {
    PrintSettings s;
    s.printAfterCheckout = pp_zjdy->isChecked();
    // An empty copies field gives toInt() a value of 0.
    s.copies = pp_fs->text().toInt();
    s.title1 = text(pp_bt1);
    s.title2 = text(pp_bt2);
    s.footer1 = text(pp_jz1);
    s.footer2 = text(pp_jz2);
    s.paperWidth = comKd->currentIndex();
    s.preview = pp_bzxx->isChecked();
    s.openDrawer = pp_dkqx->isChecked();
    s.autoCut = pp_zdqz->isChecked();
    s.memberInfo = pp_xfjf->isChecked();
    s.amountInWords = pp_jedx->isChecked();
    s.paymentMethod = pp_fkfs->isChecked();
    s.blankLines = text(pp_khs);
    s.printMethod = comDyfs->currentIndex();
    // With no printer selected (index -1), the remembered stored index is written back, so a
    // printer missing from the current list is not overwritten.
    s.printer = comDyj->currentIndex() >= 0 ? comDyj->currentIndex() : storedPrinter_;
    savePrintSettings(ctx_, s);
    ctx_.messages.inform("保存成功！");
    // accept() closes the dialog with QDialog::Accepted.
    accept();
}

}  // namespace pos
