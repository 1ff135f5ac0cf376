#include "common/ui/reportPage.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include "common/reportRenderer.h"
#include "common/ui/reportPreview.h"
#include "support/codeReader.h"
#include "support/reportGolden.h"

namespace {

// A golden case rendered from its input, at the width it gives or `width`.
pos::ReportLayout goldenLayout(const std::string& name, int width = 0) {
    const std::filesystem::path dir = pos::test::kReportGoldenDir / name;
    const pos::test::ReportCase c = pos::test::parseCase(pos::test::readGolden(dir / "input.txt"));
    pos::ReportRenderer r;
    r.load(pos::test::caseTemplate(dir, c));
    for (const auto& [n, value] : c.variables) r.setVariable(n, value);
    for (const auto& [n, table] : c.dataSets) r.bindDataSet(n, table);
    return r.render(width ? width : c.width);
}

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

    // A scanner reads the sale's number off the painted receipt, on both papers.
    void theReceiptsBarcodeReadsBack() {
        for (int width : {48, 32}) {
            const pos::ReportLayout layout = demoReceipt(width);
            QVERIFY(layout.warnings.empty());  // the logo was found
            QCOMPARE(pos::test::readCodes(pos::test::paintedPage(layout)),
                     QStringList{"CODE-128:XS24061510001"});
        }
    }

    // The codes of the template that tries them: the barcode and the QR code
    // read back as the sale's number, and the page is painted dot for dot as recorded (one pixel a
    // printer dot, REPORT_GOLDEN_UPDATE=1 records it again).
    void theCodesPageReadsBackAndIsAsRecorded() {
        const pos::ReportLayout layout = goldenLayout("codes");
        QStringList codes = pos::test::readCodes(pos::test::paintedPage(layout));
        codes.sort();
        QCOMPARE(codes, (QStringList{"CODE-128:XS26121310001", "QR-Code:XS26121310001"}));

        const QSizeF mm = pos::receiptPaperSize(layout);
        const int width = (layout.width + 4) * pos::kDotsPerCell;
        QImage page(width, int(width * mm.height() / mm.width()), QImage::Format_RGB32);
        QPainter painter(&page);
        pos::paintPage(painter, layout, QRectF(0, 0, page.width(), page.height()));
        painter.end();
        page = page.convertToFormat(QImage::Format_Grayscale8);
        const QString golden = QString::fromStdString(
            (pos::test::kReportGoldenDir / "codes" / "expected.page.png").string());
        if (pos::test::updatingGoldens()) QVERIFY(page.save(golden));
        const QImage expected = QImage(golden).convertToFormat(QImage::Format_Grayscale8);
        if (page != expected) page.save(QDir::temp().filePath("codes.page.png"));
        QVERIFY2(page == expected,
                 "the painted codes differ from expected.page.png; the page "
                 "painted now is codes.page.png in the temporary folder");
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
