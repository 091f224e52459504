#pragma once
// HTTP requests to outside servers. Sending never blocks: a request finishes later, and its callback runs
// on the main thread from the implementation's per-frame poll, so no frame waits for the network.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/registry.h"

namespace platform {

struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;
    // Sent as "Name: value" lines.
    std::vector<std::pair<std::string, std::string>> headers;
    // Sent with POST only.
    std::string body;
    double connectTimeoutSeconds = 5;
    // The whole request, connection included.
    double timeoutSeconds = 15;
    // A longer answer ends the request with an error.
    std::size_t maxBodyBytes = std::size_t{256} * 1024;
};

struct HttpResponse {
    // The server's status code; 0 when no answer came (no connection, a timeout).
    int status = 0;
    std::string body;
    // Empty on success. Otherwise one line saying what went wrong; an answer with a status of 400 or more
    // is an error too ("HTTP 404").
    std::string error;
    bool ok() const { return error.empty(); }
};

using HttpRequestId = std::uint64_t;

class Http {
  public:
    using Callback = std::function<void(const HttpResponse&)>;
    virtual ~Http() = default;
    // Starts a request. `done` runs exactly once, from a later poll (never inside Send), unless the request
    // is cancelled first; a request that cannot even start reports its error the same way.
    virtual HttpRequestId Send(HttpRequest request, Callback done) = 0;
    // Drops a request: its callback never runs. Unknown and finished ids are ignored.
    virtual void Cancel(HttpRequestId id) = 0;
};

// The installed client; none when no client is installed, and then nothing can be requested.
inline Http* HttpClient() {
    return Services().http.get();
}

}  // namespace platform
