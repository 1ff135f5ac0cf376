/*
 * Tests the pole display and cash drawer drivers against pseudo-terminals that stand in for serial
 * and parallel ports. Each test writes a ports map naming devices such as COM1 or LPT1, builds a
 * DevicePorts from it, then reads the bytes that reached a pty's master side and the line settings
 * left on its slave. PseudoPort owns one pty pair and Devices owns a scratch directory plus a
 * TestStore. In that store, pos_kxjk picks the display's COM number and pos_qxjk picks how the
 * drawer is kicked. A missing or stalled device must leave no message shown and must not hold the
 * test up.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "checkout/cashDrawer.h"
#include "checkout/poleDisplay.h"
#include "support/testStore.h"

namespace pos::test {
namespace {

namespace fs = std::filesystem;

// A pseudo-terminal standing in for a serial port: what the terminal writes
// to the slave's path is read from the master.
class PseudoPort {
  public:
    // openpty writes the slave's path into name, and the code under test opens that path as if it
    // were a port. The master is made non-blocking so a read in received() never waits.
    PseudoPort() {
        char name[128] = {};
        if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0)
            throw std::runtime_error("pty");
        path_ = name;
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    // Closes both ends of the pair. Copying is deleted, so each descriptor is closed by one object
    // only.
    ~PseudoPort() {
        close(slave_);
        close(master_);
    }
    PseudoPort(const PseudoPort&) = delete;
    PseudoPort& operator=(const PseudoPort&) = delete;

    const std::string& path() const { return path_; }
    int slave() const { return slave_; }

    // What arrived: reads until `expected` bytes came, or nothing more comes
    // for a while (the pty hands written bytes over asynchronously).
    std::string received(size_t expected = 0) {
        // With expected 0, reading stops at the first 100 ms poll that finds nothing. With
        // expected above 0, it polls in 50 ms steps until that many bytes came or two seconds
        // passed. For example, if 7 are expected but only 5 arrive, the 5 are returned after about
        // two seconds.
        std::string got;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (got.size() < expected || expected == 0) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, expected == 0 ? 100 : 50) <= 0) {
                if (expected == 0 || std::chrono::steady_clock::now() > until) break;
                continue;
            }
            char buf[4096];
            ssize_t n = read(master_, buf, sizeof buf);
            // A read error or end of file stops the loop with whatever was gathered.
            if (n <= 0) break;
            got.append(buf, static_cast<size_t>(n));
        }
        return got;
    }

    // Sets a line other than the terminal's, so a later check sees a change.
    void setLine(speed_t speed, tcflag_t size, tcflag_t extra) {
        termios t{};
        tcgetattr(slave_, &t);
        // Size, parity and stop bits are cleared before the given ones are set. So CS7 with PARENB
        // gives 7 data bits, parity on and one stop bit.
        t.c_cflag = (t.c_cflag & ~(CSIZE | PARENB | CSTOPB)) | size | extra;
        cfsetispeed(&t, speed);
        cfsetospeed(&t, speed);
        tcsetattr(slave_, TCSANOW, &t);
    }
    termios line() const {
        termios t{};
        tcgetattr(slave_, &t);
        return t;
    }

    // Writes through the slave until the master's side takes no more: a
    // device that stopped reading.
    void fill() {
        // cfmakeraw turns off the line discipline's processing on the slave, so written bytes pass
        // over unchanged until the buffer is full.
        termios t = line();
        cfmakeraw(&t);
        tcsetattr(slave_, TCSANOW, &t);
        int fd = open(path_.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
        const std::string block(4096, 'x');
        // Stops after five failed writes 2 ms apart in total. A successful write does not reset
        // the count.
        for (int stalled = 0; stalled < 5;) {
            if (write(fd, block.data(), block.size()) > 0) continue;
            ++stalled;  // the pty may still be moving bytes over: try again
            usleep(2000);
        }
        close(fd);
    }

  private:
    int master_ = -1, slave_ = -1;
    std::string path_;
};

// Takes an explicit length so that zero bytes inside the literal are kept.
std::string bytes(const char* s, size_t n) { return std::string(s, n); }

class Devices : public ::testing::Test {
  protected:
    Devices() {
        std::string pattern = (fs::temp_directory_path() / "pos-devices-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer with a unique name and creates that directory.
        dir_ = mkdtemp(pattern.data());
    }
    ~Devices() override { fs::remove_all(dir_); }

    // A ports map giving each name its device.
    DevicePorts ports(std::initializer_list<std::pair<const char*, std::string>> entries) {
        // Every call rewrites the same ports.map with one name=device line per entry. An empty
        // list gives an empty map.
        std::string path = (dir_ / "ports.map").string();
        std::ofstream out(path);
        for (const auto& [name, device] : entries) out << name << '=' << device << '\n';
        return DevicePorts(path);
    }

    TestStore store;
    // Bound to the store's parameters, so changes here reach the context the drivers read.
    SystemParameters& params = store.params;
    fs::path dir_;
};

TEST_F(Devices, TheDisplayShowsTheAmountAsTheScreenPassesIt) {
    PseudoPort com;
    params.pos_kxjk = 1;
    PoleDisplay display(params, ports({{"COM1", com.path()}}));
    struct Case {
        const char *amount, *shown;
    } cases[] = {{"87.5", "87.5"}, {"", "0.00"}, {"0.00", "0.00"}, {"-12.3", "-12.3"}};
    for (const Case& c : cases) {
        // Each frame is the same fixed prefix, then the shown text, then one closing byte.
        const std::string expected =
            bytes("\x0c\x1b\x73\x32\x1b\x51\x41", 7) + c.shown + bytes("\x0d", 1);
        display.showTotal(c.amount);
        EXPECT_EQ(expected, com.received(expected.size())) << c.amount;
    }
}

TEST_F(Devices, TheDisplayPortFollowsTheSettingAndOnlyOneToEight) {
    PseudoPort com0, com1, com8, com9;
    PoleDisplay display(params, ports({{"COM0", com0.path()},
                                       {"COM1", com1.path()},
                                       {"COM8", com8.path()},
                                       {"COM9", com9.path()}}));
    // 0, 9 and -1 lie outside 1 to 8, so none of them may reach a port, even though COM0 and COM9
    // are mapped.
    for (int setting : {0, 9, -1}) {
        params.pos_kxjk = setting;
        display.setMoneyValue("12");
    }
    params.pos_kxjk = 8;
    display.setMoneyValue("12");
    EXPECT_EQ(displayCommands("12"), com8.received(displayCommands("12").size()));
    // received() with no count waits for 100 ms of silence, so anything written late would still
    // be caught.
    for (PseudoPort* untouched : {&com0, &com1, &com9}) EXPECT_EQ("", untouched->received());
}

TEST_F(Devices, StartUpSetsTheDisplayLine) {
    struct Case {
        const char* stored;  // cs_cs004, null when empty
        speed_t speed;
    } cases[] = {{"0", B2400}, {"1", B9600}, {"", B9600}, {"2400", B9600}};
    for (const Case& c : cases) {
        PseudoPort com;
        // Starts from 4800, 7 bits, parity and two stop bits, so every check below sees the
        // initialisation change it.
        com.setLine(B4800, CS7, PARENB | CSTOPB);
        store.db.execSql(std::string("update jxc_xtcs set cs_cs004=") +
                         (*c.stored ? "'" + std::string(c.stored) + "'" : "null"));
        // Reloads from a fresh SystemParameters so that cs_cs004 comes from the updated row. The
        // port is set after the load, so it overrides whatever the load left.
        params = SystemParameters{};
        loadSystemParameters(store.ctx, nullptr);
        params.pos_kxjk = 3;

        ComKxInit(store.ctx, ports({{"COM3", com.path()}}));

        termios t = com.line();
        EXPECT_EQ(c.speed, cfgetospeed(&t)) << c.stored;
        EXPECT_EQ(c.speed, cfgetispeed(&t)) << c.stored;
        EXPECT_EQ(CS8, t.c_cflag & CSIZE) << c.stored;
        EXPECT_EQ(0u, t.c_cflag & (PARENB | CSTOPB | CRTSCTS)) << c.stored;
        EXPECT_EQ(0u, t.c_oflag & OPOST) << c.stored;  // raw output
        // Initialisation only sets the line and sends no frame.
        EXPECT_EQ("", com.received()) << c.stored;     // prepared, nothing shown
    }
}

TEST_F(Devices, WritingTheAmountSetsTheLineToo) {
    PseudoPort com;
    com.setLine(B4800, CS7, PARENB);
    params.cs_cs004 = "2400";  // as the settings load leaves a stored "0"
    params.pos_kxjk = 2;
    // The display sets the line itself before writing, and cs_cs004 of 2400 selects B2400.
    PoleDisplay(params, ports({{"COM2", com.path()}})).setMoneyValue("5");
    termios t = com.line();
    EXPECT_EQ(B2400, cfgetospeed(&t));
    EXPECT_EQ(CS8, t.c_cflag & CSIZE);
    EXPECT_EQ(displayCommands("5"), com.received(displayCommands("5").size()));
}

TEST_F(Devices, StartUpWithoutADisplayIsSilent) {
    // Setting 1 names an absent device, while 0 and 9 fall outside 1 to 8. None of them may show a
    // message.
    for (int setting : {0, 1, 9}) {
        params.pos_kxjk = setting;
        ComKxInit(store.ctx, ports({{"COM1", "/dev/nonexistent"}}));
    }
    EXPECT_TRUE(store.messages.shown().empty());
}

TEST_F(Devices, TheDrawerIsKickedWhereTheSettingSays) {
    const std::string kick = bytes("\x1b\x70\x00\x3f\x3f", 5);
    EXPECT_EQ(kick, drawerKick());
    // Setting 1 hands the kick to the print callback as one job, and setting 2 writes it to LPT1.
    // Settings 0, 3 and -1 send nothing.
    struct Case {
        int setting;
        bool printer, port;
    } cases[] = {{0, false, false},
                 {1, true, false},
                 {2, false, true},
                 {3, false, false},
                 {-1, false, false}};
    for (const Case& c : cases) {
        PseudoPort lpt;
        std::vector<std::string> jobs;
        params.pos_qxjk = c.setting;
        openQx(
            store.ctx, [&](const std::string& job) { jobs.push_back(job); },
            ports({{"LPT1", lpt.path()}}));
        EXPECT_EQ(c.printer ? std::vector<std::string>{kick} : std::vector<std::string>{}, jobs)
            << c.setting;
        // When no kick is expected, received(0) must find the port silent.
        EXPECT_EQ(c.port ? kick : "", lpt.received(c.port ? kick.size() : 0)) << c.setting;
    }
}

TEST_F(Devices, TheDrawerPortMayBeAPlainFile) {
    // An empty regular file serves as LPT1. After a kick, its whole content must equal the kick
    // bytes.
    std::string lpt = (dir_ / "lpt").string();
    std::ofstream(lpt).close();
    params.pos_qxjk = 2;
    openQx(store.ctx, nullptr, ports({{"LPT1", lpt}}));
    std::ifstream in(lpt, std::ios::binary);
    EXPECT_EQ(drawerKick(), std::string(std::istreambuf_iterator<char>(in), {}));
}

TEST_F(Devices, WithoutAPrinterTheDrawerOnThePrinterStaysShut) {
    params.pos_qxjk = 1;
    // Setting 1 with no print callback, and again with an empty ports map, must pass silently.
    openQx(store.ctx);  // the window's call before a printer is handed in
    openQx(store.ctx, nullptr, ports({}));
    EXPECT_TRUE(store.messages.shown().empty());
}

TEST_F(Devices, AMissingOrStalledDeviceDoesNotHoldTheSaleUp) {
    params.pos_kxjk = 1;
    params.pos_qxjk = 2;
    PoleDisplay missing(params, ports({{"COM1", "/dev/nonexistent"}}));
    missing.setMoneyValue("87.5");
    openQx(store.ctx, nullptr, ports({{"LPT1", "/dev/nonexistent"}}));

    // A display that stopped reading: its buffer is full, the write gives up
    // (and drops what it could not send, which empties a pty: fill it again).
    PseudoPort com;
    // Refilled before each write, because a write that gives up drops what the pty held and so
    // empties it.
    com.fill();
    EXPECT_FALSE(writeSerialPort(com.path(), 9600, displayCommands("1")));
    com.fill();
    PoleDisplay(params, ports({{"COM1", com.path()}})).setMoneyValue("87.5");
    com.fill();
    openQx(store.ctx, nullptr, ports({{"LPT1", com.path()}}));
    EXPECT_TRUE(store.messages.shown().empty());
}

}  // namespace
}  // namespace pos::test
