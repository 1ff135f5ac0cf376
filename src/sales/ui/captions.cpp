/*
 * Builds right-aligned caption labels and lays caption and value pairs into a grid for the sales
 * window's panels.
 */
#include "sales/ui/captions.h"

namespace pos {

QLabel* caption(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

std::vector<QLabel*> addCaptionedValues(QGridLayout& grid, QWidget* parent,
                                        const std::vector<const char*>& captions) {
    std::vector<QLabel*> values;
    for (size_t i = 0; i < captions.size(); ++i) {
        auto* value = new QLabel(parent);
        value->setStyleSheet("color: #1f5f99; font-weight: bold;");
        values.push_back(value);
        // Pair i goes to row i/6 at column 2*(i%6), with its value beside it. For example, i = 7
        // lands in row 1, columns 2 and 3.
        int col = static_cast<int>(i % 6) * 2, row = static_cast<int>(i / 6);
        grid.addWidget(caption(captions[i], parent), row, col);
        grid.addWidget(value, row, col + 1);
    }
    return values;
}

}  // namespace pos
