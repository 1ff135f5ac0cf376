#pragma once
// The ports the till's devices hang on, by the names the shop's settings use
// ("COM1" … "COM8" for the pole display, "LPT1" for the drawer), and writers
// that send a few bytes to such a port and never hold the till up.
//
// The device path of a name comes from a small map file beside the program,
// data/ports.map, one "NAME=path" a line ("COM1=/dev/ttyUSB0"); blank lines
// and lines starting with '#' or ';' are skipped, names are read in any case.
// A name the file does not give keeps its usual device: COM1 … COM8 are
// /dev/ttyS0 … /dev/ttyS7, LPT1 is /dev/lp0; any other name has none.
#include <string>
#include <string_view>

namespace pos {

class DevicePorts {
  public:
    // `mapFile` empty: data/ports.map beside the program.
    explicit DevicePorts(std::string mapFile = {});

    // The device path of a port name; empty when the name has none. The file
    // is read on every call, so an edited map applies to the next write.
    std::string devicePath(std::string_view portName) const;

    const std::string& mapFile() const { return mapFile_; }

  private:
    std::string mapFile_;
};

// How long one device operation may take at most before it gives up.
inline constexpr int kDeviceTimeoutMs = 200;

// The writers open the device without waiting (O_NONBLOCK, no controlling
// terminal, never created), write within `timeoutMs` in all, and close it.
// They return whether every byte went out, and never throw: a missing, busy
// or unplugged device only makes them return false, quickly. Output left
// unsent at the deadline is discarded, so closing does not wait for it.

// Sets the line of a serial port: `baud`, 8 data bits, no parity, one stop
// bit, no flow control, raw output. False when the path is not a serial port
// (a terminal device) or the line cannot be set.
bool prepareSerialPort(const std::string& path, int baud);

// Sets the line as prepareSerialPort does, then writes. A path that is not a
// terminal device (a plain file, a pipe) is written without a line.
bool writeSerialPort(const std::string& path, int baud, std::string_view bytes,
                     int timeoutMs = kDeviceTimeoutMs);

// Writes the bytes as they are (a parallel port, a raw printer device).
bool writeRawDevice(const std::string& path, std::string_view bytes,
                    int timeoutMs = kDeviceTimeoutMs);

}  // namespace pos
