#include "common/ui/documentPrinting.h"

#include <QTemporaryDir>

#include "common/printSettings.h"
#include "common/reportEscPos.h"
#include "common/ui/reportPage.h"
#include "common/ui/reportPreview.h"

namespace pos {

PrintResult printDocument(PosContext& ctx, const ReportLayout& layout, int copies,
                          const std::string& title) {
    const PrintSettings settings = loadPrintSettings(ctx);
    if (settings.printMethod == 1)  // "POS打印机"
        return printRaw(escPosBytes(layout, receiptCut(settings)), copies, title);
    if (copies == 0) {  // nothing to print, nothing to paint
        PrintResult r;
        r.ok = true;
        return r;
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath("document.pdf");
    if (!dir.isValid() || !writePdf(layout, pdf)) {
        PrintResult r;
        r.message = "不能生成打印页面。";
        return r;
    }
    return printPdfFile(pdf.toStdString(), copies, title);
}

PrintResult previewDocument(PosContext& ctx, const ReportLayout& layout, const std::string& title,
                            QWidget* parent) {
    PrintResult result;
    result.ok = true;
    TF_ReportPreview preview(
        layout, [&] { result = printDocument(ctx, layout, 1, title); }, parent);
    preview.exec();
    return result;
}

}  // namespace pos
