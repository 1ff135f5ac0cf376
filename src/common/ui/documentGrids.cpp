#include "common/ui/documentGrids.h"

#include <QBoxLayout>
#include <QHeaderView>

#include "common/docNumbers.h"
#include "common/ui/gridFooterBar.h"
#include "common/ui/grids.h"
#include "common/ui/numberFormatting.h"
#include "database/query.h"

namespace pos {

namespace {

QTableView* grid(QWidget& parent) {
    QTableView* view = makeReadOnlyGrid(&parent, 24);
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

}  // namespace

DocumentGrids::DocumentGrids(QWidget& owner, Setup setup)
    : QObject(&owner), setup_(std::move(setup)) {
    listGrid = grid(owner);
    listModel = new QueryModel(*setup_.list, setup_.listColumns, this);
    listGrid->setModel(listModel);
    listFooter = new GridFooterBar(*listGrid, &owner);
    listFooter->setText(listModel->columnOf("gl_djh"), QStringLiteral("记录数："));
    for (const char* sum : setup_.listSums)
        listFooter->setHighlighted(listModel->columnOf(sum), true);

    caption = new QLabel(&owner);
    linesGrid = grid(owner);
    linesModel = new QueryModel(*setup_.lines, setup_.lineColumns, this);
    linesGrid->setModel(linesModel);
    linesFooter = new GridFooterBar(*linesGrid, &owner);
    linesFooter->setText(linesModel->columnOf("g_sn"), QStringLiteral("记录数："));
    for (const char* sum : setup_.lineSums)
        linesFooter->setHighlighted(linesModel->columnOf(sum), true);

    connect(listGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { currentRowChanged(current); });
}

void DocumentGrids::addTo(QBoxLayout& page) {
    page.addWidget(listGrid, 3);
    page.addWidget(listFooter);
    page.addWidget(caption);
    page.addWidget(linesGrid, 2);
    page.addWidget(linesFooter);
}

void DocumentGrids::showList() {
    const Query& list = *setup_.list;
    listModel->reload();
    // Document numbers and times are read whole.
    for (const char* field : {"gl_djh", "pos_xsrq"})
        listGrid->resizeColumnToContents(listModel->columnOf(field));
    listFooter->setText(listModel->columnOf("pos_xsrq"), QString::number(list.recordCount()));
    for (const char* sum : setup_.listSums)
        listFooter->showSum(listModel->columnOf(sum), list, sum);
    showLines();
}

void DocumentGrids::showLines() {
    const Query& list = *setup_.list;
    caption->setText(QString::fromStdString(documentLinesCaption(setup_.openLines())));
    if (!list.isEmpty()) {
        const QSignalBlocker quiet(listGrid->selectionModel());
        listGrid->selectRow(list.currentRow());
    }
    const Query& lines = *setup_.lines;
    linesModel->reload();
    linesFooter->setText(linesModel->columnOf("g_name"), QString::number(lines.recordCount()));
    for (const char* sum : setup_.lineSums)
        linesFooter->showSum(linesModel->columnOf(sum), lines, sum);
}

void DocumentGrids::applyLineFormats(const SystemParameters& p) {
    for (const char* qty : {"pos_dj", "dhdj", "pos_sl"})
        setQtyColumnFormat(*linesGrid, linesModel->columnOf(qty), p);
    setQtyFooterFormat(*linesFooter, linesModel->columnOf("pos_sl"), p);
    setPriceColumnFormat(*linesGrid, linesModel->columnOf("pos_zje"), p);
    setAmountFooterFormat(*linesFooter, linesModel->columnOf("pos_zje"), p);
}

void DocumentGrids::clear() {
    listModel->reload();
    linesModel->reload();
}

void DocumentGrids::currentRowChanged(const QModelIndex& current) {
    Query& list = *setup_.list;
    if (!current.isValid() || current.row() >= list.recordCount()) return;
    list.moveTo(current.row());
    showLines();
}

}  // namespace pos
