#pragma once
// What the cashier is told when a document did not print: what did not print,
// why (the print system's reason, in plain words), and what is safe all the
// same. Every window that prints composes its message here.
#include <string>

#include "platform/printing.h"

namespace pos {

// A document that prints, as the cashier names it, and what stays done when
// it does not print (empty when nothing else happened).
struct PrintedDocument {
    std::string what;  // "小票", "配镜单", "交班小票" ...
    std::string kept;  // "销售已经保存，可在“补打小票”中重新打印。"
};

// The message for `result`; empty when it printed.
std::string printFailureMessage(const PrintedDocument& document, const PrintResult& result);

}  // namespace pos
