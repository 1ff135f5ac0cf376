#include "checkout/poleDisplay.h"

#include "database/posContext.h"
#include "database/systemParameters.h"

namespace pos {

int displayBaudRate(const SystemParameters& params) {
    // The settings load keeps the speed itself in the field ("2400" for a
    // stored "0", "9600" for anything else); both forms read the same here.
    return params.cs_cs004 == "0" || params.cs_cs004 == "2400" ? 2400 : 9600;
}

std::string displayPortName(const SystemParameters& params) {
    return "COM" + std::to_string(params.pos_kxjk);
}

std::string displayCommands(const std::string& amount) {
    std::string bytes = "\x0c";
    bytes += "\x1bs2";
    bytes += "\x1bQA" + (amount.empty() ? std::string("0.00") : amount) + "\r";
    return bytes;
}

void ComKxInit(PosContext& ctx, const DevicePorts& ports) {
    // Also when the setting names no display (COM0, COM9): such a name has no
    // device unless the shop's map gives it one.
    prepareSerialPort(ports.devicePath(displayPortName(ctx.params)), displayBaudRate(ctx.params));
}

PoleDisplay::PoleDisplay(const SystemParameters& params, DevicePorts ports)
    : params_(params), ports_(std::move(ports)) {}

void PoleDisplay::setMoneyValue(const std::string& amount) {
    if (params_.pos_kxjk < 1 || params_.pos_kxjk > 8) return;
    // The three commands go out in one write: the port is opened and closed
    // for every amount, so another program may use it in between.
    writeSerialPort(ports_.devicePath(displayPortName(params_)), displayBaudRate(params_),
                    displayCommands(amount));
}

}  // namespace pos
