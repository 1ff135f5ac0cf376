#include "checkout/ui/receiptPrinting.h"

#include <QTemporaryDir>

#include "checkout/printSettings.h"
#include "checkout/receipt.h"
#include "common/reportEscPos.h"
#include "common/ui/reportPage.h"
#include "common/ui/reportPreview.h"
#include "database/posContext.h"
#include "platform/messages.h"
#include "platform/printing.h"

namespace pos {

namespace {

// The document to the default printer, in the form its kind takes.
PrintResult send(PosContext& ctx, const ReportLayout& layout, int copies,
                 const std::string& title) {
    if (loadPrintSettings(ctx).printMethod == 1)  // "POS打印机"
        return printRaw(escPosBytes(layout), copies, title);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("receipt.pdf");
    if (!dir.isValid() || !writePdf(layout, pdf)) return {false, 0, {}, "不能生成打印页面。"};
    return printPdfFile(pdf.toStdString(), copies, title);
}

}  // namespace

bool printReceiptOf(PosContext& ctx, QWidget* parent, const std::string& number, int copies) {
    const ReceiptDocument doc = printReceipt(ctx, number, copies);
    const std::string title = (copies < 0 ? "配镜单 " : "小票 ") + number;
    PrintResult result{true, 0, {}, {}};
    if (doc.preview) {
        TF_ReportPreview preview(
            doc.layout, [&] { result = send(ctx, doc.layout, 1, title); }, parent);
        preview.exec();
    } else if (doc.copies > 0) {
        result = send(ctx, doc.layout, doc.copies, title);
    }
    if (result.ok) return true;
    ctx.messages.inform("小票没有打印出来：" + result.message +
                        "\r\n\r\n销售已经保存，可在“补打小票”中重新打印。");
    return false;
}

}  // namespace pos
