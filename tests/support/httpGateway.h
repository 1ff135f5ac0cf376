#pragma once
// A small HTTP server of the tests' own on 127.0.0.1 (an ephemeral port),
// standing in for a gateway the terminal posts to. It records each request
// (method, target, headers, body) and answers "200 OK", or, when told to be
// silent, accepts and reads the request and never answers. It stops by itself
// after a bounded time and when the object goes away.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pos::test {

struct HttpRequest {
    std::string method;   // "POST"
    std::string target;   // "/shortMessage?"
    std::string headers;  // the header lines as received, each ending in "\r\n"
    std::string body;

    // The value of header `name` (letter case of the name ignored), empty when absent.
    std::string header(const std::string& name) const;
};

class HttpGateway {
  public:
    enum class Mode { Answer, Silent };
    explicit HttpGateway(Mode mode = Mode::Answer,
                         std::chrono::seconds lifetime = std::chrono::seconds(120));
    ~HttpGateway();
    HttpGateway(const HttpGateway&) = delete;
    HttpGateway& operator=(const HttpGateway&) = delete;

    bool listening() const { return fd_ >= 0; }
    int port() const { return port_; }
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }

    // What has arrived so far, in order of arrival.
    std::vector<HttpRequest> received() const;
    // Waits until at least `count` requests have arrived, at most `timeout`.
    std::vector<HttpRequest> waitFor(std::size_t count, std::chrono::milliseconds timeout) const;

  private:
    void run(std::chrono::steady_clock::time_point until);
    void serve(int connection, std::chrono::steady_clock::time_point until);

    Mode mode_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::vector<HttpRequest> requests_;
    std::thread thread_;
};

}  // namespace pos::test
