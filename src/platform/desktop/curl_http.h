#pragma once
// HTTP through libcurl's multi interface. Nothing here blocks: the app calls Poll() once a frame on the
// main thread, which moves every transfer on as far as the sockets allow and then runs the callbacks of
// the requests that finished.
#include <cstddef>
#include <memory>

#include "platform/http.h"

namespace platform::desktop {

class CurlHttp final : public Http {
  public:
    CurlHttp();
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    HttpRequestId Send(HttpRequest request, Callback done) override;
    void Cancel(HttpRequestId id) override;

    // Once a frame, main thread. Callbacks may send and cancel requests; those sent from a callback are
    // reported from a later poll.
    void Poll();
    // Requests sent and not yet reported.
    std::size_t pendingCount() const;
    // Blocks for at most `seconds` until a transfer has something to do. For runs on simulated time,
    // which would otherwise race through a request's whole timeout in a few milliseconds.
    void Wait(double seconds);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::desktop
