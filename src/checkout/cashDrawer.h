#pragma once
// The cash drawer: kicked open through the receipt printer or written to the
// parallel port "LPT1", as the setting pos_qxjk says. Fire and forget: nothing
// is read back and no error is ever shown.
#include <functional>
#include <string>

#include "platform/devicePorts.h"

namespace pos {

struct PosContext;

// Sends bytes as they are, as one job, to the default printer (the drawer
// hangs on the printer's drawer socket). Errors stay inside it.
using RawPrinterJob = std::function<void(const std::string& bytes)>;

// The drawer kick, ESC p with drawer pin 0 and two pulse-time bytes of 63
// (63 × 2 ms on, as long off): 1B 70 00 3F 3F.
std::string drawerKick();

// Kicks the drawer: pos_qxjk 1 hands the kick to `printer` (nothing when it is
// empty), 2 writes it to the device of "LPT1"; 0 or any other value does
// nothing.
void openQx(PosContext& ctx, const RawPrinterJob& printer,
            const DevicePorts& ports = DevicePorts());

// The same with the default printer of the print system as the receipt printer.
void openQx(PosContext& ctx);

}  // namespace pos
