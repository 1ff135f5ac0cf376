/*
 * Exceptions thrown from any event handler go to handleApplicationError, which shows them. When it
 * returns true, the process ends at once.
 */
#include "app/ui/posApplication.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "database/errorHandler.h"

namespace pos {

PosApplication::PosApplication(int& argc, char** argv, MessageService& messages)
    : QApplication(argc, argv), messages_(messages) {}

bool PosApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        reportError(e);
    } catch (...) {
        reportError(std::runtime_error("unknown error"));
    }
    return false;
}

void PosApplication::reportError(const std::exception& error) {
    if (handleApplicationError(messages_, error)) endProgram();
}

void endProgram() {
    // _Exit skips stdio flushing and destructors, so buffered output is flushed first.
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace pos
