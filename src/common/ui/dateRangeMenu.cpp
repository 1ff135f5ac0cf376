/*
 * Builds the date-range drop-down of the list dialogs and the pair of date boxes it fills. There
 * is one action per entry of kDateRangeEntries, and each action asks the clock for its dates only
 * when it is triggered. A menu built once therefore gives the dates of the moment of the pick.
 * makeDateRangeBoxes connects the menu to two date editors: a pick writes both boxes and then runs
 * the dialog's search. Dates travel between the boxes and DatePair as "yyyy-MM-dd" text.
 */
#include "common/ui/dateRangeMenu.h"

#include <QBoxLayout>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QToolButton>

#include "platform/clock.h"

namespace pos {

namespace {
QDate toDate(const std::string& text) {
    return QDate::fromString(QString::fromStdString(text), QStringLiteral("yyyy-MM-dd"));
}
QDateEdit* dateEdit(QWidget& parent) {
    auto* e = new QDateEdit(&parent);
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    e->setCalendarPopup(true);
    return e;
}

}  // namespace

QMenu* makeDateRangeMenu(QWidget* parent, const Clock& clock,
                         std::function<void(const DatePair&)> picked) {
    auto* menu = new QMenu(parent);
    for (const DateRangeEntry& entry : kDateRangeEntries) {
        const DateRange range = entry.range;
        menu->addAction(QString::fromUtf8(entry.caption),
                        [&clock, range, picked] { picked(datesOf(range, clock)); });
    }
    return menu;
}

QMenu* attachDateRangeMenu(QToolButton& button, const Clock& clock,
                           std::function<void(const DatePair&)> picked) {
    QMenu* menu = makeDateRangeMenu(&button, clock, std::move(picked));
    button.setMenu(menu);
    // With InstantPopup, a press anywhere on the button opens the menu instead of emitting
    // clicked.
    button.setPopupMode(QToolButton::InstantPopup);
    return menu;
}

void setDateEdits(QDateEdit& from, QDateEdit& to, const DatePair& dates) {
    from.setDate(toDate(dates.from));
    to.setDate(toDate(dates.to));
}

std::string dateText(const QDateEdit& edit) {
    return edit.date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

DateRangeBoxes makeDateRangeBoxes(QWidget& parent, const Clock& clock,
                                  std::function<void()> search) {
    // menu starts out null and is set only after the button exists, because attaching the menu
    // needs the button.
    DateRangeBoxes boxes{dateEdit(parent), dateEdit(parent), new QToolButton(&parent), nullptr};
    boxes.button->setArrowType(Qt::DownArrow);
    boxes.button->setToolTip(QStringLiteral("选择日期范围"));
    boxes.menu = attachDateRangeMenu(*boxes.button, clock,
                                     [from = boxes.from, to = boxes.to, search](const DatePair& d) {
                                         setDateEdits(*from, *to, d);
                                         search();
                                     });
    return boxes;
}

void DateRangeBoxes::addTo(QBoxLayout& bar) const {
    bar.addWidget(from);
    // The label gets the parent that the editors were created with, so all four widgets share one
    // owner.
    bar.addWidget(new QLabel(QStringLiteral("至"), from->parentWidget()));
    bar.addWidget(to);
    bar.addWidget(button);
}

}  // namespace pos
