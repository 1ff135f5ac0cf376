/*
 * Builds the standard list grid: not editable, one whole row selected at a time, striped rows of a
 * fixed height, and a header that does not light up for the selection.
 */
#include "common/ui/grids.h"

#include <QHeaderView>

namespace pos {

QTableView* makeReadOnlyGrid(QWidget* parent, int rowHeight) {
    auto* view = new QTableView(parent);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setAlternatingRowColors(true);
    view->verticalHeader()->setDefaultSectionSize(rowHeight);
    view->horizontalHeader()->setHighlightSections(false);
    return view;
}

}  // namespace pos
