#pragma once
// A rendered document to the shop's default printer, in the form the print
// settings give it: ESC/POS bytes for a receipt printer ("POS打印机"), a page
// for an office printer; or first in the preview, whose print button prints.
#include <string>

#include "common/printFailure.h"
#include "common/reportLayout.h"
#include "platform/printing.h"

class QWidget;

namespace pos {

struct PosContext;

// `copies` copies in one job; 0 prints nothing.
PrintResult printDocument(PosContext& ctx, const ReportLayout& layout, int copies,
                          const std::string& title);

// Shows the preview (modal); printing from it sends `copies` copies (one when
// the count is 0: the cashier asked for it). The result of that print, or a
// success when the user only looked.
PrintResult previewDocument(PosContext& ctx, const ReportLayout& layout, int copies,
                            const std::string& title, QWidget* parent);

}  // namespace pos
