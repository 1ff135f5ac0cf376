#pragma once
// A print server of the tests' own and the printers behind it.
//
// CupsServer starts cupsd in the foreground as a child, with its
// configuration, spool, cache, state and logs in a fresh temporary folder,
// listening only on a local socket in that folder (no network port). It sets
// CUPS_SERVER (and CUPS_SERVERROOT, so the machine's client settings and
// lpoptions are not read) for this process, so the terminal's printing code
// talks to it. It is stopped, with everything it started, when the object
// goes away, and also when the test program dies (the child is tied to its
// parent).
//
// PrinterPort is the printer: a listener on 127.0.0.1 that accepts the
// connections of the socket backend (as a receipt or office printer on port
// 9100 would) and records what each one sent. It stops by itself after a
// bounded time.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pos::test {

class PrinterPort {
  public:
    explicit PrinterPort(std::chrono::seconds lifetime = std::chrono::seconds(180));
    ~PrinterPort();
    PrinterPort(const PrinterPort&) = delete;
    PrinterPort& operator=(const PrinterPort&) = delete;

    bool listening() const { return fd_ >= 0; }
    int port() const { return port_; }

    // What each finished connection sent, in order of arrival.
    std::vector<std::string> received() const;
    // Waits until at least `count` connections have finished, at most
    // `timeout`; returns what has arrived by then.
    std::vector<std::string> waitFor(std::size_t count, std::chrono::milliseconds timeout) const;
    // Forgets what has arrived.
    void clear();

  private:
    void run(std::chrono::steady_clock::time_point until);

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::vector<std::string> jobs_;
    std::thread thread_;
};

class CupsServer {
  public:
    CupsServer();
    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    // True when cupsd runs and answers on its socket; otherwise problem()
    // says why (no cupsd on this machine, it refused to start ...).
    bool running() const { return pid_ > 0 && problem_.empty(); }
    const std::string& problem() const { return problem_; }
    const std::filesystem::path& socketPath() const { return socket_; }

    // A raw queue (no driver: bytes go to the device unchanged) whose device
    // is socket://127.0.0.1:<port>.
    bool addRawQueue(const std::string& name, int port);
    // A page queue for office printers: a PDF driver (the print system's
    // PDF filter prepares the pages) whose device is socket://127.0.0.1:<port>.
    bool addPdfQueue(const std::string& name, int port);
    // The server's default printer (lpadmin -d).
    bool setDefault(const std::string& name);

    // What the last administration command printed, and the server's log:
    // for the message of a failing test.
    const std::string& commandOutput() const { return commandOutput_; }
    std::string log() const;

  private:
    bool start();
    bool lpadmin(const std::vector<std::string>& arguments);
    void stop();

    std::filesystem::path dir_;
    std::filesystem::path socket_;
    int pid_ = -1;
    std::string problem_;
    std::string commandOutput_;
};

}  // namespace pos::test
