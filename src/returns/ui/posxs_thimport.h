#pragma once
// The sale picker ("查找销售单"): the POS records of a date range, searched by
// number or member, with the lines of the selected one; OK hands the chosen
// number to the return window.
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <functional>
#include <string>

#include "common/ui/dateRangeMenu.h"

namespace pos {

struct PosContext;
class DocumentGrids;

// The height of the lines panel for a window `windowHeight` pixels high; the
// lines grid is kLinesGridInset shorter than its panel.
int linesPanelHeight(int windowHeight);
inline constexpr int kLinesGridInset = 36;

class TF_Posxs_ThImport : public QDialog {
    Q_OBJECT
  public:
    explicit TF_Posxs_ThImport(PosContext& ctx, QWidget* parent = nullptr);

    // Receives the chosen sale number (OK, F5, a double-click); the window
    // then closes.
    std::function<void(const std::string& number)> picked;
    // Writes the list to a file of the cashier's choice. The "导出" button
    // shows only while one is set.
    using ListExport = std::function<void(QTableView& list)>;
    void setExporter(ListExport exporter);

    QLineEdit* tKey;       // number, member number or name
    DateRangeBoxes dates;  // the period searched and its range menu
    QPushButton* btnSearch;
    QPushButton* btnOk;
    QPushButton* btnExport;
    QPushButton* btnExit;
    QWidget* linesPanel;
    DocumentGrids* grids;  // the list (Q_Poslsz) and the lines (Q_Poslsz2)

    void search();
    void confirm();
    void exportList();

  protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void applyFormats();

    PosContext& ctx_;
    ListExport exporter_;
};

}  // namespace pos
