/*
 * Shows a rendered layout at screen size in a scrollable dialog, with the layout's template
 * warnings above it. The page widget keeps its own copy of the layout and repaints it through
 * paintPage, at a fixed size that receiptPaperSize gives at 4.5 pixels per millimetre. Print runs
 * the callback supplied by the caller and then closes the dialog; without a callback, the button
 * is disabled.
 */
#include "common/ui/reportPreview.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/ui/reportPage.h"
#include "platform/ui/dialogKeys.h"
#include "platform/ui/windowPlacement.h"

namespace pos {

namespace {

// The receipt at screen size: its paper width in millimetres at about 4 pixels each.
class PageView : public QWidget {
  public:
    PageView(const ReportLayout& layout, QWidget* parent) : QWidget(parent), layout_(layout) {
        const QSizeF mm = receiptPaperSize(layout_);
        // For example, 80 mm paper becomes 360 pixels wide.
        setFixedSize(static_cast<int>(mm.width() * kPixelsPerMm),
                     static_cast<int>(mm.height() * kPixelsPerMm));
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        paintPage(p, layout_, QRectF(rect()));
    }

  private:
    static constexpr double kPixelsPerMm = 4.5;
    // Held by value, so painting does not depend on the caller's layout still existing.
    ReportLayout layout_;
};

}  // namespace

TF_ReportPreview::TF_ReportPreview(const ReportLayout& layout, std::function<void()> print,
                                   QWidget* parent)
    : QDialog(parent), print_(std::move(print)) {
    setWindowTitle("打印预览");
    warnings = new QLabel(this);
    warnings->setWordWrap(true);
    // Plain text, so the warning strings are shown literally instead of being read as markup.
    warnings->setTextFormat(Qt::PlainText);
    warnings->setStyleSheet("QLabel { color: #a00000; background: #fff4d6; padding: 4px; }");
    QStringList lines;
    for (const std::string& w : layout.warnings) lines << QString::fromStdString(w);
    warnings->setText("模板有误：\n" + lines.join('\n'));
    // The warnings label stays hidden when the layout has no warnings.
    warnings->setVisible(!layout.warnings.empty());
    auto* scroll = new QScrollArea(this);
    page = new PageView(layout, scroll);
    scroll->setWidget(page);
    scroll->setAlignment(Qt::AlignHCenter);
    scroll->setBackgroundRole(QPalette::Dark);
    btnPrint = new QPushButton("打印(F5)", this);
    btnExit = new QPushButton("关闭(Esc)", this);
    btnPrint->setAutoDefault(false);
    btnExit->setAutoDefault(false);
    btnPrint->setEnabled(static_cast<bool>(print_));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnExit);
    auto* all = new QVBoxLayout(this);
    all->addWidget(warnings);
    all->addWidget(scroll, 1);
    all->addLayout(buttons);
    // The 60 pixels beyond the page's width leave room for the scroll bar and the dialog's
    // margins.
    resize(page->width() + 60, 720);
    connect(btnPrint, &QPushButton::clicked, this, &TF_ReportPreview::print);
    connect(btnExit, &QPushButton::clicked, this, &TF_ReportPreview::reject);
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    centerOnScreen(*this);
}

void TF_ReportPreview::print() {
    // F5 also reaches this method through the key filter, so this check covers the key as well as
    // the disabled button.
    if (!print_) return;
    print_();
    accept();
}

bool TF_ReportPreview::eventFilter(QObject*, QEvent* event) {
    return handleDialogKey(*this, event, [this] { print(); });
}

}  // namespace pos
