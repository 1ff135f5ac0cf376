/*
 * Prints or previews one stored receipt or spectacles slip through the document printing helpers,
 * and tells the cashier once when the printer refuses the job.
 */
#include "checkout/ui/receiptPrinting.h"

#include "checkout/receipt.h"
#include "common/ui/documentPrinting.h"
#include "database/posContext.h"
#include "platform/messages.h"

namespace pos {

bool printReceiptOf(PosContext& ctx, QWidget* parent, const std::string& number, int copies,
                    ReceiptOccasion occasion) {
    const ReceiptDocument doc = printReceipt(ctx, number, copies);
    // A negative copies value (the slip's −1) picks the slip title; the printer gets doc.copies
    // from the built document, not copies.
    const std::string title = (copies < 0 ? "配镜单 " : "小票 ") + number;
    const PrintResult result = doc.preview
                                   ? previewDocument(ctx, doc.layout, doc.copies, title, parent)
                                   : printDocument(ctx, doc.layout, doc.copies, title);
    if (result.ok) return true;
    ctx.messages.inform(printFailureMessage(receiptPrinted(occasion, copies), result));
    return false;
}

}  // namespace pos
