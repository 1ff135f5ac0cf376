#pragma once
// The application-wide error handler: every error that no window catches ends
// here. It reacts to what went wrong, never to words in the message:
//
//   the store file is missing, is not a store, cannot be written, or cannot be
//   read or written at all: the terminal cannot work, the box says why and the
//   program ends;
//   the disk is full: what was being saved was undone, the box says so and the
//   cashier goes on (and may try again once there is room);
//   another terminal holds the store: the box asks to try again later, the
//   cashier goes on;
//   a statement the store rejected, or any other error: the message is shown
//   lower-cased and the cashier goes on.
#include <exception>
#include <string>

namespace pos {

class MessageService;

inline constexpr const char* kUnrecognisedStoreMessage = "数据库格式不可识别！\r\n\r\n系统将退出！";

struct ErrorReaction {
    std::string text;  // what the box shows
    bool endProgram = false;
};

ErrorReaction reactToError(const std::exception& error);

// Shows the reaction (caption "系统提示", no icon); true when the program must end.
bool handleApplicationError(MessageService& messages, const std::exception& error);

}  // namespace pos
