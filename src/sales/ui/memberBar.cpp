/*
 * Lays out the attached member's account fields and eye test as caption and value pairs in the
 * bottom bar, and fills them from a MemberPanel. The close button is exposed for the window to
 * connect.
 */
#include "sales/ui/memberBar.h"

#include <iterator>

#include "sales/ui/captions.h"

namespace pos {

MemberBar::MemberBar(QWidget* parent) : QFrame(parent) {
    setObjectName("RzPanel_Bottom1");
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    values_ = addCaptionedValues(
        *grid, this,
        {"会员编号：", "会员名称：", "会员级别：", "会员折扣：", "会员积分：", "账户余额：",
         "电话：", "球镜(左)：", "球镜(右)：", "柱镜(左)：", "柱镜(右)：", "轴向(左)：",
         "轴向(右)：", "矫正视力(左)：", "矫正视力(右)：", "瞳距：", "ADD："});
    // Pairs 15 and 16 sit in row 2 at columns 6 and 8 (15/6 = 2, 15%6*2 = 6); both their captions
    // and their values are hidden.
    for (size_t i = 15; i < values_.size(); ++i) {  // pupil distance and addition stay hidden
        const int row = static_cast<int>(i / 6), col = static_cast<int>(i % 6) * 2;
        grid->itemAtPosition(row, col)->widget()->hide();
        values_[i]->hide();
    }
    // The values share the width, so the captions stand in columns whether or
    // not the member has a prescription.
    for (int col = 1; col < 12; col += 2) grid->setColumnStretch(col, 1);
    btnClose_ = new QToolButton(this);
    btnClose_->setObjectName("btnClose");
    btnClose_->setText("×");
    btnClose_->setToolTip("隐藏会员面板,并清空会员信息");
    grid->addWidget(btnClose_, 0, 12, Qt::AlignRight | Qt::AlignTop);
}

void MemberBar::showMember(const MemberPanel& m) {
    std::vector<std::string> shown = {m.number, m.name,    m.level, m.discount,
                                      m.points, m.balance, m.mobile};
    // The seven account fields come first, then the eye test in order. Strings beyond the labels
    // are dropped, and labels beyond the strings keep their old text.
    shown.insert(shown.end(), std::begin(m.eyeTest), std::end(m.eyeTest));
    for (size_t i = 0; i < values_.size() && i < shown.size(); ++i)
        values_[i]->setText(QString::fromStdString(shown[i]));
}

}  // namespace pos
