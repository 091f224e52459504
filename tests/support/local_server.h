#pragma once
// A real HTTP server on 127.0.0.1, on a free port, serving from its own thread: routes go on `routes`
// before Start. A handler may hold its answer until the server stops (HoldUntilStop), to play a server
// that never answers in time. Link the test with cpp-httplib (pkg-config cpp-httplib).
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace support {

class LocalServer {
  public:
    LocalServer() = default;
    ~LocalServer() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        stopped_.notify_all();
        routes.stop();
        thread_.join();
    }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    void Start() {
        // One request a connection: a kept-alive connection would hold up the server's stop.
        routes.set_keep_alive_max_count(1);
        port_ = routes.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { routes.listen_after_bind(); });
        // A stop that comes before the server loop runs is lost, and the join would wait for ever.
        while (!routes.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Blocks the calling handler until the server is being stopped.
    void HoldUntilStop() {
        std::unique_lock lock(mutex_);
        stopped_.wait(lock, [this] { return stopping_; });
    }

    // "http://127.0.0.1:PORT" followed by `path` (which starts with '/').
    std::string Url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }
    int port() const { return port_; }

    httplib::Server routes;

  private:
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
};

}  // namespace support
