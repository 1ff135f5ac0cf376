#pragma once
// The line edit panel (RzPanel_Spsl), floating over the sales grid: the
// selected line's price, rate and quantity as the cashier changes them. The
// rate and the discounted price follow each other as they are typed.
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <optional>

#include "sales/lineEdit.h"

namespace pos {

class CurrencyEdit;
struct SystemParameters;

class LineEditBox : public QFrame {
  public:
    explicit LineEditBox(QWidget* parent);

    // Shows the panel's values and keeps them while the box is open.
    void open(const LineEditPanel& panel);
    // The open panel with what the cashier typed; null when none was opened.
    LineEditPanel* typed();
    // The panel's keys (Enter, Esc, F5, F7, F8): true when the key was one of them.
    bool keyDown(QKeyEvent* key, bool inQuantity);
    void applyNumberFormats(const SystemParameters& params);
    void untickWholeSale();

    CurrencyEdit* rate() const { return dzl; }
    CurrencyEdit* newQuantity() const { return xsl; }

    std::function<void()> onSave;  // btnSave, F5, Enter in the new quantity
    std::function<void()> onExit;  // btnExit, Esc

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::optional<LineEditPanel> panel_;
    QLabel* spName;  // g_name
    CurrencyEdit* spyj;
    CurrencyEdit* spdj;
    QCheckBox* chkDj;
    CurrencyEdit* dzl;
    QCheckBox* chkZdzk;
    QLabel* spSl;  // ls_sl
    CurrencyEdit* xsl;
    QPushButton* btnSave;
    QPushButton* btnExit;
};

}  // namespace pos
