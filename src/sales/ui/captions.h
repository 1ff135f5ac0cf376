#pragma once
// The captions of the sales window's parts.
#include <QGridLayout>
#include <QLabel>
#include <vector>

namespace pos {

// A caption standing right-aligned before what it names.
QLabel* caption(const QString& text, QWidget* parent);

// A caption and a value label for each text, six pairs to a row of `grid`;
// returns the value labels in the order of the texts.
std::vector<QLabel*> addCaptionedValues(QGridLayout& grid, QWidget* parent,
                                        const std::vector<const char*>& captions);

}  // namespace pos
