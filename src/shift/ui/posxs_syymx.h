#pragma once
// The cashier detail ("打印当前收银员“…”明细"): the goods the logged-in
// operator rang up over a period with their quantities and amounts, returns
// netted; printed (preview first) and exported.
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "common/ui/dateRangeMenu.h"

namespace pos {

struct PosContext;
class SummedGrid;

class TF_Posxs_Syymx : public QDialog {
    Q_OBJECT
  public:
    explicit TF_Posxs_Syymx(PosContext& ctx, QWidget* parent = nullptr);

    DateRangeBoxes dates;  // "开始时间：" and "截止时间："
    QPushButton* btnSearch;
    QPushButton* btnPrint;
    QPushButton* btnExport;
    QPushButton* btnExit;
    SummedGrid* grid;  // Q_PosxsSyy
    QLabel* lblNote;

    void search();
    void print();
    void exportList();

  protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void applyFormats();

    PosContext& ctx_;
};

}  // namespace pos
