/*
 * Shows the key assigned to each function of kKeyFunctions as six pairs to a row, with F5 always
 * shown on the checkout entry.
 */
#include "sales/ui/keyLegend.h"

#include "sales/ui/captions.h"

namespace pos {

KeyLegend::KeyLegend(QWidget* parent) : QFrame(parent) {
    setObjectName("RzPanel_Bottom2");
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(2);
    // In the order of kKeyFunctions.
    keys_ = addCaptionedValues(
        *grid, this,
        {"付款结账：", "修改折扣：", "修改数量：", "删除当前：", "删除全部：", "选择会员：",
         "打开钱箱：", "挂单：", "解挂：", "浏览图片：", "锁定屏幕：", "设为赠品："});
    // Before any names arrive, the checkout entry shows F5, the fixed checkout key.
    keys_[0]->setText("F5");
}

void KeyLegend::showKeyNames(const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size() && i < keys_.size(); ++i) {
        QString text = QString::fromStdString(names[i]);
        // Entry 0 keeps F5 in front of a configured name: an empty name shows "F5", and "F9" shows
        // "F5 F9".
        if (i == 0) text = text.isEmpty() ? "F5" : "F5 " + text;
        keys_[i]->setText(text);
    }
}

}  // namespace pos
