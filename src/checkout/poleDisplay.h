#pragma once
// The customer pole display on a serial port: the sale's total for the buyer
// to read. The port is the setting pos_kxjk (1 … 8: "COM1" … "COM8", found in
// the ports map, platform/devicePorts.h), its speed cs_cs004. Nothing is read
// back and no error is ever shown: without a display the sale simply goes on.
#include <string>

#include "platform/devicePorts.h"
#include "sales/customerDisplay.h"

namespace pos {

struct PosContext;
struct SystemParameters;

// The display's line speed: 2400 baud when cs_cs004 is "0", otherwise 9600.
int displayBaudRate(const SystemParameters& params);

// The port name of the display setting: "COM" and its number.
std::string displayPortName(const SystemParameters& params);

// The bytes that show an amount: clear (0C), light the "total" indicator
// (1B 73 32), then 1B 51 41, the amount's characters and a carriage return.
// An empty amount shows "0.00".
std::string displayCommands(const std::string& amount);

// Prepares the display's port at start-up: opens it and sets its line
// (speed, 8 data bits, no parity, one stop bit). Silent when it cannot.
void ComKxInit(PosContext& ctx, const DevicePorts& ports = DevicePorts());

class PoleDisplay : public CustomerDisplay {
  public:
    // Reads the settings at every write: they are loaded after the window
    // holding the display is built.
    explicit PoleDisplay(const SystemParameters& params, DevicePorts ports = DevicePorts());

    void showTotal(const std::string& amount) override { setMoneyValue(amount); }

    // Shows the amount text as the sales screen passes it ("87.5"). Nothing
    // is written when pos_kxjk is not 1 … 8.
    void setMoneyValue(const std::string& amount);

  private:
    const SystemParameters& params_;
    DevicePorts ports_;
};

}  // namespace pos
