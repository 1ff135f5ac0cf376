#pragma once
// The key legend at the foot of the sales window (RzPanel_Bottom2): the key of
// each function of the key table.
#include <QFrame>
#include <QLabel>
#include <string>
#include <vector>

namespace pos {

class KeyLegend : public QFrame {
  public:
    explicit KeyLegend(QWidget* parent);

    // The names of the keys in the order of kKeyFunctions; F5 always pays.
    void showKeyNames(const std::vector<std::string>& names);
    // The key shown for function i of kKeyFunctions.
    QLabel* key(size_t i) const { return keys_[i]; }

  private:
    std::vector<QLabel*> keys_;
};

}  // namespace pos
