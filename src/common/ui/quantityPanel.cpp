/*
 * Shows a line's name and its old quantity next to an edit for the new quantity, with OK and leave
 * buttons. open() fills the panel and focuses the edit. The owning window forwards key events to
 * takeKey. OK, Enter, F5 or the extra key each run the save callback that the owner assigns, while
 * leave and Esc only hide the panel.
 */
#include "common/ui/quantityPanel.h"

#include <QHBoxLayout>
#include <QKeyEvent>

#include "common/ui/currencyEdit.h"

namespace pos {

QPushButton* dialogButton(const char* caption, QWidget* parent) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setAutoDefault(false);
    return b;
}

QuantityPanel::QuantityPanel(const Captions& captions, QWidget* parent)
    : QFrame(parent), okKey_(captions.okKey) {
    setFrameShape(QFrame::StyledPanel);
    name = new QLabel(this);
    old = new QLabel(this);
    quantity = new CurrencyEdit(this);
    btnOk = dialogButton(captions.ok, this);
    btnLeave = dialogButton(captions.leave, this);
    auto* row = new QHBoxLayout(this);
    row->addWidget(new QLabel(QStringLiteral("商品名称："), this));
    row->addWidget(name, 1);
    row->addWidget(new QLabel(QStringLiteral("原  数  量："), this));
    row->addWidget(old);
    // Without this caption, the edit follows the old quantity with no label.
    if (captions.newQuantity)
        row->addWidget(new QLabel(QString::fromUtf8(captions.newQuantity), this));
    row->addWidget(quantity);
    row->addWidget(btnOk);
    row->addWidget(btnLeave);
    connect(btnOk, &QPushButton::clicked, this, [this] {
        if (save) save();
    });
    connect(btnLeave, &QPushButton::clicked, this, &QWidget::hide);
}

void QuantityPanel::open(const QString& lineName, const QString& oldQuantity, double current) {
    name->setText(lineName);
    old->setText(oldQuantity);
    quantity->setValue(current);
    show();
    quantity->setFocus();
    // Selecting the text lets the first typed digit replace the current quantity.
    quantity->selectAll();
}

bool QuantityPanel::takeKey(QEvent* event) {
    // When the panel is hidden, or the event is not a key press, takeKey returns false and the
    // window handles the event.
    if (!isVisible() || event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_F5 || key == Qt::Key_Return || key == Qt::Key_Enter ||
        (okKey_ && key == okKey_)) {
        if (save) save();
        return true;
    }
    if (key == Qt::Key_Escape) {
        hide();
        return true;
    }
    return false;
}

}  // namespace pos
