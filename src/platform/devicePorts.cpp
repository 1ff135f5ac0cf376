/*
 * Maps the till's port names to device paths and sends short byte strings to those devices within
 * a fixed time. DevicePorts::devicePath starts from the usual device of a name and lets the map
 * file override it. The writers go through writeDevice, which opens the path without blocking,
 * sets the line only when the device is a terminal, writes under a held SIGPIPE, then drains or
 * drops the serial output queue before the device closes. One deadline, taken before the open,
 * bounds the write and the drain together.
 */
#include "platform/devicePorts.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/programDir.h"

namespace pos {

namespace {

using Clock = std::chrono::steady_clock;

// Strips spaces, tabs and line breaks from both ends; for "  COM1 " b is 2 and e is 5, giving the
// four characters "COM1", and an all-blank input gives an empty string.
std::string trimmed(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The usual device of a port name: COM1 … COM8 and LPT1.
std::string usualDevice(const std::string& name) {
    if (name == "LPT1") return "/dev/lp0";
    // Expects a name already trimmed and upper-cased; "COM3" gives '3' - '1' = 2, so /dev/ttyS2,
    // while "COM9" or "COM10" fall through to empty.
    if (name.size() == 4 && name.starts_with("COM") && name[3] >= '1' && name[3] <= '8')
        return "/dev/ttyS" + std::to_string(name[3] - '1');
    return {};
}

// Only the eight rates listed are accepted; any other baud leaves `speed` unset and returns false,
// which makes setLine refuse before touching the port.
bool speedOf(int baud, speed_t& speed) {
    switch (baud) {
        case 1200:
            speed = B1200;
            return true;
        case 2400:
            speed = B2400;
            return true;
        case 4800:
            speed = B4800;
            return true;
        case 9600:
            speed = B9600;
            return true;
        case 19200:
            speed = B19200;
            return true;
        case 38400:
            speed = B38400;
            return true;
        case 57600:
            speed = B57600;
            return true;
        case 115200:
            speed = B115200;
            return true;
        default:
            return false;
    }
}

// Reads the current settings first so that fields the code does not clear keep their values, then
// forces 8N1 with hardware and software flow control off.
bool setLine(int fd, int baud) {
    speed_t speed;
    termios t{};
    if (!speedOf(baud, speed) || tcgetattr(fd, &t) != 0) return false;
    cfmakeraw(&t);  // raw output: the bytes go out as written
    t.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    t.c_cflag |= CS8 | CLOCAL | CREAD;  // CLOCAL: never wait for a carrier
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (cfsetispeed(&t, speed) != 0 || cfsetospeed(&t, speed) != 0) return false;
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

// Rounds up, so 0.3 ms left becomes 1 and poll still waits rather than returning at once; a
// deadline already passed gives 0.
int millisecondsUntil(Clock::time_point deadline) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// A device whose reader went away (a pipe) raises SIGPIPE on a write, which
// would end the program: the signal is held back while writing and a SIGPIPE
// the write raised is taken off again.
class HeldBrokenPipe {
  public:
    // Records whether a SIGPIPE was already pending before blocking it, so the destructor only
    // takes away one raised inside this scope.
    HeldBrokenPipe() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
    }
    ~HeldBrokenPipe() {
        sigset_t pending;
        sigpending(&pending);
        if (!wasPending_ && sigismember(&pending, SIGPIPE) == 1) {
            timespec none{};
            // A zero timeout takes the pending signal without waiting; the loop retries only when
            // the wait was interrupted.
            while (sigtimedwait(&pipe_, nullptr, &none) < 0 && errno == EINTR) {
            }
        }
        // The old mask comes back only after the raised signal has been consumed, so it is never
        // delivered.
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    HeldBrokenPipe(const HeldBrokenPipe&) = delete;
    HeldBrokenPipe& operator=(const HeldBrokenPipe&) = delete;

  private:
    sigset_t pipe_{}, previous_{};
    bool wasPending_ = false;
};

// Loops until every byte is written; EINTR retries at once, EAGAIN or a zero-byte write waits on
// POLLOUT for the time left, and any other error fails.
bool writeAll(int fd, std::string_view bytes, Clock::time_point deadline) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        int left = millisecondsUntil(deadline);
        if (left == 0) return false;
        pollfd p{fd, POLLOUT, 0};
        int ready = ::poll(&p, 1, left);
        if (ready < 0 && errno == EINTR) continue;
        // A poll that timed out, failed, or reported an error, hang-up or invalid descriptor ends
        // the write with false.
        if (ready <= 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL))) return false;
    }
    return true;
}

// A serial port's close waits until its output has gone out (up to half a
// minute on a stalled line): wait for it here only until the deadline, then
// drop what is left.
bool drained(int fd, Clock::time_point deadline) {
    for (;;) {
        int queued = 0;
        // A failed ioctl is taken as nothing queued, so non-serial terminals count as drained.
        if (ioctl(fd, TIOCOUTQ, &queued) != 0 || queued <= 0) return true;
        if (Clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    tcflush(fd, TCOFLUSH);
    return false;
}

class Device {
  public:
    // An empty path never reaches open and leaves the device closed, so the writers return false
    // for a port name with no device.
    explicit Device(const std::string& path)
        : fd_(path.empty() ? -1
                           : ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {}
    ~Device() {
        if (fd_ >= 0) ::close(fd_);
    }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    bool isTerminal() const { return fd_ >= 0 && isatty(fd_) == 1; }
    int fd() const { return fd_; }

  private:
    int fd_;
};

bool writeDevice(const std::string& path, std::optional<int> baud, std::string_view bytes,
                 int timeoutMs) {
    // Taken before the open so that setting the line, writing and draining all share one budget.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    Device device(path);
    if (!device.isOpen()) return false;
    const bool terminal = device.isTerminal();
    // A plain file or pipe skips the line setup and is written directly; a bad baud on a terminal
    // fails before anything is written.
    if (terminal && baud && !setLine(device.fd(), *baud)) return false;
    bool written;
    {
        HeldBrokenPipe held;
        written = writeAll(device.fd(), bytes, deadline);
    }
    if (terminal) {
        // On a failed write the queued output is dropped so the close does not wait for it; on
        // success drained may still return false when the queue did not empty in time.
        if (!written)
            tcflush(device.fd(), TCOFLUSH);
        else
            written = drained(device.fd(), deadline);
    }
    return written;
}

}  // namespace

DevicePorts::DevicePorts(std::string mapFile) : mapFile_(std::move(mapFile)) {
    if (mapFile_.empty()) mapFile_ = programDirectory() + "data/ports.map";
}

std::string DevicePorts::devicePath(std::string_view portName) const {
    // Trims and upper-cases the port name, so " com1" and "COM1" both look up the same entry.
    const std::string name = upper(trimmed(portName));
    std::string path = usualDevice(name);
    // A missing or unreadable map file reads no lines and leaves the usual device in place.
    std::ifstream in(mapFile_);
    for (std::string line; std::getline(in, line);) {
        std::string entry = trimmed(line);
        if (entry.empty() || entry[0] == '#' || entry[0] == ';') continue;
        size_t eq = entry.find('=');
        if (eq == std::string::npos) continue;
        if (upper(trimmed(std::string_view(entry).substr(0, eq))) == name)
            path = trimmed(std::string_view(entry).substr(eq + 1));  // the last line wins
    }
    return path;
}

bool prepareSerialPort(const std::string& path, int baud) {
    Device device(path);
    // isTerminal is false when the open failed, so a missing device returns false without calling
    // setLine.
    return device.isTerminal() && setLine(device.fd(), baud);
}

bool writeSerialPort(const std::string& path, int baud, std::string_view bytes, int timeoutMs) {
    return writeDevice(path, baud, bytes, timeoutMs);
}

bool writeRawDevice(const std::string& path, std::string_view bytes, int timeoutMs) {
    return writeDevice(path, std::nullopt, bytes, timeoutMs);
}

}  // namespace pos
