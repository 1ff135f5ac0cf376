/*
 * Checks how DevicePorts turns port names like COM1 into device paths, with and without a map
 * file, and how the raw and serial writers behave on plain files, missing paths and an unread
 * pipe. Each PortFiles test gets its own fresh temporary folder. file() writes into it, while
 * path() only names a file there.
 */
#include "platform/devicePorts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace pos {
namespace {

namespace fs = std::filesystem;

class PortFiles : public ::testing::Test {
  protected:
    PortFiles() {
        std::string pattern = (fs::temp_directory_path() / "pos-ports-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
    }
    ~PortFiles() override { fs::remove_all(dir_); }

    std::string file(const std::string& name, const std::string& text) {
        std::string path = (dir_ / name).string();
        std::ofstream(path) << text;
        return path;
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    static std::string contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir_;
};

TEST_F(PortFiles, WithoutAMapEveryPortKeepsItsUsualDevice) {
    // none.map is never created, so only the built-in names apply. COM1 to COM8 become /dev/ttyS0
    // to /dev/ttyS7 in any case, LPT1 becomes /dev/lp0, and every other name, empty included,
    // gives an empty path.
    DevicePorts ports(path("none.map"));
    struct Case {
        const char *name, *device;
    } cases[] = {
        {"COM1", "/dev/ttyS0"}, {"COM8", "/dev/ttyS7"}, {"com3", "/dev/ttyS2"},
        {"LPT1", "/dev/lp0"},   {"COM0", ""},           {"COM9", ""},
        {"COM10", ""},          {"LPT2", ""},           {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.device, ports.devicePath(c.name)) << c.name;
}

TEST_F(PortFiles, TheMapPointsPortsElsewhere) {
    // Lines starting with # or ; and lines without = are skipped. Names and paths are trimmed and
    // matched without case, and a later COM2 replaces the earlier one. COM9 becomes usable only
    // through the map.
    DevicePorts ports(file("ports.map",
                           "# the shop's devices\n"
                           "; pole display on a USB adapter\n"
                           "  com1 = /dev/ttyUSB0  \r\n"
                           "\n"
                           "COM9=/dev/ttyUSB1\n"
                           "LPT1=/dev/usb/lp0\n"
                           "not a line\n"
                           "COM2=/dev/first\n"
                           "COM2=/dev/second\n"));
    struct Case {
        const char *name, *device;
    } cases[] = {
        {"COM1", "/dev/ttyUSB0"}, {"COM9", "/dev/ttyUSB1"}, {"LPT1", "/dev/usb/lp0"},
        {"COM2", "/dev/second"},  {"COM3", "/dev/ttyS2"},   {"COM0", ""},
        {"not a line", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.device, ports.devicePath(c.name)) << c.name;
}

TEST(DevicePortsDefault, TheMapLivesInTheDataFolderBesideTheProgram) {
    EXPECT_TRUE(DevicePorts().mapFile().ends_with("/data/ports.map"));
}

TEST_F(PortFiles, AWriterSendsTheBytesAsTheyAre) {
    // The length 8 is given so the string keeps its embedded zero byte and the final byte above
    // 0x7f.
    const std::string bytes("\x1bp\0\x3f\x3f\r\n\x80", 8);
    std::string lpt = file("lpt", "");
    EXPECT_TRUE(writeRawDevice(lpt, bytes));
    EXPECT_EQ(bytes, contents(lpt));

    // Not a serial port: written without setting a line.
    std::string com = file("com", "");
    EXPECT_TRUE(writeSerialPort(com, 9600, bytes));
    EXPECT_EQ(bytes, contents(com));
    // Preparing the line on its own still fails here, even though the write above succeeded.
    EXPECT_FALSE(prepareSerialPort(com, 9600));
}

TEST_F(PortFiles, AMissingOrUnusableDeviceIsOnlyAFailedWrite) {
    // An empty path, a missing device and a file missing from the test folder all make every call
    // fail.
    for (const std::string& device :
         {std::string("/dev/nonexistent"), path("missing"), std::string()}) {
        EXPECT_FALSE(writeRawDevice(device, "x")) << device;
        EXPECT_FALSE(writeSerialPort(device, 9600, "x")) << device;
        EXPECT_FALSE(prepareSerialPort(device, 9600)) << device;
    }
    EXPECT_FALSE(fs::exists(path("missing")));  // never created

    // A pipe nobody reads cannot be opened for writing without waiting.
    std::string fifo = path("fifo");
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    EXPECT_FALSE(writeRawDevice(fifo, "x"));
}

}  // namespace
}  // namespace pos
