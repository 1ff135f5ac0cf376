// The photo window and the copy of chosen picture files, on the offscreen platform.
#include "members/ui/memberPhotos.h"

#include <QCameraDevice>
#include <QImageReader>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QtTest>

#include "members/ui/spxxgl_pic.h"
#include "platform/refusal.h"
#include "support/testStore.h"
#include "support/whenOpen.h"

using namespace pos;

namespace {

// A camera frame of one colour, as a camera's sink receives it.
QVideoFrame cameraFrame(QSize size, QColor colour) {
    // Format_BGRA8888 stores each pixel as four bytes in the order blue, green, red, alpha. Alpha
    // 255 makes the pixel opaque.
    QVideoFrame frame(QVideoFrameFormat(size, QVideoFrameFormat::Format_BGRA8888));
    if (!frame.map(QVideoFrame::WriteOnly)) qFatal("frame not writable");
    for (int y = 0; y < size.height(); ++y) {
        // Rows start bytesPerLine apart, which may be more than four bytes times the width.
        uchar* line = frame.bits(0) + y * frame.bytesPerLine(0);
        for (int x = 0; x < size.width(); ++x) {
            line[4 * x] = uchar(colour.blue());
            line[4 * x + 1] = uchar(colour.green());
            line[4 * x + 2] = uchar(colour.red());
            line[4 * x + 3] = 255;
        }
    }
    frame.unmap();
    return frame;
}

// The whole file content, or an empty array when the file cannot be opened.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // Stops the run unless every byte was written.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) qFatal("cannot write");
}

// A JPEG file as a standard reader sees it: its format and its picture.
QImage readJpeg(const QString& path) {
    QImageReader reader(path);
    // Returns a null image when the content is not JPEG, whatever the file is named.
    if (reader.format() != "jpeg") return {};
    return reader.read();
}

// The tolerance of less than 12 per channel allows for JPEG's lossy compression changing the
// colours a little.
bool near(QColor a, QColor b) {
    return qAbs(a.red() - b.red()) < 12 && qAbs(a.green() - b.green()) < 12 &&
           qAbs(a.blue() - b.blue()) < 12;
}

// A GIF of one red pixel (Qt writes no GIF).
const QByteArray kGif = QByteArray::fromHex(
    "474946383961010001008000"  // GIF89a, 1x1, a table of two colours
    "00ff0000000000"            // red, black
    "2c000000000100010000"      // the image, 1x1
    "02024401003b");            // its pixel: colour 0

}  // namespace

class MemberPhotosTest : public QObject {
    Q_OBJECT

  private:
    struct Window {
        test::TestStore store{false};
        QTemporaryDir dir;
        TF_Spxxgl_Pic window{store.ctx};
        // These record what the window asked of the camera: whether it is on now, and how often it
        // was switched off.
        bool cameraOn = false;
        int switchedOff = 0;

        // The window's camera is one the test feeds: attached or not.
        explicit Window(bool attached) {
            window.pictureFolder = dir.filePath("picture");
            // A non-null sink switches the camera on, which succeeds only when attached is true. A
            // null sink switches it off and is counted. The lambda captures this, so it writes the
            // Window's own fields.
            window.switchCamera = [this, attached](QVideoSink* sink) {
                cameraOn = attached && sink;
                if (!sink) ++switchedOff;
                return cameraOn;
            };
        }
        // A path inside the picture folder; with an empty name it is the folder itself.
        QString picture(const QString& name) const { return dir.filePath("picture/" + name); }
    };

  private slots:
    void aStillOfTheCameraIsSavedAsJpeg() {
        Window w(true);
        bool seen = false;
        test::whenOpen<TF_Spxxgl_Pic>([&](TF_Spxxgl_Pic* d) {
            QCOMPARE(d->windowTitle(), QString("采集照片"));
            QVERIFY(d->btnTake->isEnabled());
            QVERIFY(d->picView->pixmap().isNull());
            // Two frames arrive, and the red one is the most recent when Take is pressed.
            d->videoSink()->setVideoFrame(cameraFrame({64, 48}, Qt::blue));
            d->videoSink()->setVideoFrame(cameraFrame({64, 48}, QColor(200, 40, 40)));
            // The live view shows each frame as it arrives.
            QVERIFY(!d->liveView->pixmap().isNull());
            d->btnTake->click();
            QVERIFY(!d->picView->pixmap().isNull());
            // Frames after the still do not change it.
            d->videoSink()->setVideoFrame(cameraFrame({64, 48}, Qt::green));
            seen = true;
            d->btnSave->click();
        });
        // takePicture opens the window and returns the saved path: the given name plus .jpg inside
        // the picture folder.
        const QString path = w.window.takePicture("HY100123");
        QVERIFY(seen);
        QCOMPARE(path, w.picture("HY100123.jpg"));
        const QImage saved = readJpeg(path);
        QCOMPARE(saved.size(), QSize(64, 48));
        // The pixel is near red, not blue or green, so the still is the last frame before Take.
        QVERIFY(near(saved.pixelColor(10, 10), QColor(200, 40, 40)));
        // Closing switches the camera off.
        QVERIFY(!w.cameraOn);
        // Closing switched the camera off exactly once.
        QCOMPARE(w.switchedOff, 1);
        QVERIFY(w.store.messages.shown().empty());
    }

    void withoutAFrameNothingIsTakenNorWritten() {
        Window w(true);
        test::whenOpen<TF_Spxxgl_Pic>([](TF_Spxxgl_Pic* d) {
            // Take is pressed before any frame has arrived.
            d->btnTake->click();
            d->btnSave->click();
        });
        QCOMPARE(w.window.takePicture("jxc"), QString());
        // The refusal returns an empty path, says why, and writes no file.
        QCOMPARE(w.store.messages.texts(), std::vector<std::string>{"不能拍照，请检查摄像头！"});
        QVERIFY(!QFileInfo::exists(w.picture("jxc.jpg")));
    }

    void aStillThatCannotBeWrittenIsSaidAndTheWindowStays() {
        Window w(true);
        // The folder cannot be made: a file stands where it would be.
        writeBytes(w.dir.filePath("file"), "x");
        // The folder would have to be made under a plain file, so the save cannot succeed.
        w.window.pictureFolder = w.dir.filePath("file/picture");
        bool stayed = false;
        test::whenOpen<TF_Spxxgl_Pic>([&](TF_Spxxgl_Pic* d) {
            d->videoSink()->setVideoFrame(cameraFrame({16, 16}, Qt::blue));
            d->btnTake->click();
            d->btnSave->click();
            // A failed save keeps the window open, and Exit then gives an empty result.
            stayed = d->isVisible();
            d->btnExit->click();
        });
        QCOMPARE(w.window.takePicture("jxc"), QString());
        QVERIFY(stayed);
        // The message names the full path that could not be written.
        QCOMPARE(w.store.messages.texts(),
                 std::vector<std::string>{"照片文件无法保存：" +
                                          w.dir.filePath("file/picture/jxc.jpg").toStdString()});
    }

    void aLeftoverPictureIsOfferedAgainWithoutACamera() {
        Window w(false);
        QDir().mkpath(w.picture(""));
        QImage leftover(40, 30, QImage::Format_RGB32);
        leftover.fill(Qt::yellow);
        // A jxc.jpg left behind from an earlier opening.
        QVERIFY(leftover.save(w.picture("jxc.jpg"), "JPEG"));
        test::whenOpen<TF_Spxxgl_Pic>([](TF_Spxxgl_Pic* d) {
            // Without a camera, Take is disabled and the live view explains the other way in. The
            // leftover picture is still shown.
            QVERIFY(!d->btnTake->isEnabled());
            QCOMPARE(d->liveView->text(), QString("没有找到摄像头，可以用“浏览”选择照片文件。"));
            QVERIFY(!d->picView->pixmap().isNull());
            d->btnExit->click();
        });
        // Exit hands back the leftover's path.
        QCOMPARE(w.window.takePicture("jxc"), w.picture("jxc.jpg"));
        // Once it is gone, the next opening offers nothing.
        QVERIFY(QFile::remove(w.picture("jxc.jpg")));
        test::whenOpen<TF_Spxxgl_Pic>([](TF_Spxxgl_Pic* d) {
            QVERIFY(d->picView->pixmap().isNull());
            d->btnExit->click();
        });
        QCOMPARE(w.window.takePicture("jxc"), QString());
    }

    void theTerminalsOwnCameraIsLookedFor() {
        // No switchCamera is set here, so the window's own camera lookup runs; it can only be
        // checked on a machine without a camera.
        if (!QMediaDevices::videoInputs().isEmpty()) QSKIP("a camera is attached here");
        test::TestStore store(false);
        QTemporaryDir dir;
        TF_Spxxgl_Pic window(store.ctx);
        window.pictureFolder = dir.filePath("picture");
        test::whenOpen<TF_Spxxgl_Pic>([](TF_Spxxgl_Pic* d) {
            QVERIFY(!d->btnTake->isEnabled());
            d->btnExit->click();
        });
        QCOMPARE(window.takePicture("jxc"), QString());
    }

    void chosenFilesAreStoredAsJpeg_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("sameBytes");
        // A .jpg source, in either case, is copied byte for byte.
        QTest::newRow("jpg copied") << "photo.jpg" << true << true;
        QTest::newRow("JPG copied") << "PHOTO.JPG" << true << true;
        // BMP, PNG and GIF sources are converted to JPEG, so their bytes differ from the source.
        QTest::newRow("bmp converted") << "photo.bmp" << true << false;
        QTest::newRow("png converted") << "photo.Png" << true << false;
        QTest::newRow("gif converted") << "photo.gif" << true << false;
        // PNG data under a .jpg name is converted rather than copied.
        QTest::newRow("png named jpg converted") << "png.jpg" << true << false;
        // Sources with a .jpeg or .tif suffix are not written, and savePic returns false.
        QTest::newRow("jpeg ignored") << "photo.jpeg" << false << false;
        QTest::newRow("tif ignored") << "photo.tif" << false << false;
    }

    void chosenFilesAreStoredAsJpeg() {
        QFETCH(QString, source);
        QFETCH(bool, written);
        QFETCH(bool, sameBytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(source);
        // The lower-case suffix decides how the source file is produced below.
        const QString ext = QFileInfo(source).suffix().toLower();
        // A red picture with a transparent right half where the format has one.
        QImage picture(8, 6, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        for (int y = 0; y < 6; ++y)
            for (int x = 4; x < 8; ++x) picture.setPixelColor(x, y, Qt::transparent);
        if (ext == "gif") {
            writeBytes(path, kGif);
        } else {
            // The tif row holds BMP data. BMP data under .bmp is written, so the tif row's refusal
            // comes from its suffix alone.
            const QByteArray format = source == "png.jpg"             ? "PNG"
                                      : ext == "jpeg" || ext == "jpg" ? "JPEG"
                                      : ext == "tif"                  ? "BMP"
                                                                      : ext.toUpper().toLatin1();
            QVERIFY(picture.save(path, format.constData()));
        }
        const QString folder = dir.filePath("picture");
        // savePic's return value matches whether the destination was written.
        QCOMPARE(savePic(folder, path, "HY100123.jpg"), written);
        const QString dest = folder + "/HY100123.jpg";
        QCOMPARE(QFileInfo::exists(dest), written);
        if (!written) return;
        const QImage stored = readJpeg(dest);
        QVERIFY(!stored.isNull());
        // Only the copied rows keep identical bytes.
        if (sameBytes) QCOMPARE(bytesOf(dest), bytesOf(path));
        // The GIF source is a single pixel; all other sources are 8x6.
        QCOMPARE(stored.size(), ext == "gif" ? QSize(1, 1) : QSize(8, 6));
        QVERIFY(near(stored.pixelColor(0, 0), Qt::red));
        // No black where the source was transparent.
        if (ext == "png") QVERIFY(near(stored.pixelColor(stored.width() - 1, 0), Qt::white));
    }

    void aDamagedFileIsRefusedAndWritesNothing() {
        QTemporaryDir dir;
        const QString folder = dir.filePath("picture");
        // missing.bmp is never created. The other two hold twelve bytes that no reader decodes as
        // a picture.
        for (const QString name : {"damaged.jpg", "damaged.png", "missing.bmp"}) {
            const QString path = dir.filePath(name);
            if (!name.startsWith("missing"))
                writeBytes(path, QByteArray("\xff\xd8\xff\xe0 broken", 12));
            // savePic must throw Refusal; QFAIL is reached only if it returns normally.
            try {
                savePic(folder, path, "HY100123.jpg");
                QFAIL(qPrintable(name + " was not refused"));
            } catch (const Refusal& r) {
                // The message names the path exactly as it was passed in.
                QCOMPARE(QString::fromStdString(r.message()), "照片文件无法读取：" + path);
            }
            // After a refusal, no destination file exists.
            QVERIFY(!QFileInfo::exists(folder + "/HY100123.jpg"));
        }
    }

    void anEarlierPhotoOfTheSameNameIsReplaced() {
        QTemporaryDir dir;
        const QString folder = dir.filePath("picture");
        QImage first(4, 4, QImage::Format_RGB32), second(6, 6, QImage::Format_RGB32);
        first.fill(Qt::blue);
        second.fill(Qt::green);
        QVERIFY(first.save(dir.filePath("a.bmp")));
        QVERIFY(second.save(dir.filePath("b.jpg"), "JPEG"));
        // The BMP is converted and stored first.
        QVERIFY(savePic(folder, dir.filePath("a.bmp"), "HY1.jpg"));
        // The second save writes over the first under the same name.
        QVERIFY(savePic(folder, dir.filePath("b.jpg"), "HY1.jpg"));
        // The JPEG source was copied, so the stored bytes equal b.jpg.
        QCOMPARE(bytesOf(folder + "/HY1.jpg"), bytesOf(dir.filePath("b.jpg")));
        // A photo saved onto itself stays.
        QVERIFY(savePic(folder, folder + "/HY1.jpg", "HY1.jpg"));
        // With source and destination on the same path, the content is unchanged.
        QCOMPARE(bytesOf(folder + "/HY1.jpg"), bytesOf(dir.filePath("b.jpg")));
    }
};

QTEST_MAIN(MemberPhotosTest)
#include "memberPhotos_test.moc"
