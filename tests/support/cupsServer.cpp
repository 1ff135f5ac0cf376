#include "support/cupsServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

// Read by environmentWith to copy this process's environment for children.
extern char** environ;

namespace pos::test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kStartLimit = 20s;    // cupsd answers in about a second
constexpr auto kCommandLimit = 30s;  // one lpadmin
constexpr auto kStopLimit = 5s;      // after SIGTERM, before SIGKILL
// How long one printer connection is read before it is closed and recorded, even if the sender
// keeps it open.
constexpr auto kConnectionLimit = 20s;

// A driver for an office printer that takes PDF: the print system's PDF
// filter (pdftopdf) prepares the pages, and the result goes to the device as
// it is. The print system makes the copies (the pages repeated in the one
// document), and the socket backend does not ask the device for its supplies
// over SNMP (nothing answers on 127.0.0.1, and each job would wait seconds).
constexpr const char* kPdfDriver = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "OFFICEPDF.PPD"
*Manufacturer: "Generic"
*Product: "(Office PDF)"
*ModelName: "Office PDF"
*ShortNickName: "Office PDF"
*NickName: "Office PDF"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*cupsSNMPSupplies: False
*cupsManualCopies: True
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: ""
*CloseUI: *PageSize
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
)ppd";

// The sbin directories are appended after PATH so cupsd and lpadmin are found even when PATH lacks
// them. The first executable match wins, empty PATH entries are skipped, and the result is empty
// when nothing matches.
std::string findProgram(const std::string& name) {
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    path += ":/usr/sbin:/sbin:/usr/local/sbin:/usr/bin";
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        std::string candidate = dir + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// A file that cannot be opened gives an empty string.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Keeps only the last n bytes, marked with a leading "…". For example, a 5000-byte log becomes "…"
// plus its final 3000 bytes.
std::string tail(const std::string& text, std::size_t n = 3000) {
    return text.size() <= n ? text : "…" + text.substr(text.size() - n);
}

// The process environment with `overrides` ("NAME=value") put in.
std::vector<std::string> environmentWith(const std::vector<std::string>& overrides) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        std::string key = entry.substr(0, entry.find('='));
        bool replaced = false;
        // An existing entry is dropped when any override has the same name before '='. For
        // example, the override "CUPS_SERVER=/x" removes the inherited CUPS_SERVER, and the
        // overrides are then appended.
        for (const auto& o : overrides) replaced |= o.substr(0, o.find('=')) == key;
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), overrides.begin(), overrides.end());
    return env;
}

// Builds the null-terminated char* array execve expects. The pointers point into `strings`, which
// must stay alive and unresized until they are used.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (auto& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// Starts `argv` in a process group of its own, its output to `output`. The
// child receives SIGTERM when this process dies, so nothing outlives a test
// program that crashed.
pid_t spawn(std::vector<std::string> argv, std::vector<std::string> env,
            const std::filesystem::path& output) {
    // Both arrays and `out` are built before fork, because the child may only make
    // async-signal-safe calls and must not allocate.
    std::vector<char*> args = pointers(argv);
    std::vector<char*> envp = pointers(env);
    std::string out = output.string();
    // Captured before fork so the child can tell whether the parent died before the death signal
    // was set up.
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid != 0) return pid;  // the parent, or -1
    // The child: only async-signal-safe calls from here on.
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent already died, PR_SET_PDEATHSIG would never fire, so the child gives up instead
    // of outliving it.
    if (getppid() != parent) _exit(127);
    // stdin comes from /dev/null, and stdout and stderr are appended to `output`. If an open
    // fails, the inherited descriptor stays.
    int in = open("/dev/null", O_RDONLY);
    int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (in >= 0) dup2(in, 0);
    if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
    }
    // execve does no PATH search, so args[0] must be a full path, as findProgram returns.
    execve(args[0], args.data(), envp.data());
    _exit(127);
}

// Waits for `pid` at most `limit`; its exit code, or -1 when it had to be
// killed or did not end normally.
int waitBounded(pid_t pid, std::chrono::milliseconds limit) {
    auto until = Clock::now() + limit;
    int status = 0;
    // Polls every 20 ms without blocking, so the limit is honoured to within about 20 ms.
    while (Clock::now() < until) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Negative when pid is not a child of this process or was already reaped.
        if (r < 0) return -1;
        std::this_thread::sleep_for(20ms);
    }
    // On timeout the whole group is killed, and the blocking wait then reaps the child so no
    // zombie remains.
    kill(-pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

// A successful connect, closed at once, is the sign that cupsd is listening on the socket.
bool answers(const std::filesystem::path& socketPath) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The path is cut to fit sun_path, leaving its last byte zero as the terminator.
    std::strncpy(addr.sun_path, socketPath.c_str(), sizeof(addr.sun_path) - 1);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
    close(fd);
    return ok;
}

}  // namespace

// ---------------------------------------------------------------- PrinterPort

PrinterPort::PrinterPort(std::chrono::seconds lifetime) {
    // SOCK_CLOEXEC keeps the listening socket out of the cupsd and lpadmin processes spawned
    // later.
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, and getsockname reads it back into port_.
    addr.sin_port = 0;  // any free port
    socklen_t len = sizeof(addr);
    // On any failure fd_ becomes -1, so listening() is false and no thread is started.
    if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || listen(fd_, 8) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        close(fd_);
        fd_ = -1;
        return;
    }
    port_ = ntohs(addr.sin_port);
    // The thread captures `this`; the destructor joins it before the members go away.
    thread_ = std::thread([this, until = Clock::now() + lifetime] { run(until); });
}

PrinterPort::~PrinterPort() {
    // run rechecks stop_ at least every 100 ms, in both of its loops, so the join returns soon
    // after. fd_ is closed only after the join, so the thread never polls a closed descriptor.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
}

void PrinterPort::run(Clock::time_point until) {
    while (!stop_ && Clock::now() < until) {
        pollfd p{fd_, POLLIN, 0};
        // The 100 ms poll timeout lets the loop notice stop_ and the end of the lifetime even when
        // no client connects.
        if (poll(&p, 1, 100) <= 0) continue;
        int client = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        // Read until the sender closes its side (the socket backend does so
        // when the job is sent); closing ours then lets it finish.
        std::string data;
        // A connection is never read past the listener's lifetime. For example, with a 180 s
        // lifetime, a connection at 175 s gets 5 s rather than 20.
        auto connectionUntil = std::min(until, Clock::now() + kConnectionLimit);
        while (!stop_ && Clock::now() < connectionUntil) {
            pollfd c{client, POLLIN, 0};
            if (poll(&c, 1, 100) <= 0) continue;
            char buffer[16384];
            ssize_t n = read(client, buffer, sizeof(buffer));
            // Zero means the sender closed its side; an error also ends the read.
            if (n <= 0) break;
            data.append(buffer, static_cast<std::size_t>(n));
        }
        // The data is recorded even when it is empty or was cut off by the time limit.
        close(client);
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(data));
        }
        // Notifying after the lock is released lets waiters take it at once.
        arrived_.notify_all();
    }
}

std::vector<std::string> PrinterPort::received() const {
    std::lock_guard lock(mutex_);
    return jobs_;
}

std::vector<std::string> PrinterPort::waitFor(std::size_t count,
                                              std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // Returns as soon as `count` jobs are present, or at the timeout, with whatever has arrived. A
    // count of 0 returns immediately.
    arrived_.wait_for(lock, timeout, [&] { return jobs_.size() >= count; });
    return jobs_;
}

void PrinterPort::clear() {
    std::lock_guard lock(mutex_);
    jobs_.clear();
}

// ----------------------------------------------------------------- CupsServer

CupsServer::CupsServer() {
    // stop() removes the half-made folder and any started cupsd. problem_ stays set, so running()
    // reports false.
    if (!start()) stop();
}

CupsServer::~CupsServer() { stop(); }

bool CupsServer::start() {
    std::string cupsd = findProgram("cupsd");
    if (cupsd.empty()) {
        problem_ = "cupsd is not installed (Debian package cups)";
        return false;
    }
    if (findProgram("lpadmin").empty()) {
        problem_ = "lpadmin is not installed (Debian package cups-client)";
        return false;
    }
    // mkdtemp replaces XXXXXX with a unique name and creates the folder. The loop below then sets
    // its mode.
    std::string pattern = (std::filesystem::temp_directory_path() / "pos-cups-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        problem_ = "cannot make a folder for cupsd: " + std::string(std::strerror(errno));
        return false;
    }
    dir_ = pattern;
    socket_ = dir_ / "cups.sock";
    // The filters and backends run as the unprivileged user and must reach
    // the folders; cupsd sets the modes of its spool itself.
    for (const char* sub : {"", "conf", "spool", "spool/tmp", "cache", "state", "log"}) {
        std::filesystem::create_directories(dir_ / sub);
        chmod((dir_ / sub).c_str(), 0755);
    }

    std::string files;
    if (geteuid() == 0 && getpwnam("lp") && getgrnam("lp")) {
        // cupsd runs as root but never runs filters and backends as root:
        // they run as this user.
        files += "User lp\nGroup lp\n";
    }
    const std::string d = dir_.string();
    files +=
        "SystemGroup root\n"
        "ServerRoot " +
        d +
        "/conf\n"
        "RequestRoot " +
        d +
        "/spool\n"
        "TempDir " +
        d +
        "/spool/tmp\n"
        "CacheDir " +
        d +
        "/cache\n"
        "StateDir " +
        d +
        "/state\n"
        "Printcap " +
        d +
        "/state/printcap\n"
        "AccessLog " +
        d +
        "/log/access_log\n"
        "ErrorLog " +
        d +
        "/log/error_log\n"
        "PageLog " +
        d +
        "/log/page_log\n"
        "FileDevice No\n";
    writeFile(dir_ / "conf/cups-files.conf", files);
    // cupsd listens only on the Unix socket. ErrorPolicy abort-job drops a failing job instead of
    // stopping the queue, so later jobs still reach the port.
    writeFile(dir_ / "conf/cupsd.conf",
              "LogLevel info\n"
              "Listen " +
                  socket_.string() +
                  "\n"
                  "Browsing No\n"
                  "BrowseLocalProtocols none\n"
                  "DefaultShared No\n"
                  "WebInterface No\n"
                  "ErrorPolicy abort-job\n"
                  "DefaultAuthType None\n"
                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
    writeFile(dir_ / "officePdf.ppd", kPdfDriver);

    // -f keeps cupsd in the foreground, so pid_ is cupsd itself and waitpid can see it exit.
    pid_ = spawn({cupsd, "-f", "-c", d + "/conf/cupsd.conf", "-s", d + "/conf/cups-files.conf"},
                 environmentWith({}), dir_ / "cupsd.out");
    // spawn returns -1 when fork fails, and errno then says why.
    if (pid_ <= 0) {
        problem_ = "cannot start cupsd: " + std::string(std::strerror(errno));
        return false;
    }
    auto until = Clock::now() + kStartLimit;
    // The loop ends in one of three ways: the socket answers, cupsd exits (its output and log
    // become the problem), or kStartLimit (20 s) passes. After a timeout pid_ is still set, so the
    // constructor's stop() kills it.
    while (!answers(socket_)) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            problem_ =
                "cupsd refused to start here:\n" + tail(readFile(dir_ / "cupsd.out")) + tail(log());
            return false;
        }
        if (Clock::now() > until) {
            problem_ = "cupsd did not answer on " + socket_.string() + " within " +
                       std::to_string(kStartLimit.count()) + " s:\n" + tail(log());
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
    // The terminal's printing code reads these at its first call.
    setenv("CUPS_SERVER", socket_.c_str(), 1);
    setenv("CUPS_SERVERROOT", (dir_ / "conf").c_str(), 1);
    return true;
}

void CupsServer::stop() {
    if (pid_ > 0) {
        // waitBounded already SIGKILLs the group when the limit passes. The kill after it also
        // reaches a group whose leader ended abnormally.
        kill(-pid_, SIGTERM);  // cupsd and the jobs it runs
        if (waitBounded(pid_, kStopLimit) < 0) kill(-pid_, SIGKILL);
        pid_ = -1;
    }
    // The variables are cleared only while they still name this server's socket, leaving another
    // server's setting alone.
    if (getenv("CUPS_SERVER") && socket_ == getenv("CUPS_SERVER")) {
        unsetenv("CUPS_SERVER");
        unsetenv("CUPS_SERVERROOT");
    }
    if (!dir_.empty()) {
        // The error_code overload keeps stop(), and with it the destructor, from throwing.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
}

bool CupsServer::lpadmin(const std::vector<std::string>& arguments) {
    if (!running()) return false;
    std::vector<std::string> argv{findProgram("lpadmin")};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    auto output = dir_ / "lpadmin.out";
    // spawn appends to its output file, so the previous command's output is removed first.
    std::filesystem::remove(output);
    // The socket and configuration folder are passed explicitly, so lpadmin reaches this server
    // whatever the inherited environment says.
    pid_t pid = spawn(argv,
                      environmentWith({"CUPS_SERVER=" + socket_.string(),
                                       "CUPS_SERVERROOT=" + (dir_ / "conf").string()}),
                      output);
    // -1 when spawn failed, lpadmin timed out or it ended abnormally. Only exit code 0 counts as
    // success.
    int code = pid > 0 ? waitBounded(pid, kCommandLimit) : -1;
    // Kept even when the command failed, for the message of a failing test.
    commandOutput_ = readFile(output);
    return code == 0;
}

bool CupsServer::addRawQueue(const std::string& name, int port) {
    // -E enables the queue and makes it accept jobs. With no -P or -m, the queue has no driver.
    return lpadmin({"-p", name, "-E", "-v", "socket://127.0.0.1:" + std::to_string(port)});
}

bool CupsServer::addPdfQueue(const std::string& name, int port) {
    // Uses the PPD that start() wrote into dir_.
    return lpadmin({"-p", name, "-E", "-v", "socket://127.0.0.1:" + std::to_string(port), "-P",
                    (dir_ / "officePdf.ppd").string()});
}

bool CupsServer::setDefault(const std::string& name) { return lpadmin({"-d", name}); }

std::string CupsServer::log() const {
    // Empty before a folder exists, so log() is usable when the start failed early.
    return dir_.empty() ? std::string() : readFile(dir_ / "log/error_log");
}

}  // namespace pos::test
