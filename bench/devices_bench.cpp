// Measures what an absent or stuck counter device costs the till: the pole
// display's write and the drawer kick on a device path that is missing, on a
// pipe nobody reads, and on a terminal whose other end has stopped reading
// (its buffer full). Prints median and worst of each. Target: never more than
// the device timeout (200 ms), missing devices at once.
//
//   bench/devices_bench
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "benchSupport.h"
#include "platform/devicePorts.h"

namespace {

void measure(const char* what, const std::function<bool()>& write) {
    Series s;
    bool wrote = false;
    for (int i = 0; i < 20; ++i) {
        const auto t0 = Steady::now();
        wrote = write();
        s.ms.push_back(msSince(t0));
    }
    std::printf("  %-44s median %7.2f ms   max %7.2f ms   %s\n", what, s.percentile(0.5), s.max(),
                wrote ? "written" : "given up");
}

}  // namespace

int main() {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("pos-devices-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string fifo = (dir / "display").string();
    ::mkfifo(fifo.c_str(), 0600);

    // A terminal whose reader has stopped: fill its buffer once.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ::grantpt(master);
    ::unlockpt(master);
    const std::string stalled = ::ptsname(master);
    pos::prepareSerialPort(stalled, 9600);
    const int slave = ::open(stalled.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY);
    const std::string fill(4096, 'x');
    while (::write(slave, fill.data(), fill.size()) > 0) {
    }

    const std::string amount =
        "\x0c\x1b\x73\x32\x1b\x51\x41"
        "87.50\r";
    const std::string kick = "\x1b\x70\x00\x3f\x3f";
    std::printf("\nCounter devices that are not there or do not take bytes\n");
    measure("display, no such device",
            [&] { return pos::writeSerialPort((dir / "ttyUSB9").string(), 9600, amount); });
    measure("display, a pipe nobody reads",
            [&] { return pos::writeSerialPort(fifo, 9600, amount); });
    measure("display, a terminal that stopped reading",
            [&] { return pos::writeSerialPort(stalled, 9600, amount); });
    measure("drawer on LPT1, no such device",
            [&] { return pos::writeRawDevice((dir / "lp9").string(), kick); });
    std::printf("Target: none above %d ms, a missing device under 1 ms\n", pos::kDeviceTimeoutMs);
    ::close(slave);
    ::close(master);
    std::filesystem::remove_all(dir);
    return 0;
}
