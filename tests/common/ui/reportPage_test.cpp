#include "common/ui/reportPage.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include "common/reportRenderer.h"
#include "common/ui/reportPreview.h"
#include "support/reportGolden.h"

namespace {

pos::ReportLayout demoReceipt(int width) {
    const pos::test::ReportCase c = pos::test::parseCase(
        pos::test::readGolden(pos::test::kReportGoldenDir / "receipt_80" / "input.txt"));
    pos::ReportRenderer r;
    r.load(pos::test::kTemplateDir + c.templateName + ".rpt");
    for (const auto& [name, value] : c.variables) r.setVariable(name, value);
    for (const auto& [name, table] : c.dataSets) r.bindDataSet(name, table);
    return r.render(width);
}

}  // namespace

class ReportPageTest : public QObject {
    Q_OBJECT

  private slots:
    // What is wrong with the template shows above the page; nothing when all is well.
    void thePreviewShowsTheTemplateWarnings() {
        pos::ReportRenderer r;
        r.loadText("@centre 青禾\n应付：[yfj]\n");
        pos::TF_ReportPreview faulty(r.render(32), nullptr);
        QVERIFY(!faulty.warnings->isHidden());
        QCOMPARE(faulty.warnings->text(),
                 QString("模板有误：\nline 1: unknown command @centre (printed as text)\n"
                         "line 2: unknown name [yfj]"));
        pos::TF_ReportPreview sound(demoReceipt(48), nullptr);
        QVERIFY(sound.warnings->isHidden());
    }

    void paperFollowsTheWidthAndTheLines() {
        const pos::ReportLayout wide = demoReceipt(48), narrow = demoReceipt(32);
        QCOMPARE(pos::receiptPaperSize(wide).width(), 80.0);
        QCOMPARE(pos::receiptPaperSize(narrow).width(), 58.0);
        QVERIFY(pos::receiptPaperSize(wide).height() > 100);
        QVERIFY(pos::receiptPaperSize(narrow).height() >
                pos::receiptPaperSize(wide).height() * 0.7);
    }

    // Ink lands where the text is: the title's line has dark pixels, the
    // margins and the blank line under the footers none.
    void paintsTheLinesInTheirCells() {
        const pos::ReportLayout layout = demoReceipt(48);
        const QSizeF mm = pos::receiptPaperSize(layout);
        QImage image(int(mm.width() * 8), int(mm.height() * 8), QImage::Format_RGB32);
        image.fill(Qt::gray);
        QPainter painter(&image);
        pos::paintPage(painter, layout, QRectF(0, 0, image.width(), image.height()));
        painter.end();
        auto dark = [&](int x0, int x1, int y0, int y1) {
            int n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) n += qGray(image.pixel(x, y)) < 128;
            return n;
        };
        const double cell = image.width() / 52.0;
        QVERIFY(dark(0, int(cell * 1.5), 0, image.height()) == 0);  // left margin
        QVERIFY(dark(int(cell * 2), image.width() - int(cell * 2), int(cell * 2),
                     int(cell * 7)) > 50);                                         // the title
        QCOMPARE(qGray(image.pixel(image.width() - 2, image.height() - 2)), 255);  // white paper
    }

    void writesAPdf() {
        QTemporaryDir dir;
        const QString path = dir.filePath("receipt.pdf");
        QVERIFY(pos::writePdf(demoReceipt(48), path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        QVERIFY(bytes.size() > 2000);
        if (const QByteArray keep = qgetenv("REPORT_PDF_KEEP"); !keep.isEmpty())
            QFile::copy(path, QString::fromLocal8Bit(keep));
        QVERIFY(!pos::writePdf(demoReceipt(48), dir.filePath("no/such/folder/r.pdf")));
    }
};

QTEST_MAIN(ReportPageTest)
#include "reportPage_test.moc"
