/*
 * Turns an exception into the text of the message box and whether the program must end. The kind
 * of a DbError picks a fixed message, which names the store file when the error carries one. A
 * rejected statement, or any other exception, shows its own message lower-cased.
 * handleApplicationError shows that text and hands the end flag back to its caller.
 */
#include "database/errorHandler.h"

#include <cctype>

#include "database/dataModule.h"
#include "database/dbError.h"
#include "platform/messages.h"

namespace pos {

namespace {

constexpr const char* kProgramEnds = "\r\n\r\n系统将退出！";

std::string lowerCased(std::string text) {
    // The cast to unsigned char keeps bytes above 0x7F within the range std::tolower accepts.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

ErrorReaction reactToError(const std::exception& error) {
    const auto* store = dynamic_cast<const DbError*>(&error);
    if (!store) return {lowerCased(error.what()), false};
    // An error that names no file is reported against the default store file name.
    const std::string file = store->file().empty() ? kStoreFileName : store->file();
    switch (store->kind()) {
        case StoreErrorKind::Missing:
            return {"找不到数据库文件：" + file + kProgramEnds, true};
        case StoreErrorKind::NotAStore:
            // This message names no file, so the shared text is used as it stands.
            return {kUnrecognisedStoreMessage, true};
        case StoreErrorKind::ReadOnly:
            return {"数据库文件只读，不能保存数据！\r\n" + file + kProgramEnds, true};
        case StoreErrorKind::Io:
            return {"读写数据库文件出错：" + file + kProgramEnds, true};
        case StoreErrorKind::DiskFull:
            return {"磁盘空间不足，数据没有保存！\r\n\r\n请清理磁盘后再试。", false};
        case StoreErrorKind::Busy:
            return {"数据库正被其他收银台使用，请稍后再试。", false};
        // A rejected statement leaves the switch and is shown like any other error.
        case StoreErrorKind::Statement:
            break;
    }
    return {lowerCased(error.what()), false};
}

bool handleApplicationError(MessageService& messages, const std::exception& error) {
    ErrorReaction r = reactToError(error);
    // Every reaction is shown with MessageIcon::None; only the returned flag differs between the
    // kinds.
    messages.inform(r.text, MessageIcon::None);
    return r.endProgram;
}

}  // namespace pos
