/*
 * Builds the floating panel that edits the selected sale line and keeps its own copy of the
 * LineEditPanel while it is open. open fills the editors from a panel, and typed writes the
 * editors back into that copy. On each key release, the event filter recomputes the price from the
 * rate, or the rate from the price, through rateEdited and priceEdited. Key presses on the panel's
 * widgets go to keyDown, which maps Enter, Esc, F5, F7 and F8 to saving, leaving and the two check
 * boxes. onSave and onExit are set by the owning window.
 */
#include "sales/ui/lineEditBox.h"

#include <QHBoxLayout>

#include "common/ui/currencyEdit.h"
#include "common/ui/numberFormatting.h"
#include "database/value.h"
#include "sales/ui/captions.h"

namespace pos {

namespace {
// The longest number the panel takes: a price or quantity as long as a tender
// field, a rate such as "99.9999".
constexpr int kPanelNumberLength = 10;
constexpr int kPanelRateLength = 7;
}  // namespace

LineEditBox::LineEditBox(QWidget* parent) : QFrame(parent) {
    setObjectName("RzPanel_Spsl");
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    auto* edit = new QGridLayout(this);
    spName = new QLabel(this);
    spName->setWordWrap(true);
    spyj = new CurrencyEdit(this);
    spyj->setReadOnly(true);
    spdj = new CurrencyEdit(this);
    chkDj = new QCheckBox("永久改变该商品的价格(F7)", this);
    dzl = new CurrencyEdit(this);
    // The rate keeps four decimals while its display pattern shows two.
    dzl->setDecimals(4);
    dzl->setDisplayPattern("0.00;0.00");
    chkZdzk = new QCheckBox("整单折扣(F8)", this);
    spSl = new QLabel(this);
    xsl = new CurrencyEdit(this);
    btnSave = new QPushButton("确定(F5)", this);
    btnExit = new QPushButton("退出(Esc)", this);
    const std::initializer_list<std::pair<QWidget*, const char*>> named = {
        {spName, "spName"},   {spyj, "spyj"},       {spdj, "spdj"}, {chkDj, "chkDj"},
        {dzl, "dzl"},         {chkZdzk, "chkZdzk"}, {spSl, "spSl"}, {xsl, "xsl"},
        {btnSave, "btnSave"}, {btnExit, "btnExit"}};
    for (const auto& [w, name] : named) w->setObjectName(name);
    // r counts rows down the grid; each check box and the button row span both columns of a row of
    // their own.
    int r = 0;
    edit->addWidget(caption("商品名称：", this), r, 0);
    edit->addWidget(spName, r++, 1);
    edit->addWidget(caption("商品原价：", this), r, 0);
    edit->addWidget(spyj, r++, 1);
    edit->addWidget(caption("商品单价：", this), r, 0);
    edit->addWidget(spdj, r++, 1);
    edit->addWidget(chkDj, r++, 0, 1, 2);
    edit->addWidget(caption("折  扣  率：", this), r, 0);
    edit->addWidget(dzl, r++, 1);
    edit->addWidget(chkZdzk, r++, 0, 1, 2);
    edit->addWidget(caption("原  数  量：", this), r, 0);
    edit->addWidget(spSl, r++, 1);
    edit->addWidget(caption("新  数  量：", this), r, 0);
    edit->addWidget(xsl, r++, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    edit->addLayout(buttons, r, 0, 1, 2);
    // The panel starts hidden; the owner positions it and shows it after open.
    setFixedSize(280, 320);
    hide();
    // The filter watches every editor, check box and button but not the two labels, so a key
    // pressed in any focusable part reaches keyDown.
    for (QWidget* w :
         std::initializer_list<QWidget*>{spyj, spdj, chkDj, dzl, chkZdzk, xsl, btnSave, btnExit})
        w->installEventFilter(this);
    connect(btnSave, &QPushButton::clicked, this, [this] { onSave(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { onExit(); });
}

void LineEditBox::open(const LineEditPanel& panel) {
    panel_ = panel;
    spName->setText(QString::fromStdString(panel.goodsName));
    spyj->setValue(panel.listPrice);
    spdj->setValue(panel.price);
    dzl->setValue(panel.rate);
    spSl->setText(QString::fromStdString(formatNumber(panel.currentQty)));
    xsl->setValue(panel.newQty);
    chkDj->setChecked(false);
    chkZdzk->setChecked(false);
    // When prices may not be edited, only the quantity stays live, and typed then reads both
    // disabled check boxes as unticked.
    for (QWidget* w : std::initializer_list<QWidget*>{spdj, dzl, chkDj, chkZdzk})
        w->setEnabled(panel.priceEditable);
}

LineEditPanel* LineEditBox::typed() {
    // Before the first open there is no panel, and callers get null.
    if (!panel_) return nullptr;
    panel_->listPrice = spyj->value();
    panel_->price = spdj->value();
    panel_->rate = dzl->value();
    panel_->newQty = typedQuantity(xsl->value());
    panel_->permanentPrice = chkDj->isEnabled() && chkDj->isChecked();
    panel_->wholeSale = chkZdzk->isEnabled() && chkZdzk->isChecked();
    // The pointer refers to the box's kept copy, not to the panel that was passed to open.
    return &*panel_;
}

void LineEditBox::applyNumberFormats(const SystemParameters& params) {
    setQtyEditFormat(*xsl, params);
    setPriceEditFormat(*spyj, params);
    setPriceEditFormat(*spdj, params);
    // No longer than a tender field: what the panel takes, the payment can hold.
    for (CurrencyEdit* e : {spdj, xsl}) e->setMaxLength(kPanelNumberLength);
    dzl->setMaxLength(kPanelRateLength);
}

void LineEditBox::untickWholeSale() { chkZdzk->setChecked(false); }

bool LineEditBox::keyDown(QKeyEvent* key, bool inQuantity) {
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter in the new quantity saves; anywhere else it moves focus to the next field.
            if (inQuantity || xsl->hasFocus())
                onSave();
            else
                focusNextChild();
            return true;
        case Qt::Key_Escape:
            onExit();
            return true;
        case Qt::Key_F7:
            // A disabled box ignores F7, but the key is still consumed.
            if (chkDj->isEnabled()) chkDj->toggle();
            return true;
        case Qt::Key_F8:
            if (chkZdzk->isEnabled()) chkZdzk->toggle();
            return true;
        case Qt::Key_F5:
            onSave();
            return true;
        default:
            return false;
    }
}

bool LineEditBox::eventFilter(QObject* watched, QEvent* event) {
    // Release is used rather than press, so the edit already holds the new character when the
    // other value is recomputed.
    if (event->type() == QEvent::KeyRelease && isVisible() && panel_) {
        if (watched == dzl) {
            panel_->rate = dzl->value();
            rateEdited(*panel_);
            // Only the other field is written back, so the field being typed in is not
            // overwritten.
            spdj->setValue(panel_->price);
        } else if (watched == spdj) {
            panel_->price = spdj->value();
            priceEdited(*panel_);
            dzl->setValue(panel_->rate);
        }
    }
    // Panel keys are swallowed only while the panel is visible; any other key reaches the widget
    // as usual.
    if (event->type() == QEvent::KeyPress && isVisible() &&
        keyDown(static_cast<QKeyEvent*>(event), watched == xsl))
        return true;
    return QFrame::eventFilter(watched, event);
}

}  // namespace pos
