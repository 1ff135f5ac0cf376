/*
 * The photo dialog's lifecycle: takePicture() stores the base name and runs the dialog modally.
 * Each opening made by the program resets the views, offers an earlier "<baseName>.jpg", and
 * switches the camera on through switchCamera, feeding sink_. Frames from the sink update
 * lastFrame_ and the live view; take() freezes the latest one into taken_, and save() writes it.
 * done() switches the camera off on every way out, and outputPath_ is what takePicture returns.
 */
#include "members/ui/spxxgl_pic.h"

#include <QCamera>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QVideoFrame>

#include "database/posContext.h"
#include "members/ui/memberPhotos.h"
#include "platform/messages.h"
#include "platform/ui/windowPlacement.h"

namespace pos {

namespace {

constexpr const char* kNoCamera = "没有找到摄像头，可以用“浏览”选择照片文件。";
constexpr const char* kCannotTake = "不能拍照，请检查摄像头！";
// Both views share this size; a 1280x720 frame is scaled to 320x180 to keep its shape.
const QSize kViewSize(320, 240);

QLabel* pictureBox(QWidget* parent) {
    auto* box = new QLabel(parent);
    box->setFixedSize(kViewSize);
    box->setAlignment(Qt::AlignCenter);
    box->setWordWrap(true);
    box->setFrameShape(QFrame::StyledPanel);
    // Seen as a box whatever the skin makes of frames.
    box->setStyleSheet("QLabel { border: 1px solid #9aa5b1; background: #ffffff; }");
    return box;
}

}  // namespace

TF_Spxxgl_Pic::TF_Spxxgl_Pic(PosContext& ctx, QWidget* parent)
    : QDialog(parent), pictureFolder(pos::pictureFolder()), ctx_(ctx), sink_(new QVideoSink(this)) {
    setWindowTitle(QStringLiteral("采集照片"));
    setModal(true);
    // Public and replaceable; by default it drives the system's default video input.
    switchCamera = [this](QVideoSink* sink) { return useAttachedCamera(sink); };

    liveView = pictureBox(this);
    picView = pictureBox(this);
    btnTake = new QPushButton(QStringLiteral("拍照"), this);
    btnSave = new QPushButton(QStringLiteral("保存"), this);
    btnExit = new QPushButton(QStringLiteral("退出"), this);
    for (QPushButton* b : {btnTake, btnSave, btnExit}) b->setAutoDefault(false);

    auto* views = new QHBoxLayout;
    views->addWidget(liveView);
    views->addWidget(picView);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnTake);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    auto* page = new QVBoxLayout(this);
    page->addLayout(views);
    page->addLayout(buttons);

    connect(sink_, &QVideoSink::videoFrameChanged, this, &TF_Spxxgl_Pic::frameArrived);
    connect(btnTake, &QPushButton::clicked, this, &TF_Spxxgl_Pic::take);
    connect(btnSave, &QPushButton::clicked, this, &TF_Spxxgl_Pic::save);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Spxxgl_Pic::~TF_Spxxgl_Pic() = default;

QString TF_Spxxgl_Pic::takePicture(const QString& baseName) {
    baseName_ = baseName;
    exec();
    // After Esc this is still the earlier picture when one was found, else empty.
    return outputPath_;
}

void TF_Spxxgl_Pic::showEvent(QShowEvent* e) {
    // A window restored from the task bar keeps its picture and its camera.
    if (e->spontaneous()) return QDialog::showEvent(e);
    picView->clear();
    taken_ = QImage();
    lastFrame_ = QImage();
    outputPath_.clear();
    // A picture left from before is offered again.
    const QString earlier = QDir(pictureFolder).filePath(baseName_ + ".jpg");
    if (QFileInfo::exists(earlier)) {
        outputPath_ = earlier;
        showPicture(QImage(earlier));
    }
    liveView->clear();
    const bool camera = switchCamera(sink_);
    btnTake->setEnabled(camera);
    // With no camera, Take stays disabled and the live box explains why.
    if (!camera) liveView->setText(QString::fromUtf8(kNoCamera));
    centerOnScreen(*this);
    QDialog::showEvent(e);
    (camera ? btnTake : btnExit)->setFocus();
}

bool TF_Spxxgl_Pic::useAttachedCamera(QVideoSink* sink) {
    // A null sink means "switch off"; camera_ and session_ are kept for the next opening.
    if (!sink) {
        if (camera_) camera_->stop();
        return false;
    }
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull()) return false;
    // A new session and camera are built only on first use or when the default device has changed;
    // otherwise the existing camera restarts.
    if (!camera_ || camera_->cameraDevice() != device) {
        session_ = std::make_unique<QMediaCaptureSession>();
        camera_ = std::make_unique<QCamera>(device);
        session_->setCamera(camera_.get());
        session_->setVideoSink(sink);
    }
    camera_->start();
    return true;
}

void TF_Spxxgl_Pic::frameArrived(const QVideoFrame& frame) {
    // An invalid frame nulls lastFrame_, so take() refuses until a good frame arrives.
    lastFrame_ = frame.isValid() ? frame.toImage() : QImage();
    if (lastFrame_.isNull()) return;
    liveView->setPixmap(QPixmap::fromImage(
        lastFrame_.scaled(kViewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TF_Spxxgl_Pic::showPicture(const QImage& image) {
    if (image.isNull()) {
        picView->clear();
        return;
    }
    picView->setPixmap(
        QPixmap::fromImage(image.scaled(kViewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TF_Spxxgl_Pic::take() {
    // take() is public, so it repeats the button's enabled check.
    if (!btnTake->isEnabled()) return;
    if (lastFrame_.isNull()) {
        ctx_.messages.inform(kCannotTake);
        return;
    }
    taken_ = lastFrame_;
    showPicture(taken_);
}

void TF_Spxxgl_Pic::save() {
    // With no still taken, Save just closes, keeping any earlier path.
    if (!taken_.isNull()) {
        const QString path = QDir(pictureFolder).filePath(baseName_ + ".jpg");
        if (!QDir().mkpath(pictureFolder) ||
            !taken_.convertToFormat(QImage::Format_RGB32).save(path, "JPEG", 90)) {
            ctx_.messages.inform("照片文件无法保存：" +
                                 QDir::toNativeSeparators(path).toStdString());
            return;
        }
        outputPath_ = path;
    }
    accept();
}

void TF_Spxxgl_Pic::done(int result) {
    // Runs on accept and reject alike, so the camera never outlives the window.
    switchCamera(nullptr);
    QDialog::done(result);
}

}  // namespace pos
