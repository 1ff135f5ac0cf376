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
// The settings the back office alone reads keep their controls hidden.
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
    // Kept for the back office, hidden.
    QCheckBox* pp_dkqx;
    QCheckBox* pp_zdqz;
    QCheckBox* pp_xfjf;
    QCheckBox* pp_jedx;
    QCheckBox* pp_fkfs;
    QLineEdit* pp_khs;
    QComboBox* comDyfs;
    QComboBox* comDyj;
    QPushButton* btnSave;
    QPushButton* btnExit;

    void save();

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    PosContext& ctx_;
};

}  // namespace pos
