#pragma once
// The photo window ("采集照片"): the live picture of the terminal's camera, a
// still taken from it ("拍照"), written as a JPEG into the picture folder
// ("保存"). The camera feeds the window's video sink; the window shows what
// arrives there and takes the last frame as the still.
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QVideoSink>
#include <functional>
#include <memory>

class QCamera;
class QMediaCaptureSession;

namespace pos {

struct PosContext;

class TF_Spxxgl_Pic : public QDialog {
    Q_OBJECT
  public:
    explicit TF_Spxxgl_Pic(PosContext& ctx, QWidget* parent = nullptr);
    ~TF_Spxxgl_Pic() override;

    // Shows the window for the picture "<baseName>.jpg"; the path of that
    // picture when there is one on return (taken now or left from before),
    // else empty.
    QString takePicture(const QString& baseName);

    // Where the picture is written (the picture folder beside the program).
    QString pictureFolder;
    // Switches the camera on, feeding `sink`, or off (nullptr); false when no
    // camera device is attached. The terminal's camera by default.
    std::function<bool(QVideoSink* sink)> switchCamera;

    QVideoSink* videoSink() { return sink_; }

    QLabel* liveView;  // the camera's live picture, or why there is none
    QLabel* picView;   // the picture taken or found
    QPushButton* btnTake;
    QPushButton* btnSave;
    QPushButton* btnExit;

    void take();
    void save();

  protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;

  private:
    bool useAttachedCamera(QVideoSink* sink);
    void frameArrived(const QVideoFrame& frame);
    void showPicture(const QImage& image);

    PosContext& ctx_;
    QVideoSink* sink_;
    std::unique_ptr<QMediaCaptureSession> session_;
    std::unique_ptr<QCamera> camera_;
    QString baseName_;
    QString outputPath_;
    QImage lastFrame_;  // the latest picture of the camera
    QImage taken_;      // the still "拍照" took; null before
};

}  // namespace pos
