#include "checkout/cashDrawer.h"

#include "database/posContext.h"
#include "database/systemParameters.h"
#include "platform/printing.h"

namespace pos {

std::string drawerKick() { return std::string("\x1bp\0\x3f\x3f", 5); }

void openQx(PosContext& ctx, const RawPrinterJob& printer, const DevicePorts& ports) {
    switch (ctx.params.pos_qxjk) {
        case 1:
            if (printer) printer(drawerKick());
            break;
        case 2:
            // The stored command (drawerCommand) ends in two U+0080 characters,
            // which went to the port through the till's 8-bit code page; the
            // Chinese one has no such character and puts its default '?' (3F)
            // in their place, so the drawer received 1B 70 00 3F 3F, the bytes
            // the printer path sends as well. One kick for both paths, the one
            // the shops' drawers are known to open with, rather than 80 80 (a
            // longer pulse, 256 ms, that such a drawer never got).
            writeRawDevice(ports.devicePath("LPT1"), drawerKick());
            break;
        default:
            break;
    }
}

void openQx(PosContext& ctx) {
    // The receipt printer is the default destination; its errors stay in the job.
    openQx(ctx, [](const std::string& bytes) { printRaw(bytes, 1, "打开钱箱"); });
}

}  // namespace pos
