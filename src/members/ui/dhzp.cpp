/*
 * A modal Qt dialog for redeeming gifts against a member's points. The widgets only display and
 * forward; redemption_ holds the document: its number, the member or walk-in state, the warehouses
 * and the lines. Enter in the member field looks the member up, and typing in the gift field
 * searches Q_GoodsCX into the picker, whose chosen row becomes a line. The quantity panel edits a
 * line, and confirm posts the document and shows a fresh one. Every close passes through done,
 * where redemption_.close may keep the window open, and all keys are handled first by the window's
 * event filter.
 */
#include "members/ui/dhzp.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "common/ui/currencyEdit.h"
#include "common/ui/gridFooterBar.h"
#include "common/ui/grids.h"
#include "common/ui/inputValidator.h"
#include "common/ui/numberFormatting.h"
#include "common/ui/quantityPanel.h"
#include "common/ui/queryModel.h"
#include "common/ui/summedGrid.h"
#include "database/dataModule.h"
#include "database/posContext.h"
#include "platform/ui/dialogKeys.h"
#include "platform/ui/windowPlacement.h"

namespace pos {

namespace {

// Columns of the redemption lines read from Q_Dhzp.
const std::vector<QueryModel::Column> kLineColumns = {{"赠品编号", "g_sn"},
                                                      {"赠品名称", "g_name"},
                                                      {"兑换积分", "dh_zpjf"},
                                                      {"数量", "dh_sl"},
                                                      {"总积分", "dh_jf"}};

// Columns of the gift picker read from Q_GoodsCX, the same query searchGifts fills and pickGift
// reads by row.
const std::vector<QueryModel::Column> kGiftColumns = {
    {"商品编号", "g_sn"},    {"商品名称", "g_name"}, {"兑换积分", "g_zpjf"}, {"单位", "dw_name"},
    {"款型说明", "gg_name"}, {"颜色", "color_name"}, {"当前库存", "kc_sl"}};

QString text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TF_Dhzp::TF_Dhzp(PosContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx), redemption_(ctx) {
    setWindowTitle(QStringLiteral("兑换赠品"));
    setModal(true);
    resize(820, 560);

    // Top panel: the number and the member.
    gldjh = new QLabel(this);
    gldjh->setStyleSheet("color: #c0392b; font-weight: bold;");
    thybh = new QLineEdit(this);
    thybh->setValidator(new RefusedCharacters(thybh));
    chkGk = new QCheckBox(QStringLiteral("普通顾客(F7)"), this);
    hyBh = new QLabel(this);
    hyName = new QLabel(this);
    hyLevel = new QLabel(this);
    hyJf = new QLabel(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("兑换单号："), this));
    top->addWidget(gldjh);
    top->addSpacing(16);
    top->addWidget(new QLabel(QStringLiteral("会员卡号或电话(F6)："), this));
    top->addWidget(thybh, 1);
    top->addWidget(chkGk);
    auto* memberRow = new QHBoxLayout;
    const std::pair<const char*, QLabel*> memberLabels[] = {{"会员编号：", hyBh},
                                                            {"会员名称：", hyName},
                                                            {"会员级别：", hyLevel},
                                                            {"会员积分：", hyJf}};
    for (const auto& [caption, label] : memberLabels) {
        label->setMinimumWidth(100);
        memberRow->addWidget(new QLabel(QString::fromUtf8(caption), this));
        memberRow->addWidget(label);
    }
    memberRow->addStretch();

    // Second panel: the gift, the warehouse and the buttons.
    tzpmc = new QLineEdit(this);
    btnPick = new QToolButton(this);
    btnPick->setText(QStringLiteral("..."));
    btnPick->setToolTip(QStringLiteral("选择赠品"));
    comCk = new QComboBox(this);
    btnDelete = dialogButton("删除(F3)", this);
    btnQuantity = dialogButton("数量(F4)", this);
    btnConfirm = dialogButton("确定(F5)", this);
    btnExit = dialogButton("退出(Esc)", this);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("赠品名称(F2)："), this));
    bar->addWidget(tzpmc, 1);
    bar->addWidget(btnPick);
    bar->addWidget(new QLabel(QStringLiteral("选择仓库："), this));
    bar->addWidget(comCk);
    for (QWidget* b : {btnDelete, btnQuantity, btnConfirm, btnExit}) bar->addWidget(b);

    // The gift picker.
    RzPanel_Goods = new QFrame(this);
    RzPanel_Goods->setFrameShape(QFrame::StyledPanel);
    cxGrid2 = makeReadOnlyGrid(RzPanel_Goods, 24);
    goodsModel = new QueryModel(ctx_.db.Q_GoodsCX, kGiftColumns, this);
    cxGrid2->setModel(goodsModel);
    cxGrid2->horizontalHeader()->setStretchLastSection(true);
    btnPickOk = dialogButton("确定(F5)", RzPanel_Goods);
    btnPickExit = dialogButton("退出(Esc)", RzPanel_Goods);
    auto* pickButtons = new QHBoxLayout;
    pickButtons->addStretch();
    pickButtons->addWidget(btnPickOk);
    pickButtons->addWidget(btnPickExit);
    auto* pickLayout = new QVBoxLayout(RzPanel_Goods);
    pickLayout->addWidget(cxGrid2);
    pickLayout->addLayout(pickButtons);

    // The quantity panel.
    RzPanel_Sl = new QuantityPanel({}, this);
    // The quantity panel calls back here on save; its widgets are kept under the names below.
    RzPanel_Sl->save = [this] { saveQuantity(); };
    slName = RzPanel_Sl->name;
    slOld = RzPanel_Sl->old;
    xsl = RzPanel_Sl->quantity;
    btnSlOk = RzPanel_Sl->btnOk;
    btnSlExit = RzPanel_Sl->btnLeave;

    // The lines.
    lines_ = new SummedGrid(*this, ctx_.db.Q_Dhzp, kLineColumns, {{"dh_sl", "dh_jf"}});
    cxGrid1 = lines_->view;
    linesModel = lines_->model;
    footer = lines_->footer;

    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addLayout(memberRow);
    page->addLayout(bar);
    page->addWidget(RzPanel_Goods, 2);
    page->addWidget(RzPanel_Sl);
    page->addWidget(cxGrid1, 3);
    page->addWidget(footer);

    connect(chkGk, &QCheckBox::toggled, this, &TF_Dhzp::walkInToggled);
    // textEdited fires only for typing, so the setText and clear calls in pickGift and
    // showDocument start no search.
    connect(tzpmc, &QLineEdit::textEdited, this, [this] { searchGifts(); });
    connect(btnPick, &QToolButton::clicked, this, &TF_Dhzp::showPicker);
    // The index goes straight into redemption_.warehouse. An open picker is searched again so its
    // stock matches the new warehouse.
    connect(comCk, &QComboBox::currentIndexChanged, this, [this](int index) {
        redemption_.warehouse = index;
        if (RzPanel_Goods->isVisible()) searchGifts();
    });
    connect(btnDelete, &QPushButton::clicked, this, &TF_Dhzp::deleteLine);
    connect(btnQuantity, &QPushButton::clicked, this, &TF_Dhzp::editQuantity);
    connect(btnConfirm, &QPushButton::clicked, this, &TF_Dhzp::confirm);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPickOk, &QPushButton::clicked, this, &TF_Dhzp::pickGift);
    connect(btnPickExit, &QPushButton::clicked, RzPanel_Goods, &QWidget::hide);
    connect(cxGrid2, &QTableView::doubleClicked, this, &TF_Dhzp::pickGift);

    // The window handles its keys before any of its controls does.
    installEventFilter(this);
    // Only widgets that exist at this point get the filter.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void TF_Dhzp::showEvent(QShowEvent* e) {
    // The document is activated before it is shown, so the number, warehouses and lines are
    // current.
    redemption_.activate();
    showDocument();
    const SystemParameters& p = ctx_.params;
    setQtyColumnFormat(*cxGrid1, linesModel->columnOf("dh_sl"), p);
    setQtyFooterFormat(*footer, linesModel->columnOf("dh_sl"), p);
    setQtyColumnFormat(*cxGrid2, goodsModel->columnOf("kc_sl"), p);
    setQtyEditFormat(*xsl, p);
    centerOnScreen(*this);
    QDialog::showEvent(e);
    // Focus is set after the base showEvent so that the member field keeps it.
    thybh->setFocus();
}

void TF_Dhzp::showDocument() {
    gldjh->setText(text(redemption_.number));
    {
        // Blocked so that showing the stored walk-in state does not call walkInToggled and
        // setWalkIn again.
        const QSignalBlocker quiet(chkGk);
        chkGk->setChecked(redemption_.walkIn);
    }
    thybh->clear();
    thybh->setEnabled(!redemption_.walkIn);
    tzpmc->clear();
    showMember();
    RzPanel_Goods->hide();
    RzPanel_Sl->hide();
    {
        // Blocked so that refilling the list does not call the warehouse handler with intermediate
        // indices.
        const QSignalBlocker quiet(comCk);
        comCk->clear();
        for (const ComboItem& item : redemption_.warehouses) comCk->addItem(text(item.text));
        comCk->setCurrentIndex(redemption_.warehouse);
    }
    showLines();
}

void TF_Dhzp::showMember() {
    const RedemptionMember& m = redemption_.member;
    hyBh->setText(text(m.card));
    hyName->setText(text(m.name));
    hyLevel->setText(text(m.level));
    hyJf->setText(text(m.points));
}

void TF_Dhzp::showLines() {
    lines_->show();
    // Whether the warehouse may still change is up to redemption_, after every redraw of the
    // lines.
    comCk->setEnabled(redemption_.warehouseEnabled());
}

void TF_Dhzp::lookUpMember() {
    const bool found = redemption_.lookUpMember(thybh->text().toStdString());
    // The panel shows whatever redemption_ now holds, found or not. A failed lookup empties the
    // field for retyping.
    showMember();
    if (found) {
        tzpmc->setFocus();
    } else {
        thybh->clear();
        thybh->setFocus();
    }
}

void TF_Dhzp::walkInToggled(bool on) {
    redemption_.setWalkIn(on);
    // A walk-in customer has no member text; the field is emptied and disabled until the box is
    // unchecked.
    if (on) thybh->clear();
    thybh->setEnabled(!on);
    showMember();
}

void TF_Dhzp::searchGifts() {
    redemption_.searchGifts(tzpmc->text().toStdString());
    goodsModel->reload();
    // The first row is selected so that Enter or F5 picks it without a click.
    if (goodsModel->rowCount() > 0) cxGrid2->selectRow(0);
    RzPanel_Goods->show();
}

void TF_Dhzp::showPicker() {
    searchGifts();
    cxGrid2->setFocus();
}

void TF_Dhzp::pickGift() {
    // With no current row the first one is used.
    const int row = cxGrid2->currentIndex().isValid() ? cxGrid2->currentIndex().row() : 0;
    const Query& gifts = ctx_.db.Q_GoodsCX;
    // The name is copied only when the row exists; adding the line is left to redemption_.addGift,
    // which is called either way.
    if (row < gifts.recordCount())
        tzpmc->setText(text(gifts.valueAt(row, gifts.columnIndex("g_name")).asText()));
    RzPanel_Goods->hide();
    redemption_.addGift(row);
    showLines();
    tzpmc->clear();
    tzpmc->setFocus();
}

// The current line, or row 0 when none is selected.
int TF_Dhzp::lineRow() const {
    const QModelIndex current = cxGrid1->currentIndex();
    return current.isValid() ? current.row() : 0;
}

void TF_Dhzp::deleteLine() {
    if (redemption_.deleteLine(lineRow())) showLines();
}

void TF_Dhzp::editQuantity() {
    if (!redemption_.hasLines()) return;
    const int row = lineRow();
    // The panel opens with the line's name, its quantity as text, and that quantity as a number, 0
    // when it does not parse.
    RzPanel_Sl->open(text(redemption_.lineName(row)), text(redemption_.lineQuantity(row)),
                     numberOrZero(redemption_.lineQuantity(row)));
}

void TF_Dhzp::saveQuantity() {
    const int row = lineRow();
    // A refused quantity leaves the panel open for another value.
    if (!redemption_.setQuantity(row, xsl->value())) return;
    RzPanel_Sl->hide();
    showLines();
    // The line is selected again after the redraw, so the cursor stays on the edited row.
    cxGrid1->selectRow(row);
}

void TF_Dhzp::confirm() {
    if (!redemption_.hasLines()) return;
    // Only a successful posting redraws, with the new document redrawn by showDocument; a failure
    // keeps the lines for another try.
    if (redemption_.confirm()) {
        showDocument();
        thybh->setFocus();
    }
}

// Esc, the exit button and any other close come here; Stay keeps the dialog open with its lines.
void TF_Dhzp::done(int result) {
    if (redemption_.close() == RedemptionClose::Stay) {
        showLines();
        return;
    }
    linesModel->reload();
    goodsModel->reload();
    QDialog::done(result);
}

bool TF_Dhzp::eventFilter(QObject* watched, QEvent* event) {
    // Events other than key presses take the normal path.
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // An open panel takes the confirming and the closing keys.
    if (RzPanel_Goods->isVisible()) {
        // Enter in the gift field goes to the picker first (below).
        if (key == Qt::Key_F5 || (enter && watched != tzpmc)) {
            pickGift();
            return true;
        }
        if (key == Qt::Key_Escape) {
            RzPanel_Goods->hide();
            tzpmc->setFocus();
            return true;
        }
    }
    // The quantity panel consumes its own keys before the window's shortcuts.
    if (RzPanel_Sl->takeKey(event)) return true;
    switch (key) {
        case Qt::Key_F2:
            tzpmc->setFocus();
            return true;
        case Qt::Key_F3:
            deleteLine();
            return true;
        case Qt::Key_F4:
            editQuantity();
            return true;
        case Qt::Key_F6:
            // F6 is consumed even when the member field is disabled for a walk-in customer.
            if (thybh->isEnabled()) thybh->setFocus();
            return true;
        case Qt::Key_F7:
            chkGk->toggle();
            return true;
        default:
            break;
    }
    if (enter && watched == thybh) {
        lookUpMember();
        return true;
    }
    if (enter && watched == tzpmc) {
        showPicker();
        return true;
    }
    // Remaining dialog keys go to handleDialogKey, with confirm as its confirming action.
    if (handleDialogKey(*this, event, [this] { confirm(); })) return true;
    return QDialog::eventFilter(watched, event);
}

}  // namespace pos
