/*
 * Builds the two-tab handover dialog. The first tab totals the logged-in operator's shift between
 * the start and end edits through shiftFigures and shows each figure in a label. It takes the
 * handed-over amount, either typed into tSjje or filled from the denomination counts, and shows
 * how far it is from the expected amount. Confirming stores the handover through confirmHandover
 * and can print its slip. The second tab reruns the Q_Jbgl search by date range and operator and
 * shows the rows through historyModel. One event filter gives the function keys the same meaning
 * on both tabs.
 */
#include "shift/ui/posxs_hb.h"

#include <QDateTime>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "common/printSettings.h"
#include "common/ui/currencyEdit.h"
#include "common/ui/dateRangeMenu.h"
#include "common/ui/documentPrinting.h"
#include "common/ui/gridExport.h"
#include "common/ui/gridFooterBar.h"
#include "common/ui/grids.h"
#include "common/ui/queryModel.h"
#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/ui/dialogKeys.h"
#include "platform/ui/windowPlacement.h"

namespace pos {

namespace {

// Converts a std::string through QString::fromStdString, which reads it as UTF-8.
QString qs(const std::string& s) { return QString::fromStdString(s); }

// The figures as the window lays them out: caption, jxc_poshb column, field.
struct FigureField {
    // Caption shown to the left of the value label, as UTF-8 text.
    const char* caption;
    // Key of the value label in figureLabels, so each column must appear only once across both
    // tables.
    const char* column;
    // Member of ShiftFigures that recompute reads through this pointer to fill the label.
    Money ShiftFigures::*field;
};
// Order here fixes the grid position, three figures to a row, so these twelve fill four rows.
const FigureField kSalesFields[] = {{"销售金额：", "jb_xsje", &ShiftFigures::sales},
                                    {"现金金额：", "jb_xjje", &ShiftFigures::cash},
                                    {"储值卡额：", "jb_czkje", &ShiftFigures::storedValue},
                                    {"信用卡额：", "jb_yhkje", &ShiftFigures::bankCard},
                                    {"医保卡额：", "jb_djqje", &ShiftFigures::insurance},
                                    {"微信金额：", "jb_wxje", &ShiftFigures::weChat},
                                    {"支付宝：", "jb_zfbje", &ShiftFigures::alipay},
                                    {"抹零金额：", "jb_mlje", &ShiftFigures::roundingOff},
                                    {"找零金额：", "jb_zlje", &ShiftFigures::change},
                                    {"退货金额：", "jb_thje", &ShiftFigures::returns},
                                    {"入款金额：", "jb_rkje", &ShiftFigures::cashIn},
                                    {"已出款额：", "jb_ckje", &ShiftFigures::cashOut}};
// These six are laid out the same way under the 会员充值 caption and fill two rows; their columns
// differ from the sales ones, so no label in figureLabels is replaced.
const FigureField kTopUpFields[] = {{"充值金额：", "jb_xfje", &ShiftFigures::topUps},
                                    {"现金金额：", "jb_xjje2", &ShiftFigures::topUpCash},
                                    {"信用卡额：", "jb_yhkje2", &ShiftFigures::topUpBank},
                                    {"微信金额：", "jb_wxje2", &ShiftFigures::topUpWeChat},
                                    {"支付宝：", "jb_zfbje2", &ShiftFigures::topUpAlipay},
                                    {"找零金额：", "jb_zlje2", &ShiftFigures::topUpChange}};

// Titles and columns of the history grid, left to right; the amount columns are marked Money.
const std::vector<QueryModel::Column> kHistoryColumns = {
    {"开始时间", "jb_begintime"},
    {"结束时间", "jb_endtime"},
    {"操作员", "a_name"},
    {"销售金额", "jb_xsje", ColumnKind::Money},
    {"现金", "jb_xjje", ColumnKind::Money},
    {"储值卡", "jb_czkje", ColumnKind::Money},
    {"银行卡", "jb_yhkje", ColumnKind::Money},
    {"医保卡", "jb_djqje", ColumnKind::Money},
    {"微信金额", "jb_wxje", ColumnKind::Money},
    {"支付宝金额", "jb_zfbje", ColumnKind::Money},
    {"抹零金额", "jb_mlje", ColumnKind::Money},
    {"找零金额", "jb_zlje", ColumnKind::Money},
    {"退货金额", "jb_thje", ColumnKind::Money},
    {"入款金额", "jb_rkje", ColumnKind::Money},
    {"出款金额", "jb_ckje", ColumnKind::Money},
    {"充值金额", "jb_xfje", ColumnKind::Money},
    {"现金金额", "jb_xjje2", ColumnKind::Money},
    {"银行卡", "jb_yhkje2", ColumnKind::Money},
    {"微信", "jb_wxje2", ColumnKind::Money},
    {"支付宝", "jb_zfbje2", ColumnKind::Money},
    {"找零金额", "jb_zlje2", ColumnKind::Money},
    {"应交金额", "jb_yjje", ColumnKind::Money},
    {"实交金额", "jb_sjje", ColumnKind::Money},
    {"备注", "jb_note"}};

}  // namespace

// ctx_ is held by reference, so the context must outlive the dialog.
TF_Posxs_Hb::TF_Posxs_Hb(PosContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setWindowTitle(QStringLiteral("交班小票"));
    setModal(true);
    resize(900, 620);
    // The handover page is added first and so has index 0, which showEvent selects; the history
    // page is index 1, which the currentChanged handler tests.
    pages = new QTabWidget(this);
    pages->addTab(buildHandoverPage(), QStringLiteral("当前交班信息"));
    pages->addTab(buildHistoryPage(), QStringLiteral("历次交班记录"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    // Each switch to the history tab reruns its search, so the list is fresh whenever it is looked
    // at.
    connect(pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1) searchHistory();
    });
    // The window handles its keys before any of its controls does.
    installEventFilter(this);
    // Only the widgets that exist at this point get the filter; these include both pages and the
    // date boxes, but no widget made later.
    for (QWidget* w : findChildren<QWidget*>())
        if (!qobject_cast<QMenu*>(w)) w->installEventFilter(this);
}

QWidget* TF_Posxs_Hb::buildHandoverPage() {
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    lblOperator = new QLabel(page);
    startDate = new QDateEdit(page);
    startTime = new QTimeEdit(page);
    endDate = new QDateEdit(page);
    endTime = new QTimeEdit(page);
    for (QDateEdit* d : {startDate, endDate}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    for (QTimeEdit* t : {startTime, endTime}) t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("收  银  员："), page));
    head->addWidget(lblOperator);
    head->addSpacing(16);
    head->addWidget(new QLabel(QStringLiteral("开始时间："), page));
    head->addWidget(startDate);
    head->addWidget(startTime);
    head->addWidget(new QLabel(QStringLiteral("结束时间："), page));
    head->addWidget(endDate);
    head->addWidget(endTime);
    head->addStretch();
    v->addLayout(head);

    // Generic over the field table, so the same code lays out both arrays whatever their length.
    // Field i goes to row i / columns, with its caption in column (i % columns) * 2 and its value
    // just right of it. For example, field 4 with 3 columns goes to row 1, caption column 2 and
    // value column 3.
    auto addFigures = [&](QGridLayout& grid, const auto& fields, int columns) {
        int i = 0;
        for (const FigureField& f : fields) {
            auto* value = new QLabel(QStringLiteral("0"), page);
            figureLabels[f.column] = value;
            grid.addWidget(new QLabel(QString::fromUtf8(f.caption), page), i / columns,
                           (i % columns) * 2);
            grid.addWidget(value, i / columns, (i % columns) * 2 + 1);
            ++i;
        }
    };
    auto* sales = new QGridLayout;
    addFigures(*sales, kSalesFields, 3);
    v->addLayout(sales);
    v->addWidget(new QLabel(QStringLiteral("会员充值："), page));
    auto* topUps = new QGridLayout;
    addFigures(*topUps, kTopUpFields, 3);
    v->addLayout(topUps);

    lblExpected = new QLabel(QStringLiteral("0"), page);
    tSjje = new CurrencyEdit(page);
    tSjje->setDecimals(2);
    tSjje->setDisplayPattern(QStringLiteral("0.00"));
    lblDifference = new QLabel(page);
    tNote = new QLineEdit(page);
    auto* amounts = new QFormLayout;
    amounts->addRow(QStringLiteral("应交款额："), lblExpected);
    amounts->addRow(QStringLiteral("实交款额："), tSjje);
    amounts->addRow(QString(), lblDifference);
    amounts->addRow(QStringLiteral("备注："), tNote);
    v->addLayout(amounts);

    // The drawer counted by denomination fills the actual amount.
    auto* count = new QHBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("按面额清点："), page));
    // One spin box per denomination, in the order of kDenominations, each from 0 to 99999. Any
    // change recounts the whole drawer through fillFromCount and overwrites whatever was typed
    // into tSjje.
    for (size_t i = 0; i < kDenominations.size(); ++i) {
        counts[i] = new QSpinBox(page);
        counts[i]->setRange(0, 99999);
        count->addWidget(new QLabel(qs(kDenominations[i]) + QStringLiteral("元×"), page));
        count->addWidget(counts[i]);
        connect(counts[i], &QSpinBox::valueChanged, this, [this] { fillFromCount(); });
    }
    count->addStretch();
    v->addLayout(count);
    // Typing or counting an amount updates the difference label straight away.
    connect(tSjje, &CurrencyEdit::valueChanged, this, [this] { showDifference(); });

    chkPrint = new QCheckBox(QStringLiteral("打印交班小票(F4)"), page);
    chkPrint->setChecked(true);
    btnRecount = new QPushButton(QStringLiteral("重新统计(F3)"), page);
    btnConfirm = new QPushButton(QStringLiteral("确定交班(F5)"), page);
    btnCancel = new QPushButton(QStringLiteral("取消交班(Esc)"), page);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkPrint);
    buttons->addStretch();
    for (QPushButton* b : {btnRecount, btnConfirm, btnCancel}) {
        // No button becomes the default on focus, so Enter reaches handleDialogKey instead of
        // clicking the focused button.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    v->addLayout(buttons);
    v->addStretch();
    connect(btnRecount, &QPushButton::clicked, this, &TF_Posxs_Hb::recompute);
    connect(btnConfirm, &QPushButton::clicked, this, &TF_Posxs_Hb::confirm);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

QWidget* TF_Posxs_Hb::buildHistoryPage() {
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    comOperator = new QComboBox(page);
    // The date boxes are given searchHistory to call; the history range itself is set in
    // showEvent.
    const DateRangeBoxes dates = makeDateRangeBoxes(*page, ctx_.clock, [this] { searchHistory(); });
    date1 = dates.from;
    date2 = dates.to;
    btnSearch = new QPushButton(QStringLiteral("查询(F2)"), page);
    btnView = new QPushButton(QStringLiteral("查看单据"), page);
    btnExport = new QPushButton(QStringLiteral("导出"), page);
    btnExit = new QPushButton(QStringLiteral("退出"), page);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("操作员："), page));
    bar->addWidget(comOperator);
    bar->addWidget(new QLabel(QStringLiteral("日期："), page));
    dates.addTo(*bar);
    for (QPushButton* b : {btnSearch, btnView, btnExport, btnExit}) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    bar->addStretch();
    v->addLayout(bar);

    cxGrid = makeReadOnlyGrid(page);
    // The model shows whatever rows Q_Jbgl holds; searchHistory reruns the query and then reloads
    // the model.
    historyModel = new QueryModel(ctx_.db.Q_Jbgl, kHistoryColumns, this);
    cxGrid->setModel(historyModel);
    historyFooter = new GridFooterBar(*cxGrid, page);
    v->addWidget(cxGrid);
    v->addWidget(historyFooter);

    connect(btnSearch, &QPushButton::clicked, this, &TF_Posxs_Hb::searchHistory);
    connect(btnView, &QPushButton::clicked, this, [this] {
        Query& q = ctx_.db.Q_Jbgl;
        // Only acts when the query is open, has rows and is on a record. The id is taken from the
        // query's current record, which the selection handler below keeps on the selected grid
        // row.
        if (q.active() && !q.isEmpty() && !q.eof()) printRecord(q.fieldInt("id"));
    });
    connect(btnExport, &QPushButton::clicked, this, [this] {
        if (ctx_.db.Q_Jbgl.active() && !ctx_.db.Q_Jbgl.isEmpty())
            exportGrid(ctx_, *cxGrid, "历次交班记录", this);
    });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // Moving the grid's current row moves the Q_Jbgl cursor to the same row, so 查看单据 reprints the
    // selected handover.
    connect(cxGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& row) { ctx_.db.Q_Jbgl.moveTo(row.row()); });
    return page;
}

void TF_Posxs_Hb::setShiftStart(const std::string& dateTime) {
    // Parses the caller's text in the same yyyy-MM-dd HH:mm:ss form that startText later rebuilds.
    const QDateTime t = QDateTime::fromString(qs(dateTime), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    startDate->setDate(t.date());
    startTime->setTime(t.time());
}

void TF_Posxs_Hb::showEvent(QShowEvent* e) {
    pages->setCurrentIndex(0);
    lblOperator->setText(qs(ctx_.session.operatorName));
    // The end of the shift is now, taken again on every show; the start comes from setShiftStart,
    // which the caller runs before exec.
    const LocalDateTime now = ctx_.clock.now();
    endDate->setDate(QDate(now.year, now.month, now.day));
    endTime->setTime(QTime(now.hour, now.minute, now.second));
    // With a date in yyyy-MM-dd form, the first eight characters keep the year, month and
    // separators. The history range therefore runs from day 01 of this month to today.
    setDateEdits(*date1, *date2, {now.date().substr(0, 8) + "01", now.date()});
    // The operator list is fetched again on every show. The combo then selects the logged-in
    // operator when that name is among the items.
    operators_ = handoverOperators(ctx_);
    comOperator->clear();
    for (const ComboItem& item : operators_) comOperator->addItem(qs(item.text));
    comOperator->setCurrentText(qs(ctx_.session.operatorName));
    // Runs on every show, so the figures, the counts, the actual amount and the focus start over
    // each time the window opens.
    recompute();
    centerOnScreen(*this);
    QDialog::showEvent(e);
}

std::string TF_Posxs_Hb::startText() const {
    // The date part comes from dateText, followed by a space and the time as HH:mm:ss. Both
    // shiftFigures and confirmHandover get this text.
    return dateText(*startDate) + " " + startTime->time().toString("HH:mm:ss").toStdString();
}

std::string TF_Posxs_Hb::endText() const {
    return dateText(*endDate) + " " + endTime->time().toString("HH:mm:ss").toStdString();
}

// Rounds the edit's double to two decimals, so the difference, the stored amount and the display
// all use the same value.
Money TF_Posxs_Hb::actual() const { return Money::fromDouble(tSjje->value()).roundedTo(2); }

void TF_Posxs_Hb::recompute() {
    // Totals for the logged-in operator, not for the history combo, over the span now in the
    // edits. Changing those edits and pressing F3 recounts for the new span.
    figures_ = shiftFigures(ctx_, ctx_.session.operatorName, startText(), endText());
    // Every column key exists in figureLabels because buildHandoverPage made one label per field
    // of these same tables.
    for (const FigureField& f : kSalesFields)
        figureLabels[f.column]->setText(qs((figures_.*f.field).toText()));
    for (const FigureField& f : kTopUpFields)
        figureLabels[f.column]->setText(qs((figures_.*f.field).toText()));
    lblExpected->setText(qs(figures_.expected().toText()));
    // The counts are cleared with their signals blocked; otherwise each reset would run
    // fillFromCount and put 0 into tSjje.
    for (QSpinBox* c : counts) {
        const QSignalBlocker quiet(c);
        c->setValue(0);
    }
    // The actual amount starts at the expected one, so the difference starts at zero until the
    // cashier types or counts.
    tSjje->setValue(figures_.expected().toDouble());
    showDifference();
    tSjje->setFocus();
    // Selecting the whole value lets the first keystroke replace it.
    tSjje->selectAll();
}

void TF_Posxs_Hb::fillFromCount() {
    DenominationCounts n{};
    // Reads the spin boxes in denomination order into an array of the same size; countedAmount
    // turns the counts into the amount.
    for (size_t i = 0; i < n.size(); ++i) n[i] = counts[i]->value();
    tSjje->setValue(countedAmount(n).toDouble());
    showDifference();
}

void TF_Posxs_Hb::showDifference() {
    // The difference is actual minus expected. For example, expected 100.00 and actual 98.50 give
    // -1.50, which is shown as the label word, "：" and 1.50. The sign is carried by the word from
    // differenceLabel and the number is shown as its absolute value. An empty word clears the
    // label.
    const Money diff = actual() - figures_.expected();
    const std::string label = differenceLabel(actual(), figures_.expected());
    lblDifference->setText(label.empty() ? QString() : qs(label + "：" + diff.abs().toText()));
}

void TF_Posxs_Hb::confirm() {
    // A store error reaches the error handler; the window stays and the shift goes on.
    const long long id = confirmHandover(
        ctx_, {startText(), endText(), figures_, actual(), tNote->text().toStdString()});
    // An id of 0 means nothing was recorded, so the window stays open with nothing printed.
    if (id == 0) return;
    // The slip is printed only once the handover has an id, and before the dialog closes.
    if (chkPrint->isChecked()) printRecord(id);
    accept();
}

void TF_Posxs_Hb::printRecord(long long id) {
    const HandoverSlip slip = handoverSlip(ctx_, id);
    // The print settings decide between a preview and printing straight to the printer.
    const PrintResult result = loadPrintSettings(ctx_).preview
                                   ? previewDocument(ctx_, slip.layout, 1, "交班小票", this)
                                   : printDocument(ctx_, slip.layout, 1, "交班小票");
    // The handover is recorded whatever the printer did.
    if (!result.ok)
        ctx_.messages.inform(printFailureMessage({"交班小票", "交班已经完成。"}, result));
}

void TF_Posxs_Hb::searchHistory() {
    // Reruns Q_Jbgl for the date range and the operator text in the combo. The model is then
    // reloaded and footer cell 0 shows the row count.
    searchHandovers(ctx_, dateText(*date1), dateText(*date2),
                    comOperator->currentText().toStdString());
    historyModel->reload();
    historyFooter->setText(0, QStringLiteral("记录数：%1").arg(ctx_.db.Q_Jbgl.recordCount()));
}

void TF_Posxs_Hb::done(int result) {
    // Closing the query and reloading the model empties the grid whenever the dialog ends by any
    // path. The next visit to the history tab searches again.
    ctx_.db.Q_Jbgl.close();
    historyModel->reload();
    QDialog::done(result);
}

// F2, F3 and F4 act and are consumed whichever control has focus, so F2 searches the history even
// from the handover tab. The remaining dialog keys go to handleDialogKey with confirm as its
// action.
bool TF_Posxs_Hb::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_F2:
                searchHistory();
                return true;
            case Qt::Key_F3:
                recompute();
                return true;
            case Qt::Key_F4:
                chkPrint->toggle();
                return true;
            default:
                break;
        }
    }
    if (handleDialogKey(*this, event, [this] { confirm(); })) return true;
    return QDialog::eventFilter(watched, event);
}

}  // namespace pos
