/*
 * Loads a skin's style sheet from a program folder and sets it on the running QApplication. The
 * forms taking a context or a skin name alone resolve the folder or the name, and all of them end
 * in the two-argument applySkin.
 */
#include "common/ui/skinApplier.h"

#include <QApplication>
#include <QString>

#include "common/skin.h"
#include "platform/programDir.h"

namespace pos {

bool applySkin(const std::string& skinName) { return applySkin(programDirectory(), skinName); }

bool applySkin(const std::string& programDir, const std::string& skinName) {
    // Without a QApplication (a core-only application) there is no style sheet to set, so false
    // comes back before any file is read.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) return false;
    std::optional<std::string> sheet = readSkinFile(skinFilePath(programDir, skinName));
    if (!sheet) return false;
    // The text is decoded as UTF-8 with its length given, so it does not depend on a terminating
    // null.
    app->setStyleSheet(QString::fromUtf8(sheet->data(), static_cast<qsizetype>(sheet->size())));
    return true;
}

bool applySkinBeforeLogin(PosContext& ctx) { return applySkin(skinBeforeLogin(ctx)); }

bool applyOperatorSkin(PosContext& ctx) { return applySkin(operatorSkin(ctx)); }

}  // namespace pos
