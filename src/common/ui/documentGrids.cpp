/*
 * Pairs a document list grid with a lines grid, each a SummedGrid over a query that Setup
 * supplies. Moving to another list row moves the list query to that row. openLines then reopens
 * the lines, the caption shows the returned number, and the lines grid reloads. Setup holds the
 * queries as raw pointers, so the queries must live as long as this object.
 */
#include "common/ui/documentGrids.h"

#include <QBoxLayout>

#include "common/docNumbers.h"
#include "common/ui/gridFooterBar.h"
#include "common/ui/numberFormatting.h"
#include "common/ui/summedGrid.h"
#include "database/query.h"

namespace pos {

DocumentGrids::DocumentGrids(QWidget& owner, Setup setup)
    : QObject(&owner), setup_(std::move(setup)) {
    list_ = new SummedGrid(owner, *setup_.list, setup_.listColumns,
                           {setup_.listSums, "gl_djh", "pos_xsrq"});
    listGrid = list_->view;
    listModel = list_->model;
    listFooter = list_->footer;

    caption = new QLabel(&owner);
    lines_ = new SummedGrid(owner, *setup_.lines, setup_.lineColumns,
                            {setup_.lineSums, "g_sn", "g_name"});
    linesGrid = lines_->view;
    linesModel = lines_->model;
    linesFooter = lines_->footer;

    // Only changes of the current row drive the lines. The selectRow in showLines is kept from
    // coming back into this handler.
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
    list_->show();
    // Document numbers and times are read whole.
    for (const char* field : {"gl_djh", "pos_xsrq"})
        listGrid->resizeColumnToContents(listModel->columnOf(field));
    // showList ends in showLines, so the lines follow the list's current row after every reload.
    showLines();
}

void DocumentGrids::showLines() {
    const Query& list = *setup_.list;
    // openLines runs before the lines grid reloads, so the caption and the grid both show the
    // reopened lines.
    caption->setText(QString::fromStdString(documentLinesCaption(setup_.openLines())));
    if (!list.isEmpty()) {
        // Blocking the selection model keeps selectRow from firing currentRowChanged. Without
        // this, that handler would move the query and reopen the lines a second time.
        const QSignalBlocker quiet(listGrid->selectionModel());
        listGrid->selectRow(list.currentRow());
    }
    lines_->show();
}

void DocumentGrids::applyLineFormats(const SystemParameters& p) {
    // Columns are found by field name, so the order of lineColumns does not matter here.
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
    // An invalid index, or a row the query no longer has, leaves the query and the lines as they
    // are.
    if (!current.isValid() || current.row() >= list.recordCount()) return;
    list.moveTo(current.row());
    showLines();
}

}  // namespace pos
