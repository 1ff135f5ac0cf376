#pragma once
// The shift handover window ("交班小票"): the figures of the operator's shift,
// the amount handed over (typed, or counted by denomination), the confirm and
// the slip; a second tab lists earlier handovers, prints and exports them.
// The caller sets the shift start, runs it and, when handoverDone is set,
// ends the shift and closes the sales window.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <array>
#include <map>
#include <string>

#include "common/comboLists.h"
#include "shift/handover.h"

namespace pos {

struct PosContext;
class CurrencyEdit;
class GridFooterBar;
class QueryModel;

class TF_Posxs_Hb : public QDialog {
    Q_OBJECT
  public:
    explicit TF_Posxs_Hb(PosContext& ctx, QWidget* parent = nullptr);

    // The start of the shift, "yyyy-MM-dd HH:mm:ss".
    void setShiftStart(const std::string& dateTime);

    QTabWidget* pages;
    // 当前交班信息
    QLabel* lblOperator;
    QDateEdit* startDate;
    QTimeEdit* startTime;
    QDateEdit* endDate;
    QTimeEdit* endTime;
    std::map<std::string, QLabel*> figureLabels;  // by jxc_poshb column
    QLabel* lblExpected;
    CurrencyEdit* tSjje;  // 实交款额
    std::array<QSpinBox*, kDenominations.size()> counts;
    QLabel* lblDifference;
    QLineEdit* tNote;
    QCheckBox* chkPrint;  // 打印交班小票(F4)
    QPushButton* btnRecount;
    QPushButton* btnConfirm;
    QPushButton* btnCancel;
    // 历次交班记录
    QComboBox* comOperator;
    QDateEdit* date1;
    QDateEdit* date2;
    QPushButton* btnSearch;
    QPushButton* btnView;
    QPushButton* btnExport;
    QPushButton* btnExit;
    QTableView* cxGrid;
    QueryModel* historyModel;
    GridFooterBar* historyFooter;

    void recompute();      // 重新统计(F3)
    void confirm();        // 确定交班(F5)
    void searchHistory();  // 查询(F2)
    void printRecord(long long id);
    const ShiftFigures& figures() const { return figures_; }

  protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* buildHandoverPage();
    QWidget* buildHistoryPage();
    std::string startText() const;
    std::string endText() const;
    Money actual() const;
    void fillFromCount();
    void showDifference();

    PosContext& ctx_;
    ShiftFigures figures_;
    ComboItems operators_;
};

}  // namespace pos
