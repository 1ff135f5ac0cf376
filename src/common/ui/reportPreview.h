#pragma once
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "common/reportLayout.h"

namespace pos {

// The preview of a rendered document ("打印预览"), modal: the receipt as it
// will print; printing it is the cashier's choice ("打印(F5)"), Esc closes.
// What is wrong with the template shows above the page, so a shop editing
// one sees it at once.
class TF_ReportPreview : public QDialog {
    Q_OBJECT
  public:
    TF_ReportPreview(const ReportLayout& layout, std::function<void()> print,
                     QWidget* parent = nullptr);

    QLabel* warnings;  // hidden when the template has nothing wrong
    QWidget* page;
    QPushButton* btnPrint;
    QPushButton* btnExit;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void print();
    std::function<void()> print_;
};

}  // namespace pos
