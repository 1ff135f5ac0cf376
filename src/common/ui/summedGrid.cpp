/*
 * Builds a read-only grid over a query of the data module, with a QueryModel beneath it and a
 * GridFooterBar under the view. The constructor fixes which footer column carries the count
 * caption and which columns are highlighted as sums. show() then refreshes the rows, the count and
 * the sums together, and it is called each time the query was opened again.
 */
#include "common/ui/summedGrid.h"

#include <QHeaderView>

#include "common/ui/gridFooterBar.h"
#include "common/ui/grids.h"
#include "database/query.h"

namespace pos {

namespace {
const QString kCountCaption = QStringLiteral("记录数：");
}

SummedGrid::SummedGrid(QWidget& owner, Query& query, std::vector<QueryModel::Column> columns,
                       Footer footer)
    : QObject(&owner), query_(query), setup_(std::move(footer)) {
    view = makeReadOnlyGrid(&owner, 24);
    view->horizontalHeader()->setStretchLastSection(true);
    model = new QueryModel(query_, std::move(columns), this);
    view->setModel(model);
    this->footer = new GridFooterBar(*view, &owner);
    // With a separate count column the caption stands alone from the start; without one, show()
    // writes caption and number together into the caption's column.
    if (setup_.count) this->footer->setText(model->columnOf(setup_.countCaption), kCountCaption);
    for (const char* sum : setup_.sums) this->footer->setHighlighted(model->columnOf(sum), true);
}

void SummedGrid::show() {
    model->reload();
    // A closed query counts 0 rather than being asked for its records.
    const QString count = QString::number(query_.active() ? query_.recordCount() : 0);
    if (setup_.count)
        footer->setText(model->columnOf(setup_.count), count);
    else
        footer->setText(model->columnOf(setup_.countCaption), kCountCaption + count);
    // Each sum is read from the query by its field name and shown under the model column of the
    // same name.
    for (const char* sum : setup_.sums) footer->showSum(model->columnOf(sum), query_, sum);
}

}  // namespace pos
