#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

namespace pos {

struct PosContext;

// The print settings window ("打印设置"): F5 saves, Esc closes. "结账后打印销售单"
// is open only when the sales screen opened the window (dialogResult FromSalesScreen).
// How documents reach the printer (the printing method, the printer, the cut
// and the blank lines before it) is the shop's choice here; the settings the
// back office alone reads keep their controls hidden.
class TF_PosPrinSet : public QDialog {
    Q_OBJECT
  public:
    explicit TF_PosPrinSet(PosContext& ctx, QWidget* parent = nullptr);

    // The installed printers for comDyj (the printer layer provides them).
    std::function<std::vector<std::string>()> installedPrinters;

    QCheckBox* pp_zjdy;
    QLineEdit* pp_fs;
    QLineEdit* pp_bt1;
    QLineEdit* pp_bt2;
    QLineEdit* pp_jz1;
    QLineEdit* pp_jz2;
    QComboBox* comKd;
    QCheckBox* pp_bzxx;
    QComboBox* comDyfs;
    QComboBox* comDyj;
    // The receipt printer's own: open only with "POS打印机".
    QCheckBox* pp_zdqz;
    QLineEdit* pp_khs;
    // Kept for the back office, hidden.
    QCheckBox* pp_dkqx;
    QCheckBox* pp_xfjf;
    QCheckBox* pp_jedx;
    QCheckBox* pp_fkfs;
    QPushButton* btnSave;
    QPushButton* btnExit;

    void save();

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showPrintMethod();

    PosContext& ctx_;
    int storedPrinter_ = 0;  // kept when the printer list cannot be read
};

}  // namespace pos
