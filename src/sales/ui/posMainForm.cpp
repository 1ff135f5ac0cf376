/*
 * Implements the main sales window. It builds the menu strip, header combos, entry line, goods
 * lookup grid, sale grid with its footer, a bottom panel holding the member bar or key legend, the
 * floating line editor and the picture. Cashier keys and clicks are routed into the SaleScreen
 * held in sale_ and into the sale-flow functions. After each operation the window redraws itself
 * from sale_ and the shared queries through refresh, which sale_.changed also calls. The window
 * serves as the SalesWindowSetup for the start-up sequence, and its close passes through
 * closeSalesWindow before the application quits.
 */
#include "sales/ui/posMainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>
#include <map>

#include "common/operationLog.h"
#include "common/textGuards.h"
#include "common/ui/currencyEdit.h"
#include "common/ui/gridFooterBar.h"
#include "common/ui/grids.h"
#include "common/ui/inputValidator.h"
#include "common/ui/numberFormatting.h"
#include "common/ui/posprinset.h"
#include "common/ui/queryModel.h"
#include "common/ui/skinApplier.h"
#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "database/systemParameters.h"
#include "login/supervisor.h"
#include "login/ui/login.h"
#include "login/ui/posxs_login.h"
#include "login/ui/pwdmodi.h"
#include "members/memberSelection.h"
#include "members/ui/dhzp.h"
#include "members/ui/hygl_add.h"
#include "members/ui/hyxf.h"
#include "members/ui/posxs_selehy.h"
#include "platform/clock.h"
#include "platform/makerInfo.h"
#include "platform/messages.h"
#include "platform/printing.h"
#include "platform/programDir.h"
#include "sales/heldSales.h"
#include "sales/saleFlow.h"
#include "sales/ui/captions.h"
#include "sales/ui/keyCodes.h"
#include "sales/ui/poskey.h"
#include "sales/ui/posxs_cfy.h"
#include "sales/ui/posxs_jg.h"
#include "sales/ui/xtsd.h"

namespace pos {

namespace {

// Columns of the sale grid, each a caption and a field of Q_Posxs; fitSaleColumns weights them by
// field name.
const std::vector<QueryModel::Column> kSaleColumns = {
    {"商品编号", "g_sn"},    {"商品名称", "g_name"},     {"单位", "dw_name"},
    {"规格型号", "gg_name"}, {"生产厂商", "g_sccs"},     {"单价", "ls_dj"},
    {"折扣", "ls_dzl"},      {"折后价", "ls_dhdj"},      {"数量", "ls_sl"},
    {"金额", "ls_zje"},      {"批准文号", "color_name"}, {"生产批号", "t_ph"},
    {"生产日期", "t_scrq"},  {"有效期至", "t_yxq"},      {"灭菌批号", "t_mjph"},
    {"库位", "hj_name"}};

// Columns of the goods lookup grid over Q_PosGoods. Some field names differ from the sale grid's,
// such as dwname for the unit.
const std::vector<QueryModel::Column> kLookupColumns = {
    {"商品编号", "g_sn"},    {"商品名称", "g_name"},     {"单位", "dwname"},
    {"商品规格", "gg_name"}, {"批准文号", "color_name"}, {"生产厂商", "g_sccs"},
    {"售价", "g_sj"},        {"当前库存", "t_sl"},       {"生产批号", "t_ph"},
    {"生产日期", "t_scrq"},  {"有效期至", "t_yxq"},      {"灭菌批号", "t_mjph"},
    {"所在库位", "hj_name"}};

// Refills a combo without emitting currentIndexChanged, so refresh does not write the index back
// into sale_. Each item's data is the comboS of its object, or empty when the item has none.
void fill(QComboBox* box, const ComboItems& items, int selected) {
    box->blockSignals(true);
    box->clear();
    for (const ComboItem& i : items)
        box->addItem(QString::fromStdString(i.text),
                     QString::fromStdString(i.object ? i.object->comboS : ""));
    box->setCurrentIndex(selected);
    box->blockSignals(false);
}

// Seconds without a key before the till counts as idle.
constexpr int kIdleCheckpointMs = 5000;

}  // namespace

// sale_ takes checkout_->display(), which works only because checkout_ is declared, and so
// initialised, before sale_.
TF_PosMainForm::TF_PosMainForm(PosContext& ctx, std::unique_ptr<SalesWindowCheckout> checkout,
                               QWidget* parent)
    : QMainWindow(parent),
      ctx_(ctx),
      checkout_(std::move(checkout)),
      sale_(ctx, checkout_->display()) {
    buildLayout();
    // The window shows the sale: whatever an operation changed is shown again.
    sale_.changed = [this] { refresh(); };
    registration_ = std::make_unique<QtRegistrationPrompt>(ctx_, this);
    supervisor_ = std::make_unique<QtSupervisorPrompt>(ctx_, this);
    connect(&clockTimer_, &QTimer::timeout, this, &TF_PosMainForm::tickClock);
    // The idle timer is single-shot and restarted on every key press, so the checkpoint runs once
    // after 5000 ms without keys, not on a cycle.
    idleTimer_.setSingleShot(true);
    idleTimer_.setInterval(kIdleCheckpointMs);
    connect(&idleTimer_, &QTimer::timeout, this, [this] { ctx_.db.backend().checkpoint(); });
    // The window stays hidden until showWindow runs in the start-up sequence.
    hide();
}

TF_PosMainForm::~TF_PosMainForm() = default;

void TF_PosMainForm::buildLayout() {
    auto* central = new QWidget(this);
    auto* page = new QVBoxLayout(central);
    page->setContentsMargins(6, 4, 6, 4);
    page->setSpacing(4);

    // 1. Menu strip.
    btnMenu = new QToolButton(central);
    btnMenu->setText("系统功能");
    btnMenu->setPopupMode(QToolButton::InstantPopup);
    btnMenu->setMinimumWidth(96);
    auto* menu = new QMenu(btnMenu);
    // authorised asks for the supervisor's authorisation and then only reports the function as not
    // yet available.
    auto authorised = [this](const char* caption, const char* what) {
        runAuthorised(ctx_, *supervisor_, caption, [this, what] { notYet(what); });
    };
    menu->addAction("商品列表字体设置(&L)", this, &TF_PosMainForm::setGridFont);
    menu->addAction("打印当前收银员明细(&M)", this, [this] {
        // Without a shift object this entry only reports that the function is unavailable.
        if (!shift_) return notYet("打印当前收银员明细");
        shift_->cashierDetail(this);
    });
    menu->addAction("快捷键设置(&N)", this, &TF_PosMainForm::setShortcutKeys);
    menu->addAction("打印设置(&O)", this, &TF_PosMainForm::printSettings);
    menu->addAction("修改密码(&P)", this, &TF_PosMainForm::changePassword);
    menu->addAction("补打小票(&Q)", this, &TF_PosMainForm::reprintReceipts);
    menu->addAction("挂账查询(&R)", this, &TF_PosMainForm::recallHeld);
    menu->addAction("兑换赠品(&S)", this, &TF_PosMainForm::redeemGifts);
    menu->addAction("增加会员(&T)", this, &TF_PosMainForm::addMember);
    menu->addAction("会员充值(&U)", this, &TF_PosMainForm::topUpMember);
    menu->addAction("入款(&V)", this, [=] {
        // Cash in and cash out ask for authorisation whether or not a shift object exists; without
        // one, the authorised action is only the unavailable message.
        if (!shift_) return authorised(kCashInAuthorisation, "入款");
        runAuthorised(ctx_, *supervisor_, kCashInAuthorisation, [this] { shift_->cashIn(this); });
    });
    menu->addAction("出款(&W)", this, [=] {
        if (!shift_) return authorised(kCashOutAuthorisation, "出款");
        runAuthorised(ctx_, *supervisor_, kCashOutAuthorisation, [this] { shift_->cashOut(this); });
    });
    menu->addAction("顾客退货(&X)", this, [this] {
        if (!returns_) return notYet("顾客退货");
        runAuthorised(ctx_, *supervisor_, kReturnAuthorisation,
                      [this] { returns_->returnGoods(this); });
    });
    menu->addAction("换班(&Y)", this, [this] {
        // A refusal from mayHandOver returns silently here.
        if (!sale_.mayHandOver()) return;
        if (!shift_) return notYet("换班");
        // A completed handover starts the next shift now and closes the window,
        // whose close asks whether to leave the program.
        if (shift_->handOver(this)) {
            ctx_.session.shiftStart = ctx_.clock.now().dateTime();
            close();
        }
    });
    // Exit goes through close, so closeEvent still asks its questions.
    menu->addAction("退出(&Z)", this, &QWidget::close);
    btnMenu->setMenu(menu);
    auto* strip = new QHBoxLayout;
    strip->addWidget(btnMenu);
    strip->addStretch();
    page->addLayout(strip);

    // 2. Header.
    auto* header = new QGridLayout;
    gldjh = new QLabel(central);
    gldjh->setStyleSheet("color: #c0392b; font-weight: bold; font-size: 15pt;");
    pos_Name = new QLabel(central);
    comUser = new QComboBox(central);
    comCk = new QComboBox(central);
    comYg = new QComboBox(central);
    comJg = new QComboBox(central);
    comXs = new QComboBox(central);
    for (QComboBox* box : {comUser, comCk, comYg, comJg, comXs}) box->setMinimumWidth(130);
    compName = new QLabel(central);
    compName->setStyleSheet("font-weight: bold; font-size: 14pt;");
    compName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header->addWidget(gldjh, 0, 0, 1, 2);
    header->addWidget(caption("收银员：", central), 0, 2);
    header->addWidget(pos_Name, 0, 3);
    header->addWidget(caption("导    购：", central), 0, 4);
    header->addWidget(comUser, 0, 5);
    header->addWidget(caption("仓    库：", central), 0, 6);
    header->addWidget(comCk, 0, 7);
    header->addWidget(compName, 0, 8, 2, 1);
    header->addWidget(caption("验光师：", central), 1, 2);
    header->addWidget(comYg, 1, 3);
    header->addWidget(caption("加工员：", central), 1, 4);
    header->addWidget(comJg, 1, 5);
    header->addWidget(caption("销售员：", central), 1, 6);
    header->addWidget(comXs, 1, 7);
    header->setColumnStretch(8, 1);
    page->addLayout(header);
    // The header's choices are the sale's: the window passes them in.
    connect(comUser, &QComboBox::currentIndexChanged, this, [this](int i) { sale_.guide = i; });
    connect(comCk, &QComboBox::currentIndexChanged, this, [this](int i) { sale_.warehouse = i; });
    connect(comYg, &QComboBox::currentIndexChanged, this, [this](int i) { sale_.optometrist = i; });
    connect(comJg, &QComboBox::currentIndexChanged, this, [this](int i) { sale_.processor = i; });
    connect(comXs, &QComboBox::currentIndexChanged, this, [this](int i) { sale_.seller = i; });

    // 3. Entry strip.
    auto* RzPanel_Mid = new QFrame(central);
    RzPanel_Mid->setFrameShape(QFrame::StyledPanel);
    auto* mid = new QHBoxLayout(RzPanel_Mid);
    tbh = new QLineEdit(RzPanel_Mid);
    tbh->setMinimumWidth(300);
    tbh->setValidator(new RefusedCharacters(tbh, true));
    QFont big = tbh->font();
    big.setPointSize(14);
    tbh->setFont(big);
    // The filter on tbh handles Enter and the function keys; see eventFilter.
    tbh->installEventFilter(this);
    hjje = new QLabel("0", RzPanel_Mid);
    hjje->setStyleSheet("color: #c0392b; font-weight: bold; font-size: 22pt;");
    btnHelp1 = new QToolButton(RzPanel_Mid);
    btnHelp1->setArrowType(Qt::DownArrow);
    btnHelp1->setToolTip("隐藏快捷键");
    btnHelp2 = new QToolButton(RzPanel_Mid);
    btnHelp2->setArrowType(Qt::UpArrow);
    btnHelp2->setToolTip("显示快捷键");
    mid->addWidget(new QLabel("请输入商品编号/条码：", RzPanel_Mid));
    mid->addWidget(tbh);
    mid->addSpacing(30);
    mid->addWidget(new QLabel("合计金额：", RzPanel_Mid));
    mid->addWidget(hjje);
    mid->addStretch();
    mid->addWidget(btnHelp1);
    mid->addWidget(btnHelp2);
    page->addWidget(RzPanel_Mid);

    // 4. Goods lookup panel, shown when a lookup offers rows to pick from.
    RzPanel_Goods = new QFrame(central);
    auto* goods = new QVBoxLayout(RzPanel_Goods);
    goods->setContentsMargins(0, 0, 0, 0);
    // The note names the pick-list size, for example "前" followed by kPickListRows.
    moreGoodsNote = new QLabel(QString::fromStdString("符合条件的商品较多，只列出了前" +
                                                      std::to_string(SaleScreen::kPickListRows) +
                                                      "条，请输入更多字符缩小查找范围。"),
                               RzPanel_Goods);
    moreGoodsNote->setStyleSheet("color: red;");
    moreGoodsNote->hide();
    goods->addWidget(moreGoodsNote);
    cxGrid1 = makeReadOnlyGrid(RzPanel_Goods);
    // Both grids read straight from the shared queries Q_PosGoods and Q_Posxs, so whatever the
    // sale code leaves in them appears after reload.
    goodsModel = new QueryModel(ctx_.db.Q_PosGoods, kLookupColumns, this);
    // A partial search reads one row beyond the list to know that more match.
    goodsModel->setRowLimit(SaleScreen::kPickListRows);
    cxGrid1->setModel(goodsModel);
    cxGrid1->setMinimumHeight(160);
    cxGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    // Through the filter, Enter on the lookup grid picks a row just as a double click does.
    cxGrid1->installEventFilter(this);
    connect(cxGrid1, &QTableView::doubleClicked, this, [this] { selectGoods(); });
    goods->addWidget(cxGrid1);
    RzPanel_Goods->hide();
    page->addWidget(RzPanel_Goods);

    // 5. Sale grid with its footer; the row header numbers the lines from 1.
    cxGrid2 = makeReadOnlyGrid(central);
    linesModel = new QueryModel(ctx_.db.Q_Posxs, kSaleColumns, this);
    cxGrid2->setModel(linesModel);
    cxGrid2->verticalHeader()->setFixedWidth(40);
    // The selected line's number in red, whatever colour the skin gives the
    // header (a skin's section colour would hide the model's own).
    cxGrid2->verticalHeader()->setStyleSheet("QHeaderView::section:checked { color: red; }");
    cxGrid2->installEventFilter(this);
    cxGrid2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(cxGrid2->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) { linesModel->setMarkedRow(i.row()); });
    footer = new GridFooterBar(*cxGrid2, central);
    // The g_sn footer cell carries the record-count caption, and the g_name cell receives the
    // count in refresh.
    footer->setText(linesModel->columnOf("g_sn"), "记录数：");
    for (const char* sum : {"ls_sl", "ls_zje"})
        footer->setHighlighted(linesModel->columnOf(sum), true);
    page->addWidget(cxGrid2, 1);
    page->addWidget(footer);

    // 6. Bottom panel: the key legend, or the member panel while a member is attached.
    RzPanel_Bottom = new QFrame(central);
    RzPanel_Bottom->setFrameShape(QFrame::StyledPanel);
    auto* bottom = new QVBoxLayout(RzPanel_Bottom);
    bottom->setContentsMargins(4, 2, 4, 2);
    memberBar_ = new MemberBar(RzPanel_Bottom);
    connect(memberBar_->closeButton(), &QToolButton::clicked, this, [this] {
        // releaseMember may refuse, and the panel then stays as it is.
        if (!sale_.releaseMember()) return;
        showBottomPanel(false, false);
        refresh();
    });
    keyLegend_ = new KeyLegend(RzPanel_Bottom);
    bottom->addWidget(memberBar_);
    bottom->addWidget(keyLegend_);
    page->addWidget(RzPanel_Bottom);
    connect(btnHelp1, &QToolButton::clicked, this, [this] { showBottomPanel(false, false); });
    connect(btnHelp2, &QToolButton::clicked, this, [this] { showBottomPanel(true, false); });
    // The window starts with the key legend shown.
    showBottomPanel(true, false);

    // 8. The line edit panel and the goods picture float over the grid.
    lineEdit_ = new LineEditBox(central);
    lineEdit_->onSave = [this] { btnSaveClick(); };
    lineEdit_->onExit = [this] { btnExitClick(); };
    // A mouse press on the sale grid hides the line edit panel without saving.
    connect(cxGrid2, &QTableView::pressed, this, [this] { lineEdit_->hide(); });

    Image_Pic = new QLabel(central);
    Image_Pic->setFrameShape(QFrame::Box);
    Image_Pic->setAlignment(Qt::AlignCenter);
    Image_Pic->setAutoFillBackground(true);
    Image_Pic->setFixedSize(220, 320);
    // A click on the picture hides it; eventFilter handles the click.
    Image_Pic->installEventFilter(this);
    Image_Pic->hide();

    setCentralWidget(central);

    // 7. Status bar.
    RzStatusPane_Soft = new QLabel(this);
    pos_Status = new QLabel("待销售状态", this);
    clockPane = new QLabel(this);
    statusBar()->addWidget(RzStatusPane_Soft);
    statusBar()->addWidget(pos_Status, 1);
    statusBar()->addPermanentWidget(clockPane);
}

// Returns false when the login is not accepted or the POS right is missing; in both cases the
// window is never set up.
bool TF_PosMainForm::startRun() {
    setSoftPane(std::string(kMaker.shortestName) + "软件");
    applySkinBeforeLogin(ctx_);
    TF_Login login(ctx_, this);
    login.exec();
    if (!ctx_.session.loginAccepted) return false;
    writeLog(ctx_, "登录POS系统");
    return runStartupSequence(ctx_, *this) == StartupOutcome::Ready;
}

// ---------------------------------------------------------------- the sale --

void TF_PosMainForm::setInitValue(const std::string& number) {
    showNewSale(sale_.setInitValue(number));
}

void TF_PosMainForm::showNewSale(ResetOutcome outcome) {
    showBottomPanel(true, false);
    RzPanel_Goods->hide();
    pos_Name->setText(QString::fromStdString(ctx_.session.operatorName));
    // The key table is reloaded only when the reset reports Ready.
    if (outcome == ResetOutcome::Ready) keys_ = loadKey(ctx_);
    refresh();
    tbh->setFocus();
}

void TF_PosMainForm::refresh() {
    gldjh->setText(QString::fromStdString(sale_.saleNumber));
    memberBar_->showMember(sale_.member);
    hjje->setText(QString::fromStdString(sale_.total));
    pos_Status->setText(QString::fromStdString(sale_.status));
    // The combos are rebuilt from sale_'s lists on every refresh, so a list changed by an
    // operation shows at once.
    fill(comUser, sale_.guides, sale_.guide);
    fill(comCk, sale_.warehouses, sale_.warehouse);
    fill(comYg, sale_.optometrists, sale_.optometrist);
    fill(comJg, sale_.processors, sale_.processor);
    fill(comXs, sale_.sellers, sale_.seller);
    comCk->setEnabled(sale_.warehouseEnabled);

    QFont f = cxGrid2->font();
    f.setPointSize(sale_.gridFontSize);
    cxGrid2->setFont(f);
    // The model is re-read from Q_Posxs before the sums, so the grid and the footer agree.
    linesModel->reload();
    const SaleScreen::LineSums sums = sale_.lineSums();
    footer->setText(linesModel->columnOf("ls_sl"), QString::fromStdString(formatNumber(sums.qty)));
    footer->setText(linesModel->columnOf("ls_zje"),
                    QString::fromStdString(formatNumber(sums.amount)));
    // With 3 lines, the footer shows "记录数：" under g_sn and 3 under g_name.
    footer->setText(linesModel->columnOf("g_name"), QString::number(sums.count));
    if (sums.count > 0) {
        // The last line is selected and scrolled to, so a line just added is the current one; with
        // 3 lines that is row 2.
        cxGrid2->selectRow(sums.count - 1);
        cxGrid2->scrollToBottom();
    }
}

void TF_PosMainForm::setFilterGoods(const std::string& key) {
    // The entry is cleared and repainted at once, so the emptied field shows while the lookup
    // runs.
    tbh->clear();
    tbh->repaint();
    LookupOutcome outcome = sale_.setFilterGoods(key, *registration_);
    goodsModel->reload();
    // Choose means there are rows to pick from: the lookup grid opens with its first row selected
    // and takes focus. Any other outcome returns to the entry.
    if (outcome == LookupOutcome::Choose) {
        moreGoodsNote->setVisible(sale_.moreGoods);
        RzPanel_Goods->show();
        cxGrid1->selectRow(0);
        cxGrid1->setFocus();
        return;
    }
    RzPanel_Goods->hide();
    refresh();
    tbh->setFocus();
}

void TF_PosMainForm::selectGoods() {
    QModelIndex current = cxGrid1->currentIndex();
    // Nothing happens while the lookup grid has no current row.
    if (!current.isValid()) return;
    sale_.selectGoods(current.row(), *registration_);
    RzPanel_Goods->hide();
    refresh();
    tbh->setFocus();
}

void TF_PosMainForm::delCurrRec() {
    tbh->clear();
    QModelIndex current = cxGrid2->currentIndex();
    // Without a current row the last line is deleted; with 4 lines that is row 3.
    deleteLine(sale_, current.isValid() ? current.row() : ctx_.db.Q_Posxs.recordCount() - 1);
    refresh();
    tbh->setFocus();
}

void TF_PosMainForm::delAllRec() {
    tbh->clear();
    // Like a single deletion, the entry is cleared first and focus returns to it afterwards.
    deleteAllLines(sale_);
    refresh();
    tbh->setFocus();
}

void TF_PosMainForm::entered() {
    std::string key = SaleScreen::entryKey(tbh->text().toStdString());
    // An empty key from entryKey starts no lookup.
    if (!key.empty()) setFilterGoods(key);
}

bool TF_PosMainForm::eventFilter(QObject* watched, QEvent* event) {
    // A key press in any watched widget restarts the idle timer.
    if (event->type() == QEvent::KeyPress) idleTimer_.start();
    // enter is true for Return or Enter on either press or release. tbh acts on the release and
    // cxGrid1 on the press, and both swallow the other half.
    const bool enter = [&] {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        int k = static_cast<QKeyEvent*>(event)->key();
        return k == Qt::Key_Return || k == Qt::Key_Enter;
    }();
    if (watched == Image_Pic && event->type() == QEvent::MouseButtonPress) {
        Image_Pic->hide();
        return true;
    }
    // While the line edit panel is hidden, a key pressed in the entry or the sale grid first goes
    // through the function-key table, and a handled key stops there.
    if (event->type() == QEvent::KeyPress && !lineEdit_->isVisible() &&
        (watched == tbh || watched == cxGrid2) && formKeyDown(static_cast<QKeyEvent*>(event)))
        return true;
    if (watched == tbh) {
        // Focus coming back to the entry closes the lookup grid and the line edit panel.
        if (event->type() == QEvent::FocusIn) {
            RzPanel_Goods->hide();
            lineEdit_->hide();
        } else if (enter) {
            // The lookup runs when Enter is released, so a scanner's Enter
            // that ends the code never repeats into the next field.
            auto* key = static_cast<QKeyEvent*>(event);
            if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat()) entered();
            return true;
        }
    } else if (watched == cxGrid1 && enter) {
        if (event->type() == QEvent::KeyPress) selectGoods();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ------------------------------------------------------ start-up callbacks --

void TF_PosMainForm::untickWholeSaleDiscount() { lineEdit_->untickWholeSale(); }

void TF_PosMainForm::showKeyNames(const std::vector<std::string>& names) {
    keyLegend_->showKeyNames(names);
}

void TF_PosMainForm::setSoftPane(const std::string& text) {
    RzStatusPane_Soft->setText(QString::fromStdString(text));
}

void TF_PosMainForm::setCompanyName(const std::string& text) {
    compName->setText(QString::fromStdString(text));
}

void TF_PosMainForm::setCaption(const std::string& text) {
    setWindowTitle(QString::fromStdString(text));
    pos_Name->setText(QString::fromStdString(ctx_.session.operatorName));
}

void TF_PosMainForm::setStaffLists(const ComboItems& optometrists, const ComboItems& processors,
                                   const ComboItems& salespersons) {
    sale_.setStaffLists(optometrists, processors, salespersons);
}

void TF_PosMainForm::initCustomerDisplay() { checkout_->initDisplay(); }

void TF_PosMainForm::newSale() { setInitValue(""); }

void TF_PosMainForm::showWindow() {
    // The geometry is set to the screen's available area before maximising; without a primary
    // screen only showMaximized runs.
    if (QScreen* s = QGuiApplication::primaryScreen()) setGeometry(s->availableGeometry());
    showMaximized();
    tickClock();
    // The clock pane is filled at once and then every second.
    clockTimer_.start(1000);
    idleTimer_.start();
    tbh->setFocus();
}

void TF_PosMainForm::applyNumberFormats() {
    lineEdit_->applyNumberFormats(ctx_.params);
    for (const char* price : {"ls_dj", "ls_dhdj", "ls_zje"})
        setPriceColumnFormat(*cxGrid2, linesModel->columnOf(price), ctx_.params);
    setAmountFooterFormat(*footer, linesModel->columnOf("ls_zje"), ctx_.params);
    setQtyColumnFormat(*cxGrid2, linesModel->columnOf("ls_sl"), ctx_.params);
    setQtyFooterFormat(*footer, linesModel->columnOf("ls_sl"), ctx_.params);
    setPriceColumnFormat(*cxGrid1, goodsModel->columnOf("g_sj"), ctx_.params);
    // Stock shows two decimals.
    SystemParameters twoDecimals = ctx_.params;
    // A copy of the settings, with cs_cbjs set to 2, formats the stock column, so the shared
    // settings keep their value.
    twoDecimals.cs_cbjs = 2;
    setQtyColumnFormat(*cxGrid1, goodsModel->columnOf("t_sl"), twoDecimals);
    // The redraw applies the new formats to the grid and the footer.
    refresh();
}

void TF_PosMainForm::showDiscountColumns(bool visible) {
    cxGrid2->setColumnHidden(linesModel->columnOf("ls_dzl"), !visible);
    cxGrid2->setColumnHidden(linesModel->columnOf("ls_dhdj"), !visible);
    // Hiding or showing columns changes how the width is shared, so the sizes are fitted again.
    fitSaleColumns();
}

void TF_PosMainForm::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    fitSaleColumns();
}

void TF_PosMainForm::fitSaleColumns() {
    // A wide window shares its width among the columns, the name taking most;
    // a narrow one keeps the columns' own widths and scrolls.
    const bool wide = width() >= 1100;
    cxGrid2->setHorizontalScrollBarPolicy(wide ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    QHeaderView* h = cxGrid2->horizontalHeader();
    if (!wide) {
        h->setSectionResizeMode(QHeaderView::Interactive);
        return;
    }
    static const std::map<std::string, double> weight = {
        {"g_sn", 1.3},    {"g_name", 2.4}, {"dw_name", 0.55},   {"gg_name", 1.1},
        {"g_sccs", 1.6},  {"ls_dj", 1.0},  {"ls_dzl", 0.6},     {"ls_dhdj", 1.0},
        {"ls_sl", 0.8},   {"ls_zje", 1.1}, {"color_name", 1.6}, {"t_ph", 1.0},
        {"t_scrq", 1.15}, {"t_yxq", 1.15}, {"t_mjph", 0.9},     {"hj_name", 0.7}};
    double total = 0;
    // A column without a weight gets 1.0; a hidden column keeps its weight but adds nothing to the
    // total.
    std::vector<double> w(kSaleColumns.size(), 1.0);
    for (size_t i = 0; i < kSaleColumns.size(); ++i) {
        auto it = weight.find(kSaleColumns[i].field);
        if (it != weight.end()) w[i] = it->second;
        if (!cxGrid2->isColumnHidden(static_cast<int>(i))) total += w[i];
    }
    const int available = cxGrid2->viewport()->width();
    h->setSectionResizeMode(QHeaderView::Fixed);
    // Each visible column gets available*weight/total. With both discount columns hidden the total
    // is 16.35, so a 1635-pixel viewport gives g_name 1635*2.4/16.35 = 240. The cast truncates, so
    // a few pixels may be left over.
    for (size_t i = 0; i < w.size(); ++i)
        if (!cxGrid2->isColumnHidden(static_cast<int>(i)))
            h->resizeSection(static_cast<int>(i), static_cast<int>(available * w[i] / total));
}

void TF_PosMainForm::tickClock() {
    clockPane->setText(QString::fromStdString(ctx_.clock.now().dateTime()));
}

// ------------------------------------------------------------ menu entries --

void TF_PosMainForm::changePassword() {
    if (!pwdModi_) pwdModi_ = new TF_PwdModi(ctx_, this);  // kept for the run
    pwdModi_->exec();
}

void TF_PosMainForm::printSettings() {
    if (!prinSet_) {  // kept for the run
        prinSet_ = new TF_PosPrinSet(ctx_, this);
        prinSet_->installedPrinters = [] { return installedPrinters(); };
    }
    // dialogResult holds FromSalesScreen only while the dialog runs, and it is set back to None
    // afterwards.
    ctx_.session.dialogResult = DialogResult::FromSalesScreen;
    prinSet_->exec();
    ctx_.session.dialogResult = DialogResult::None;
}

void TF_PosMainForm::reprintReceipts() { checkout_->reprintReceipts(this); }

void TF_PosMainForm::addMember() {
    // Resetting before and after ensures that only an Ok set during this run shows the success
    // message.
    ctx_.session.dialogResult = DialogResult::None;
    if (!hyglAdd_) hyglAdd_ = new TF_Hygl_Add(ctx_, this);  // kept for the run
    hyglAdd_->exec();
    if (ctx_.session.dialogResult == DialogResult::Ok) ctx_.messages.inform("会员添加成功！");
    ctx_.session.dialogResult = DialogResult::None;
}

void TF_PosMainForm::redeemGifts() {
    // The sale keeps its member: the redemption window looks its own member up.
    if (!dhzp_) dhzp_ = new TF_Dhzp(ctx_, this);  // kept for the run
    dhzp_->exec();
}

void TF_PosMainForm::topUpMember() {
    sale_.runTopUp([this] {
        if (!hyxf_) hyxf_ = new TF_Hyxf(ctx_, this);  // kept for the run
        hyxf_->exec();
    });
}

void TF_PosMainForm::setShortcutKeys() {
    if (!posKey_) {  // kept for the run
        posKey_ = new TF_PosKey(ctx_, this);
        // onConfirm redraws the legend from the stored keys, and the key table itself is reloaded
        // once the dialog closes, confirmed or not.
        posKey_->onConfirm = [this] {
            std::vector<std::string> names;
            for (const char* f : kKeyFunctions) names.push_back(functionKeyName(ctx_, f));
            showKeyNames(names);
        };
    }
    posKey_->exec();
    keys_ = loadKey(ctx_);
}

void TF_PosMainForm::posFk() {
    // An empty result leaves the sale on screen; a value starts the next sale with that reset
    // outcome.
    if (std::optional<ResetOutcome> next = checkout_->pay(sale_, this)) showNewSale(*next);
}

void TF_PosMainForm::holdSale() {
    tbh->clear();
    // Only a sale with lines is held; holding it then starts a new, empty sale through
    // setInitValue.
    if (sale_.hasLines()) posGD(ctx_, sale_, [this] { setInitValue(""); });
    refresh();
    tbh->setFocus();
}

void TF_PosMainForm::recallHeld() {
    tbh->clear();
    RecallOutcome outcome = posJG(ctx_, sale_, [this] {
        if (!heldSales_) heldSales_ = new TF_Posxs_Jg(ctx_, sale_, this);  // kept for the run
        return heldSales_->exec() == QDialog::Accepted;
    });
    // A refused recall leaves the bottom panel as it is. Otherwise the panel shows, with the
    // member bar when the outcome is MemberPanel.
    if (outcome != RecallOutcome::Refused)
        showBottomPanel(true, outcome == RecallOutcome::MemberPanel);
    refresh();
    tbh->setFocus();
}

void TF_PosMainForm::payKey() {
    // payKeyBusy keeps a second payment from starting while one runs. It is cleared both on return
    // and on an exception before the exception propagates.
    if (!sale_.hasLines() || ctx_.session.payKeyBusy) return;
    ctx_.session.payKeyBusy = true;
    try {
        posFk();
    } catch (...) {
        ctx_.session.payKeyBusy = false;
        throw;
    }
    ctx_.session.payKeyBusy = false;
}

void TF_PosMainForm::keyPressEvent(QKeyEvent* e) {
    idleTimer_.start();
    // While the line edit panel is open, its keys take precedence and the function-key table is
    // not consulted.
    if (lineEdit_->isVisible() ? lineEdit_->keyDown(e, false) : formKeyDown(e)) return;
    QMainWindow::keyPressEvent(e);
}

bool TF_PosMainForm::formKeyDown(QKeyEvent* key) {
    // Qt's key and modifiers are mapped to the stored virtual-key code; 0 means no mapping, and
    // the key is left to Qt.
    const int code = virtualKeyCode(key->key(), key->modifiers());
    if (code == 0) return false;
    // Every function of the key runs, in this order: a key given to two runs both.
    auto is = [&](const char* function) { return keys_.codeOf(function) == code; };
    // lines is read once before any function runs, so every function of the key sees the line
    // count from before the key.
    const bool lines = sale_.hasLines();
    bool handled = false;
    // F1 hides the panel while the legend shows, and shows the panel while it is hidden and no
    // member bar is visible. With the member bar showing, nothing changes, but the key is still
    // consumed.
    if (code == kHelpKey) {  // F1: the bottom panel
        if (RzPanel_Bottom->isVisible() && keyLegend_->isVisible())
            btnHelp1->click();
        else if (!RzPanel_Bottom->isVisible() && !memberBar_->isVisible())
            btnHelp2->click();
        handled = true;
    }
    // Esc and the arrow keys return before the table is checked, so functions assigned to these
    // codes never run.
    if (code == kEscapeKey) {
        close();
        return true;
    }
    if (code == kUpKey || code == kDownKey) {
        moveSelection(code == kUpKey ? -1 : 1);
        return true;
    }
    // The line functions need lines: on an empty sale they leave the key unhandled, and it passes
    // on to Qt.
    if (is("删除当前") && lines) {
        delCurrRec();
        handled = true;
    }
    if (is("删除全部") && lines) {
        delAllRec();
        handled = true;
    }
    // Hold and recall run even on an empty sale; holdSale itself does nothing with an empty one.
    if (is("挂单")) {
        holdSale();
        handled = true;
    }
    if (is("解挂")) {
        recallHeld();
        handled = true;
    }
    if (is("修改数量") && lines) {
        tbh->clear();
        posYxsp(LineEditMode::Quantity);
        handled = true;
    }
    if (is("修改折扣") && lines) {
        tbh->clear();
        posYxsp(LineEditMode::Price);
        handled = true;
    }
    if (is("选择会员")) {
        posHy();
        tbh->clear();
        handled = true;
    }
    // Either F5 or the configured checkout key pays, and payKey ignores an empty sale.
    if (code == kFixedCheckoutKey || is("付款结账")) {
        payKey();
        tbh->clear();
        handled = true;
    }
    if (is("锁定屏幕")) {
        tbh->clear();
        suoJi(ctx_, this);
        handled = true;
    }
    if (is("打开钱箱")) {
        tbh->clear();
        checkout_->openDrawer();
        handled = true;
    }
    if (is("浏览图片")) {
        tbh->clear();
        // On an empty sale the picture and gift keys do nothing but are still consumed.
        if (lines) dispPic();
        handled = true;
    }
    if (is("设为赠品")) {
        tbh->clear();
        if (lines) setGift();
        handled = true;
    }
    return handled;
}

void TF_PosMainForm::moveSelection(int step) {
    const int rows = ctx_.db.Q_Posxs.recordCount();
    if (rows == 0) return;
    // The row is clamped to the lines: Up on row 0 stays at 0, and Down on the last row stays
    // there. Without a current row the start is the last line, so Up goes to the second last.
    const int row = std::clamp(selectedRow() + step, 0, rows - 1);
    cxGrid2->selectRow(row);
    cxGrid2->scrollTo(linesModel->index(row, 0));
}

int TF_PosMainForm::selectedRow() const {
    QModelIndex current = cxGrid2->currentIndex();
    // Without a current row the last line counts as selected, or -1 when there are no lines.
    return current.isValid() ? current.row() : ctx_.db.Q_Posxs.recordCount() - 1;
}

void TF_PosMainForm::posYxsp(LineEditMode mode) {
    const int row = selectedRow();
    // An empty result from openLineEdit leaves the panel hidden and the grid unchanged.
    std::optional<LineEditPanel> panel = openLineEdit(ctx_, sale_, row, mode, *supervisor_);
    if (!panel) return;
    lineEdit_->open(*panel);
    // Beside the warehouse list, below the header by a row and 60 pixels, never below 600.
    QPoint at = comCk->mapTo(centralWidget(), QPoint(0, comCk->height()));
    // For example, a combo bottom at y 90 and rows 30 high put the panel at y 180; any result
    // above 600 is cut to 600.
    at.setY(std::min(at.y() + cxGrid2->verticalHeader()->defaultSectionSize() + 60, 600));
    lineEdit_->move(at);
    // refresh selects the last line, so the edited row is selected again after it.
    refresh();
    cxGrid2->selectRow(row);
    lineEdit_->show();
    lineEdit_->raise();
    // Focus starts in the rate when prices are editable, otherwise in the new quantity, with the
    // text selected so typing replaces it.
    CurrencyEdit* first = panel->priceEditable ? lineEdit_->rate() : lineEdit_->newQuantity();
    first->setFocus();
    first->selectAll();
}

void TF_PosMainForm::btnSaveClick() {
    LineEditPanel* panel = lineEdit_->typed();
    // A save without an opened panel does nothing.
    if (!panel) return;
    LineEditOutcome outcome = saveLineEdit(ctx_, sale_, *panel);
    if (!closesPanel(outcome)) return;  // the refusal was shown; the cashier corrects the value
    // The current row of Q_Posxs after the save is read before refresh, which selects the last
    // line, and is restored afterwards.
    const int row = ctx_.db.Q_Posxs.currentRow();
    lineEdit_->hide();
    refresh();
    cxGrid2->selectRow(row);
    tbh->setFocus();
}

void TF_PosMainForm::btnExitClick() {
    // Leaving discards what was typed; the next open refills the panel.
    lineEdit_->hide();
    tbh->setFocus();
}

void TF_PosMainForm::setGift() {
    if (setZp(ctx_, sale_, selectedRow())) {
        // As after a line edit, the row is kept across the refresh so the gift line stays
        // selected.
        const int row = ctx_.db.Q_Posxs.currentRow();
        refresh();
        cxGrid2->selectRow(row);
    }
    tbh->setFocus();
}

void TF_PosMainForm::dispPic() {
    // The picture key toggles the picture.
    if (Image_Pic->isVisible()) {
        Image_Pic->hide();
        return;
    }
    Image_Pic->clear();
    Query& lines = ctx_.db.Q_Posxs;
    lines.moveTo(selectedRow());
    QPixmap picture(
        QString::fromStdString(programDirectory() + "picture/" + lines.fieldText("g_sn") + ".jpg"));
    if (!picture.isNull())
        Image_Pic->setPixmap(
            picture.scaled(Image_Pic->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    QWidget* c = centralWidget();
    // The picture sits 240 pixels in from the right and 350 from the bottom of the central area,
    // never beyond its top-left corner.
    Image_Pic->move(std::max(0, c->width() - 240), std::max(0, c->height() - 350));
    Image_Pic->show();
    Image_Pic->raise();
}

void TF_PosMainForm::posHy() {
    if (!memberDialog_)  // kept for the run
        memberDialog_ = new TF_Posxs_SeleHy(
            ctx_,
            [this](const std::string& card, const std::string& password) {
                // The check is passed the sale's member, its number and the operator, along with
                // the typed card and password.
                return selectMember(ctx_, sale_.member, card, password, sale_.saleNumber,
                                    ctx_.session.operatorName);
            },
            this);
    memberDialog_->exec();  // a cancelled choice leaves the sale with its member
    // The bottom panel shows the member bar when the sale has a member and the legend otherwise;
    // the lines are then reloaded.
    showBottomPanel(true, sale_.hasMember());
    reloadLines(sale_);
    tbh->setFocus();
}

void TF_PosMainForm::showBottomPanel(bool shown, bool member) {
    // member chooses between the member bar and the legend. btnHelp1 shows only while the legend
    // does, and btnHelp2 only while the panel is hidden.
    RzPanel_Bottom->setVisible(shown);
    memberBar_->setVisible(member);
    keyLegend_->setVisible(!member);
    btnHelp1->setVisible(shown && !member);
    btnHelp2->setVisible(!shown);
}

void TF_PosMainForm::setGridFont() {
    bool ok = false;
    QFont font = QFontDialog::getFont(&ok, cxGrid2->font(), this, "商品列表字体设置");
    if (!ok) return;
    // A font sized in pixels reports no point size and keeps the current size. Only the size is
    // saved, and the grid picks it up from sale_ in refresh.
    const int size = font.pointSize() > 0 ? font.pointSize() : sale_.gridFontSize;
    sale_.saveGridFontSize(size);
}

void TF_PosMainForm::notYet(const char* what) {
    ctx_.messages.inform(std::string("“") + what + "”功能尚未开通！");
}

void TF_PosMainForm::closeEvent(QCloseEvent* e) {
    // Once leaving_ is set, any later close event is accepted at once, so the questions are asked
    // only once.
    if (leaving_) {
        e->accept();
        return;
    }
    CloseOutcome outcome =
        closeSalesWindow(ctx_, sale_.saleNumber, sale_.hasLines(), [this] { posFk(); });
    if (outcome == CloseOutcome::Stay) {
        e->ignore();
        return;
    }
    leaving_ = true;
    e->accept();
    // quit ends the application's event loop after the close has been accepted.
    QApplication::quit();
}

}  // namespace pos
