#pragma once
// The member registration window ("增加会员信息"): what the cashier types about
// a new member, the photo (taken with the camera or chosen from a file) and
// the save, which is registerMember's: the checks, the fee window for an
// opening stored value, the member row and the rest in one transaction.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <functional>
#include <optional>
#include <string>

#include "common/comboLists.h"
#include "members/memberRegistration.h"

namespace pos {

struct PosContext;
class CurrencyEdit;
class TF_Hygl_Sf;
class TF_Spxxgl_Pic;

class TF_Hygl_Add : public QDialog {
    Q_OBJECT
  public:
    explicit TF_Hygl_Add(PosContext& ctx, QWidget* parent = nullptr);

    // Where the photos go (the picture folder beside the program).
    QString pictureFolder;
    // The file dialog of "浏览(&Y)": the chosen picture file, empty when none.
    std::function<QString()> choosePictureFile;

    // The photo window, created on first use.
    TF_Spxxgl_Pic* photoWindow();

    // 会员信息
    QGroupBox* groupMember;
    QLineEdit* hy_bh;       // card number
    QLineEdit* hy_name;     // name
    QLineEdit* hy_mm;       // password
    QLineEdit* hy_mm1;      // the password again
    CurrencyEdit* hy_jf;    // points
    CurrencyEdit* hy_zhje;  // opening stored value
    QComboBox* comHyfl;     // class
    QComboBox* comHyyh;     // bonus group
    QCheckBox* chkStatus;
    QCheckBox* chkSj;
    QCheckBox* chkQx;
    QDateEdit* hy_dqrq;  // expiry
    // 会员附加信息(可选)
    QGroupBox* groupMore;
    QComboBox* comSex;
    QDateEdit* hy_sr;  // birthday
    QLineEdit* hy_mobile;
    QLineEdit* hy_tele;
    QLineEdit* hy_zjlx;
    QLineEdit* hy_zjhm;
    QLineEdit* hy_email;
    QLineEdit* hy_address;
    QLineEdit* hy_dwzy;
    QLineEdit* hy_qtxx;
    QLineEdit* hy_note;
    QDateEdit* hy_jrrq;   // joined
    QLineEdit* tpic;      // the picture file chosen
    QToolButton* btnPic;  // "操作"
    QAction* actTake;
    QAction* actBrowse;
    QAction* actClear;
    QLabel* picPreview;
    QPushButton* btnSave;
    QPushButton* btnExit;

    // What the fields hold, as the registration takes it.
    NewMember typedMember() const;

    void takePhoto();
    void browsePhoto();
    void clearPhoto();
    // Registers the member; closes after success, stays open otherwise.
    void save();

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void setInitValue();
    // With the class following the points: the class covering the points, or
    // the message and the focus back on the points.
    void checkClassForPoints();
    void showPreview(const QString& path);
    QString cameraPicturePath() const;
    void savePhoto(const std::string& memberSn);

    PosContext& ctx_;
    TF_Hygl_Sf* feeWindow_ = nullptr;
    TF_Spxxgl_Pic* photoWindow_ = nullptr;
    ComboItems classes_;
    ComboItems groups_;
    QString cameraPicture_;  // "jxc.jpg" while a camera picture is remembered
    QString chosenFile_;     // the file chosen with "浏览(&Y)"
    QString writtenPhoto_;   // the member photo the save wrote
    std::optional<double> checkedPoints_;
};

}  // namespace pos
