#pragma once
// A screen component that fetches texts from a server as one of its main-loop tasks. The request goes
// through the installed HTTP client and never blocks a frame; it is dropped when the component goes.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "platform/http.h"

namespace quiz {

class ConnectServer : public engine::Behaviour {
  public:
    double connectTimeoutSeconds = 5;
    double requestTimeoutSeconds = 15;
    std::size_t maxBodyBytes = std::size_t{256} * 1024;

    ~ConnectServer() override;
    // A request is on its way.
    bool requesting() const { return request_ != 0; }

  protected:
    // GETs `url`. On success `onSuccess` gets the body (possibly empty); on any failure the line
    // "Error: GetDataFromServer - " followed by the error is logged and nothing else happens.
    engine::Task GetDataFromServer(std::string url, std::function<void(const std::string&)> onSuccess);

  private:
    void CancelRequest();
    std::weak_ptr<platform::Http> client_;
    platform::HttpRequestId request_ = 0;
};

}  // namespace quiz
