/*
 * Joins what did not print and why, then adds what stays done after a blank line; it returns
 * nothing when the print succeeded.
 */
#include "common/printFailure.h"

namespace pos {

std::string printFailureMessage(const PrintedDocument& document, const PrintResult& result) {
    if (result.ok) return {};
    std::string text = document.what + "没有打印出来：" + result.message;
    if (!document.kept.empty()) text += "\r\n\r\n" + document.kept;
    return text;
}

}  // namespace pos
