#pragma once
// The quantity panel of the document windows (a gift redemption, a return):
// the line's name, its quantity so far, the new quantity and OK / leave. It
// takes its keys before the window does while it is open.
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <functional>

class QEvent;

namespace pos {

class CurrencyEdit;

// A dialog button that Enter never presses by default.
QPushButton* dialogButton(const char* caption, QWidget* parent);

class QuantityPanel : public QFrame {
    Q_OBJECT
  public:
    struct Captions {
        const char* ok = "确定";
        const char* leave = "退出";
        const char* newQuantity = nullptr;  // before the new quantity, when given
        int okKey = 0;                      // a key besides Enter and F5 that saves
    };
    QuantityPanel(const Captions& captions, QWidget* parent);

    // Opens for the line `name`, whose quantity so far is shown as `old`, with
    // `current` in the edit.
    void open(const QString& name, const QString& old, double current);

    // The window's event filter asks first: true when the open panel took the key.
    bool takeKey(QEvent* event);

    std::function<void()> save;  // OK, Enter or the save keys

    QLabel* name;
    QLabel* old;
    CurrencyEdit* quantity;
    QPushButton* btnOk;
    QPushButton* btnLeave;

  private:
    int okKey_;
};

}  // namespace pos
