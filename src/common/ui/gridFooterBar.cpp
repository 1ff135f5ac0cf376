/*
 * Draws a footer strip under a QTableView with one text per column, each placed under that
 * column's header section as columns are resized, scrolled, added or removed. Texts, footer
 * patterns and red flags live in three maps keyed by column. Each setter stores its value and
 * schedules a repaint, and paintEvent reads the maps back through text(), which applies a column's
 * pattern only when the stored text parses as a number. showSum totals a query field and stores
 * the result through setText.
 */
#include "common/ui/gridFooterBar.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>

#include "common/numberFormats.h"
#include "database/query.h"
#include "database/value.h"

namespace pos {

GridFooterBar::GridFooterBar(QTableView& view, QWidget* parent) : QWidget(parent), view_(view) {
    // The three header signals cover a column's width changing, the header's geometry shifting and
    // columns being added or removed. Each only schedules a repaint, because section positions are
    // read fresh in paintEvent.
    auto repaint = [this] { update(); };
    connect(view.horizontalHeader(), &QHeaderView::sectionResized, this, repaint);
    connect(view.horizontalHeader(), &QHeaderView::geometriesChanged, this, repaint);
    connect(view.horizontalHeader(), &QHeaderView::sectionCountChanged, this, repaint);
}

void GridFooterBar::setText(int column, const QString& text) {
    texts_[column] = text;
    update();
}

QString GridFooterBar::text(int column) const {
    auto t = texts_.find(column);
    if (t == texts_.end()) return {};
    auto p = patterns_.find(column);
    double v = 0;
    // A text that does not parse, such as a caption, is shown exactly as stored, even when its
    // column has a pattern.
    if (p != patterns_.end() && !p->second.isEmpty() && parseNumber(t->second.toStdString(), v))
        return QString::fromStdString(formatWithPattern(v, p->second.toStdString()));
    return t->second;
}

void GridFooterBar::setFooterPattern(int column, const QString& pattern) {
    patterns_[column] = pattern;
    update();
}

void GridFooterBar::setHighlighted(int column, bool red) {
    red_[column] = red;
    update();
}

QSize GridFooterBar::sizeHint() const { return {100, fontMetrics().height() + 8}; }

void GridFooterBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(palette().mid().color());
    p.drawLine(0, 0, width(), 0);
    QHeaderView* h = view_.horizontalHeader();
    // Columns start after the row-number header and the frame.
    const int offset = view_.frameWidth() + view_.verticalHeader()->width();
    for (const auto& [column, raw] : texts_) {
        // Texts for columns the header does not have, or hides, stay in the map but are not drawn.
        if (column < 0 || column >= h->count() || h->isSectionHidden(column)) continue;
        // sectionViewportPosition follows horizontal scrolling, so each footer text moves with its
        // column.
        QRect r(offset + h->sectionViewportPosition(column), 0, h->sectionSize(column), height());
        p.setPen(red_.count(column) && red_.at(column) ? QColor(Qt::red)
                                                       : palette().text().color());
        p.drawText(r.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignRight, text(column));
    }
}

void GridFooterBar::showSum(int column, const Query& q, const char* field) {
    const int c = q.columnIndex(field);
    double sum = 0;
    // An inactive query, or a field the query lacks (index -1), skips the loop and shows a sum of
    // 0.
    for (int r = 0; q.active() && c >= 0 && r < q.recordCount(); ++r)
        sum += q.valueAt(r, c).asFloat();
    setText(column, QString::fromStdString(formatNumber(sum)));
}

}  // namespace pos
