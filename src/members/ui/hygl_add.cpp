/*
 * Runs the dialog that registers a new member. The constructor builds two groups of fields, wires
 * the checkboxes and the points edit, and sends every widget's keys through eventFilter. Each show
 * that is not spontaneous resets the fields from newMemberDefaults and reloads the class and
 * bonus-group combos. The photo comes either from the camera (cameraPicture_) or from a chosen
 * file (chosenFile_), and the take, browse and clear actions keep at most one of these set. save
 * collects typedMember and hands it to registerMember with callbacks for the fee window, the photo
 * write and the slip print, and removes a photo written for a registration that fails or throws.
 */
#include "members/ui/hygl_add.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QVBoxLayout>

#include "common/ui/currencyEdit.h"
#include "common/ui/numberFormatting.h"
#include "database/money.h"
#include "database/posContext.h"
#include "database/systemParameters.h"
#include "members/ui/hygl_sf.h"
#include "members/ui/memberPhotos.h"
#include "members/ui/spxxgl_pic.h"
#include "platform/messages.h"
#include "platform/ui/dialogKeys.h"
#include "platform/ui/windowPlacement.h"

namespace pos {

namespace {

// The camera picture of a registration, before it becomes the member's photo.
const QString kCameraBase = QStringLiteral("jxc");
// One format serves display, reading and parsing, so the text dateText produces is the text dateOf
// parses, and default dates round-trip.
constexpr const char* kDateFormat = "yyyy-MM-dd";
// The preview label has this fixed size, and showPreview fits pictures inside it while keeping
// their proportions: a 600×600 picture is shown at 120×120, and a 300×600 one at 75×150.
const QSize kPreviewSize(120, 150);

// Every text field is made here, so each gets its length cap when it is created.
QLineEdit* textField(QWidget* parent, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(maxLength);
    return edit;
}

// The pattern also accepts the empty string, so the optional phone fields can stay blank. The
// pattern sets no upper count; the length cap comes from maxLength.
QLineEdit* digitsField(QWidget* parent, int maxLength) {
    QLineEdit* edit = textField(parent, maxLength);
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

// Password fields hold at most 16 characters and show only the mask.
QLineEdit* passwordField(QWidget* parent) {
    QLineEdit* edit = textField(parent, 16);
    edit->setEchoMode(QLineEdit::Password);
    // The mask character is a style property; the platform's own would be a dot.
    edit->setStyleSheet("QLineEdit { lineedit-password-character: 42; }");
    return edit;
}

QDateEdit* dateField(QWidget* parent) {
    auto* edit = new QDateEdit(parent);
    edit->setDisplayFormat(kDateFormat);
    edit->setCalendarPopup(true);
    return edit;
}

QString text(const std::string& s) { return QString::fromStdString(s); }
std::string typed(const QLineEdit* edit) { return edit->text().toStdString(); }
std::string dateText(const QDateEdit* edit) {
    return edit->date().toString(kDateFormat).toStdString();
}
// A string that does not match kDateFormat gives an invalid QDate.
QDate dateOf(const std::string& s) { return QDate::fromString(text(s), kDateFormat); }

// Combo rows are added in list order, so currentIndex maps straight back into the same ComboItems
// for getComboValue. An empty list leaves index -1, meaning nothing is selected.
void fill(QComboBox* box, const ComboItems& items) {
    box->clear();
    for (const ComboItem& item : items) box->addItem(text(item.text));
    box->setCurrentIndex(items.empty() ? -1 : 0);
}

// A label and its field in a grid of two pairs a row.
void addPair(QGridLayout* grid, int row, int pair, const char* caption, QWidget* field,
             int span = 1) {
    // Pair 0 uses grid columns 0 and 1, and pair 1 uses columns 2 and 3. A span of 3 from column 1
    // covers columns 1 to 3, as the address and note rows do. The label shares the field's parent,
    // so it sits in the same group box.
    auto* label = new QLabel(QString::fromUtf8(caption), field->parentWidget());
    grid->addWidget(label, row, pair * 2, Qt::AlignRight);
    grid->addWidget(field, row, pair * 2 + 1, 1, span);
}

}  // namespace

// The qualified pos::pictureFolder() calls the free function, not the member of the same name that
// it initialises.
TF_Hygl_Add::TF_Hygl_Add(PosContext& ctx, QWidget* parent)
    : QDialog(parent), pictureFolder(pos::pictureFolder()), ctx_(ctx) {
    setWindowTitle(QStringLiteral("增加会员信息"));
    setModal(true);
    // A cancelled dialog returns an empty string, and browsePhoto takes that as no change. The
    // member can be reassigned to supply the path another way.
    choosePictureFile = [this] {
        return QFileDialog::getOpenFileName(
            this, QStringLiteral("选择会员照片"), QString(),
            QStringLiteral("图片文件 (*.bmp *.jpg *.png *.gif *.BMP *.JPG *.PNG *.GIF)"));
    };

    // The fields are made in the order Enter moves through them.
    groupMember = new QGroupBox(QStringLiteral("会员信息"), this);
    hy_bh = textField(groupMember, 32);
    hy_name = textField(groupMember, 32);
    hy_mm = passwordField(groupMember);
    hy_mm1 = passwordField(groupMember);
    // Points are whole numbers of at most eight characters.
    hy_jf = new CurrencyEdit(groupMember);
    hy_jf->setDecimals(0);
    hy_jf->setMaxLength(8);
    hy_jf->setDisplayPattern(QStringLiteral("0;-0"));
    // This pattern holds only until the first opening, when setInitValue reformats the edit from
    // the system parameters.
    hy_zhje = new CurrencyEdit(groupMember);
    hy_zhje->setDisplayPattern(QStringLiteral("￥,0.00;￥-,0.00"));
    comHyfl = new QComboBox(groupMember);
    comHyyh = new QComboBox(groupMember);
    chkStatus = new QCheckBox(QStringLiteral("启用该会员卡"), groupMember);
    chkSj = new QCheckBox(QStringLiteral("该会员卡按积分自动升级"), groupMember);
    chkQx = new QCheckBox(QStringLiteral("该会员有失效日期"), groupMember);
    hy_dqrq = dateField(groupMember);
    auto* member = new QGridLayout(groupMember);
    addPair(member, 0, 0, "会员卡号：", hy_bh);
    addPair(member, 0, 1, "会员姓名：", hy_name);
    addPair(member, 1, 0, "会员密码：", hy_mm);
    addPair(member, 1, 1, "确认密码：", hy_mm1);
    addPair(member, 2, 0, "会员积分：", hy_jf);
    addPair(member, 2, 1, "储值金额：", hy_zhje);
    addPair(member, 3, 0, "会员等级：", comHyfl);
    addPair(member, 3, 1, "优惠方式：", comHyyh);
    // The checkboxes take field columns 1 and 3 with no caption. The expiry checkbox shares row 5
    // with the expiry date pair in columns 2 and 3.
    member->addWidget(chkStatus, 4, 1);
    member->addWidget(chkSj, 4, 3);
    member->addWidget(chkQx, 5, 1);
    addPair(member, 5, 1, "失效日期：", hy_dqrq);
    // Only the field columns stretch, so the captions keep their natural width.
    member->setColumnStretch(1, 1);
    member->setColumnStretch(3, 1);

    groupMore = new QGroupBox(QStringLiteral("会员附加信息(可选)"), this);
    comSex = new QComboBox(groupMore);
    comSex->addItems({QStringLiteral("男"), QStringLiteral("女")});
    hy_sr = dateField(groupMore);
    hy_mobile = digitsField(groupMore, 16);
    hy_tele = digitsField(groupMore, 32);
    hy_zjlx = textField(groupMore, 64);
    hy_zjhm = textField(groupMore, 64);
    hy_email = textField(groupMore, 64);
    hy_jrrq = dateField(groupMore);
    hy_address = textField(groupMore, 64);
    hy_dwzy = textField(groupMore, 64);
    hy_qtxx = textField(groupMore, 64);
    hy_note = textField(groupMore, 64);
    // The path is filled by the choice of a file, never typed, and kept whole.
    tpic = new QLineEdit(groupMore);
    tpic->setReadOnly(true);
    btnPic = new QToolButton(groupMore);
    btnPic->setText(QStringLiteral("操作"));
    // InstantPopup opens the menu on any click, so the button has no action of its own.
    btnPic->setPopupMode(QToolButton::InstantPopup);
    auto* photoMenu = new QMenu(btnPic);
    actTake = photoMenu->addAction(QStringLiteral("拍照(&X)"), this, &TF_Hygl_Add::takePhoto);
    actBrowse = photoMenu->addAction(QStringLiteral("浏览(&Y)"), this, &TF_Hygl_Add::browsePhoto);
    actClear = photoMenu->addAction(QStringLiteral("清除(&Z)"), this, &TF_Hygl_Add::clearPhoto);
    btnPic->setMenu(photoMenu);
    picPreview = new QLabel(groupMore);
    picPreview->setFixedSize(kPreviewSize);
    picPreview->setAlignment(Qt::AlignCenter);
    picPreview->setFrameShape(QFrame::StyledPanel);
    // Seen as a box whatever the skin makes of frames.
    picPreview->setStyleSheet("QLabel { border: 1px solid #9aa5b1; background: #ffffff; }");
    auto* more = new QGridLayout(groupMore);
    addPair(more, 0, 0, "会员性别：", comSex);
    addPair(more, 0, 1, "会员生日：", hy_sr);
    addPair(more, 1, 0, "移动电话：", hy_mobile);
    addPair(more, 1, 1, "固定电话：", hy_tele);
    addPair(more, 2, 0, "证件类型：", hy_zjlx);
    addPair(more, 2, 1, "证件号码：", hy_zjhm);
    addPair(more, 3, 0, "电子邮件：", hy_email);
    addPair(more, 3, 1, "加入日期：", hy_jrrq);
    addPair(more, 4, 0, "联系地址：", hy_address, 3);
    addPair(more, 5, 0, "单位职业：", hy_dwzy);
    addPair(more, 5, 1, "其他信息：", hy_qtxx);
    addPair(more, 6, 0, "备注信息：", hy_note, 3);
    auto* picRow = new QHBoxLayout;
    picRow->addWidget(tpic, 1);
    picRow->addWidget(btnPic);
    more->addWidget(new QLabel(QStringLiteral("会员照片："), groupMore), 7, 0, Qt::AlignRight);
    more->addLayout(picRow, 7, 1, 1, 3);
    // The preview takes column 4 across rows 0 to 7, to the right of every field.
    more->addWidget(picPreview, 0, 4, 8, 1, Qt::AlignTop);
    more->setColumnStretch(1, 1);
    more->setColumnStretch(3, 1);

    btnSave = new QPushButton(QStringLiteral("保存(F5)"), this);
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    // Enter moves between the fields; no button may take it as the default.
    btnSave->setAutoDefault(false);
    btnExit->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    auto* page = new QVBoxLayout(this);
    page->addWidget(groupMember);
    page->addWidget(groupMore);
    page->addLayout(buttons);

    connect(chkQx, &QCheckBox::toggled, hy_dqrq, &QWidget::setEnabled);
    // Turning automatic upgrade on forgets the last checked value, so the points already typed are
    // checked at once. Turning it off checks nothing.
    connect(chkSj, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) return;
        checkedPoints_.reset();
        checkClassForPoints();
    });
    // Checked when the points are left, not at every digit typed.
    connect(hy_jf, &QLineEdit::editingFinished, this, [this] {
        // An empty checkedPoints_ never equals a value, so the check runs after a reset.
        // Otherwise, if 500 was checked and the cashier passes through the field again without
        // changing it, no second message appears.
        if (checkedPoints_ != hy_jf->value()) checkClassForPoints();
    });
    connect(btnSave, &QPushButton::clicked, this, &TF_Hygl_Add::save);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    // The window handles its keys before any of its controls does.
    installEventFilter(this);
    // Only widgets that exist now are filtered. The fee and photo windows, made later as children,
    // are not.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// The folder is copied on every call, so a change to pictureFolder after construction still
// reaches the photo window.
TF_Spxxgl_Pic* TF_Hygl_Add::photoWindow() {
    if (!photoWindow_) photoWindow_ = new TF_Spxxgl_Pic(ctx_, this);
    photoWindow_->pictureFolder = pictureFolder;
    return photoWindow_;
}

void TF_Hygl_Add::showEvent(QShowEvent* e) {
    // Every opening starts afresh; a window restored from the task bar keeps what was typed.
    if (!e->spontaneous()) {
        // The reset runs before the base show, so the window never appears with the previous
        // member's values.
        setInitValue();
        centerOnScreen(*this);
    }
    QDialog::showEvent(e);
    // Focus is set after the base showEvent, once the field is shown and can take it.
    if (!e->spontaneous()) hy_bh->setFocus();
}

void TF_Hygl_Add::setInitValue() {
    const NewMember d = newMemberDefaults(ctx_);
    for (QLineEdit* edit : {hy_bh, hy_name, hy_mm, hy_mm1, hy_mobile, hy_tele, hy_zjlx, hy_zjhm,
                            hy_email, hy_address, hy_dwzy, hy_qtxx, hy_note, tpic})
        edit->clear();
    hy_jf->setValue(0);
    // The format is applied before the value, so the zero is shown in the configured price format.
    setPriceEditFormat(*hy_zhje, ctx_.params);
    hy_zhje->setValue(0);
    // The class and group lists are reloaded at each opening. classes_ and groups_ stay the lists
    // that the combo indices refer to.
    classes_ = fillCodeCombo(ctx_, "jxc_hyfl", "hl_name", "hl_sn", "id", "");
    fill(comHyfl, classes_);
    groups_ = fillCodeCombo(ctx_, "jxc_hyyh", "hh_name", "hh_sn", "id", "");
    fill(comHyyh, groups_);
    chkStatus->setChecked(d.enabled);
    {
        const QSignalBlocker quiet(chkSj);  // no class check before anything was typed
        chkSj->setChecked(d.classByPoints);
    }
    chkQx->setChecked(d.hasExpiry);
    // toggled fires only on a change. If chkQx already had this state, the connection would not
    // set the date's enabled state, so it is set here directly.
    hy_dqrq->setEnabled(d.hasExpiry);
    hy_dqrq->setDate(dateOf(d.expiry));
    comSex->setCurrentText(text(d.sex));
    hy_sr->setDate(dateOf(d.birthday));
    hy_jrrq->setDate(dateOf(d.joined));
    // No photo is carried over from a previous registration.
    picPreview->clear();
    cameraPicture_.clear();
    chosenFile_.clear();
    checkedPoints_ = hy_jf->value();  // points passed over unchanged are not checked
}

// The expiry date is read whether or not chkQx is checked; hasExpiry carries that choice. Both
// password fields are passed, and comparing them is left to the registration.
NewMember TF_Hygl_Add::typedMember() const {
    NewMember m;
    m.card = typed(hy_bh);
    m.name = typed(hy_name);
    m.password = typed(hy_mm);
    m.passwordAgain = typed(hy_mm1);
    m.points = hy_jf->value();
    m.storedValue = Money::fromDouble(hy_zhje->value());
    m.classCode = getComboValue(classes_, comHyfl->currentIndex());
    m.bonusGroup = getComboValue(groups_, comHyyh->currentIndex());
    m.enabled = chkStatus->isChecked();
    m.classByPoints = chkSj->isChecked();
    m.hasExpiry = chkQx->isChecked();
    m.expiry = dateText(hy_dqrq);
    m.birthday = dateText(hy_sr);
    m.joined = dateText(hy_jrrq);
    m.sex = comSex->currentText().toStdString();
    m.mobile = typed(hy_mobile);
    m.tele = typed(hy_tele);
    m.idKind = typed(hy_zjlx);
    m.idNumber = typed(hy_zjhm);
    m.email = typed(hy_email);
    m.address = typed(hy_address);
    m.work = typed(hy_dwzy);
    m.other = typed(hy_qtxx);
    m.note = typed(hy_note);
    return m;
}

// The points are recorded before the lookup, so a value already refused does not raise the message
// again when the field is next left unchanged. For example, points of 0 with no class covering 0
// bring the message and put the focus back on the points.
void TF_Hygl_Add::checkClassForPoints() {
    if (!chkSj->isChecked()) return;
    checkedPoints_ = hy_jf->value();
    if (!classCoveringPoints(ctx_, hy_jf->value()).empty()) return;
    ctx_.messages.inform(kNoClassForPointsMessage);
    hy_jf->setFocus();
}

// The path is rebuilt from the folder each time, using the fixed name that takePhoto records.
QString TF_Hygl_Add::cameraPicturePath() const {
    return QDir(pictureFolder).filePath(cameraPicture_);
}

void TF_Hygl_Add::showPreview(const QString& path) {
    const QImage picture(path);
    // A missing or unreadable file clears the preview instead of leaving an earlier picture on
    // show.
    if (picture.isNull()) {
        picPreview->clear();
        return;
    }
    picPreview->setPixmap(QPixmap::fromImage(
        picture.scaled(kPreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TF_Hygl_Add::takePhoto() {
    const QString path = photoWindow()->takePicture(kCameraBase);
    // One photo at a time: the camera's replaces a file chosen before.
    tpic->clear();
    chosenFile_.clear();
    // An empty path from a cancelled take also forgets an earlier camera picture, so no photo
    // remains.
    if (path.isEmpty()) {
        cameraPicture_.clear();
        picPreview->clear();
        return;
    }
    // Only the file name is kept; cameraPicturePath joins it to pictureFolder.
    cameraPicture_ = kCameraBase + ".jpg";
    showPreview(path);
}

void TF_Hygl_Add::browsePhoto() {
    const QString path = choosePictureFile();
    // Cancelling the dialog leaves the current photo as it is.
    if (path.isEmpty()) return;
    chosenFile_ = path;
    // Native separators are used only for display; chosenFile_ keeps the path as returned.
    tpic->setText(QDir::toNativeSeparators(path));
    showPreview(path);
    cameraPicture_.clear();
}

void TF_Hygl_Add::clearPhoto() {
    // The question is asked only when a camera picture is actually on disk. Answering No keeps
    // everything. A chosen file is never deleted, only forgotten.
    if (!cameraPicture_.isEmpty() && QFileInfo::exists(cameraPicturePath())) {
        if (ctx_.messages.askYesNo("您确定要删除当前会员的照片吗？") != Answer::Yes) return;
        QFile::remove(cameraPicturePath());
    }
    picPreview->clear();
    tpic->clear();
    chosenFile_.clear();
    cameraPicture_.clear();
}

void TF_Hygl_Add::savePhoto(const std::string& memberSn) {
    // The camera picture takes precedence over a chosen file. A member number "000123" gives
    // "HY000123.jpg".
    const QString source = cameraPicture_.isEmpty() ? chosenFile_ : cameraPicturePath();
    const QString name = "HY" + text(memberSn) + ".jpg";
    // writtenPhoto_ is set only when savePic succeeds, so the clean-up in save removes only a file
    // this save wrote.
    if (savePic(pictureFolder, source, name)) writtenPhoto_ = QDir(pictureFolder).filePath(name);
}

void TF_Hygl_Add::save() {
    // Key handling can still reach save, and this guard makes it do nothing while the window is
    // not shown.
    if (!isVisible()) return;
    RegistrationSteps steps;
    steps.collectFee = [this](const FeeDue& due) {
        if (!feeWindow_) feeWindow_ = new TF_Hygl_Sf(ctx_, this);
        return feeWindow_->collect(due);
    };
    // The photo step is left empty when there is no photo to write.
    if (!cameraPicture_.isEmpty() || !chosenFile_.isEmpty())
        steps.savePhoto = [this](const std::string& sn) { savePhoto(sn); };
    steps.printSlip = [this](const std::string& number, int copies) {
        printTopUpSlip(ctx_, number, copies, this);
    };
    // A photo written for a registration that did not complete goes again.
    writtenPhoto_.clear();
    std::optional<std::string> sn;
    try {
        sn = registerMember(ctx_, typedMember(), steps);
    } catch (...) {
        // The photo is removed and the exception passes on unchanged.
        if (!writtenPhoto_.isEmpty()) QFile::remove(writtenPhoto_);
        throw;
    }
    // No number means the registration did not complete. The written photo goes, and the window
    // stays open with what was typed.
    if (!sn) {
        if (!writtenPhoto_.isEmpty()) QFile::remove(writtenPhoto_);
        return;
    }
    // The camera picture is the member's photo now.
    if (!cameraPicture_.isEmpty()) QFile::remove(cameraPicturePath());
    // Only a completed registration closes the window, with Accepted.
    accept();
}

bool TF_Hygl_Add::eventFilter(QObject* watched, QEvent* event) {
    // A key that handleDialogKey takes, with save as its save action, stops here; anything else
    // goes to the base filter.
    if (handleDialogKey(*this, event, [this] { save(); })) return true;
    return QDialog::eventFilter(watched, event);
}

}  // namespace pos
