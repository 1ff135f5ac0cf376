#include "common/ui/documentPrinting.h"

#include <QTemporaryDir>
#include <algorithm>

#include "common/printSettings.h"
#include "common/reportEscPos.h"
#include "common/ui/reportPage.h"
#include "common/ui/reportPreview.h"

namespace pos {
namespace {

// The printer chosen in the print settings (pp_dyj, its place in the list of
// installed printers); empty, the default printer, when the list cannot be
// read or no longer has that place.
std::string chosenPrinter(const PrintSettings& settings) {
    const std::vector<std::string> names = installedPrinters();
    if (settings.printer < 0 || settings.printer >= static_cast<int>(names.size())) return {};
    return names[static_cast<std::size_t>(settings.printer)];
}

}  // namespace

PrintResult printDocument(PosContext& ctx, const ReportLayout& layout, int copies,
                          const std::string& title) {
    const PrintSettings settings = loadPrintSettings(ctx);
    if (settings.printMethod == 1)  // "POS打印机"
        return printRaw(escPosBytes(layout, receiptCut(settings)), copies, title,
                        copies > 0 ? chosenPrinter(settings) : std::string());
    if (copies == 0) {  // nothing to print, nothing to paint
        PrintResult r;
        r.ok = true;
        return r;
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath("document.pdf");
    if (!dir.isValid() || !writePdf(layout, pdf)) {
        PrintResult r;
        r.failure = PrintFailure::Invalid;
        r.message = "不能生成打印页面。";
        return r;
    }
    return printPdfFile(pdf.toStdString(), copies, title, chosenPrinter(settings));
}

PrintResult previewDocument(PosContext& ctx, const ReportLayout& layout, int copies,
                            const std::string& title, QWidget* parent) {
    PrintResult result;
    result.ok = true;
    TF_ReportPreview preview(
        layout, [&] { result = printDocument(ctx, layout, std::max(copies, 1), title); }, parent);
    preview.exec();
    return result;
}

}  // namespace pos
