/*
 * Serves HTTP on a loopback port from one thread that handles one connection at a time. serve
 * reads the head up to the blank line and then Content-Length bytes of body. It parses the request
 * line and records the request under the mutex before any answer is sent. In Answer mode the
 * connection gets a fixed 200 reply and is closed. In Silent mode it is kept open until run ends.
 * received and waitFor read the shared list.
 */
#include "support/httpGateway.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

namespace pos::test {
namespace {

using Clock = std::chrono::steady_clock;

std::string lower(std::string s) {
    // The unsigned char cast keeps std::tolower defined for bytes above 127, such as UTF-8.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Waits up to 100 ms for `fd` to be readable; false when it is not (yet).
bool readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 100) > 0;
}

}  // namespace

std::string HttpRequest::header(const std::string& name) const {
    // The colon in the key keeps a name from matching a longer header name that merely starts with
    // it. The first matching line wins, and its leading spaces are skipped.
    const std::string key = lower(name) + ":";
    size_t at = 0;
    while (at < headers.size()) {
        size_t end = headers.find("\r\n", at);
        if (end == std::string::npos) end = headers.size();
        const std::string line = headers.substr(at, end - at);
        if (lower(line.substr(0, key.size())) == key) {
            size_t v = key.size();
            while (v < line.size() && line[v] == ' ') ++v;
            return line.substr(v);
        }
        // Steps past the CRLF; after the last line `at` passes the end and the loop stops.
        at = end + 2;
    }
    return {};
}

HttpGateway::HttpGateway(Mode mode, std::chrono::seconds lifetime) : mode_(mode) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) return;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd_, 8) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        close(fd_);
        fd_ = -1;
        return;
    }
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this, until = Clock::now() + lifetime] { run(until); });
}

HttpGateway::~HttpGateway() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
}

void HttpGateway::run(Clock::time_point until) {
    // Because serve runs inline, a slow or silent client delays every later connection.
    std::vector<int> held;  // connections a silent gateway keeps open unanswered
    while (!stop_ && Clock::now() < until) {
        if (!readable(fd_)) continue;
        const int c = accept(fd_, nullptr, nullptr);
        if (c < 0) continue;
        serve(c, until);
        if (mode_ == Mode::Silent)
            held.push_back(c);
        else
            close(c);
    }
    for (int c : held) close(c);
}

void HttpGateway::serve(int c, Clock::time_point until) {
    std::string data;
    size_t headEnd = std::string::npos;
    size_t length = 0;
    char buffer[4096];
    // The head, then as much body as Content-Length says.
    while (!stop_ && Clock::now() < until) {
        // Stops once the head, the 4-byte blank line and the body are in. For example, headEnd 100
        // and length 20 need 124 bytes.
        if (headEnd != std::string::npos && data.size() >= headEnd + 4 + length) break;
        if (!readable(c)) continue;
        const ssize_t n = recv(c, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        data.append(buffer, static_cast<size_t>(n));
        if (headEnd == std::string::npos &&
            (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
            HttpRequest probe;
            // The probe's headers still include the request line, which header() skips because
            // that line does not begin with the name. A missing Content-Length parses as 0.
            probe.headers = data.substr(0, headEnd + 2);
            length = std::strtoul(probe.header("Content-Length").c_str(), nullptr, 10);
        }
    }
    // Without a complete head nothing is recorded, and run still closes or holds the connection.
    if (headEnd == std::string::npos) return;

    HttpRequest r;
    const size_t lineEnd = data.find("\r\n");
    const std::string requestLine = data.substr(0, lineEnd);
    // For "POST /x HTTP/1.1" the first and last spaces give target "/x". With one space, or none,
    // the target is empty.
    const size_t s1 = requestLine.find(' '), s2 = requestLine.rfind(' ');
    r.method = requestLine.substr(0, s1);
    r.target = s2 > s1 ? requestLine.substr(s1 + 1, s2 - s1 - 1) : std::string();
    // Spans from after the request line through the CRLF ending the last header line.
    r.headers = data.substr(lineEnd + 2, headEnd + 2 - (lineEnd + 2));
    // Truncated to Content-Length. If the read stopped early, the body is only what arrived.
    r.body = data.substr(headEnd + 4, length);
    // Recorded before it is answered: a sender that has its answer finds its
    // request among those received.
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(r));
        arrived_.notify_all();
    }
    if (mode_ == Mode::Answer) {
        // MSG_NOSIGNAL makes a peer that has already closed yield an error instead of SIGPIPE. The
        // body "0\n" matches Content-Length 2.
        const std::string answer =
            "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n"
            "Connection: close\r\n\r\n0\n";
        (void)send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
    }
}

std::vector<HttpRequest> HttpGateway::received() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<HttpRequest> HttpGateway::waitFor(std::size_t count,
                                              std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // With count 0 this returns at once; otherwise it returns at the count or the timeout, with
    // whatever has arrived.
    arrived_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
    return requests_;
}

}  // namespace pos::test
