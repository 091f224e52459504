/*
 * Runs one HTTP request at a time as a coroutine that sends it, waits frame by frame and hands the
 * body to a callback. A new fetch and the destructor both cancel the request still pending.
 */
#include "ui/connect_server.h"

#include <optional>

#include "engine/task.h"
#include "platform/log.h"

namespace quiz {

ConnectServer::~ConnectServer() {
    CancelRequest();
}

void ConnectServer::CancelRequest() {
    if (request_ == 0) return;
    if (auto client = client_.lock()) client->Cancel(request_);
    request_ = 0;
}

engine::Task ConnectServer::GetDataFromServer(std::string url,
                                              std::function<void(const std::string&)> onSuccess) {
    CancelRequest();
    auto client = platform::Services().http;
    if (!client) {
        platform::LogError("Error: GetDataFromServer - no HTTP client");
        co_return;
    }
    platform::HttpRequest request;
    request.url = std::move(url);
    request.connectTimeoutSeconds = connectTimeoutSeconds;
    request.timeoutSeconds = requestTimeoutSeconds;
    request.maxBodyBytes = maxBodyBytes;
    // Shared with the response callback, so the callback still has a valid place to write if the
    // task is destroyed first.
    auto result = std::make_shared<std::optional<platform::HttpResponse>>();
    client_ = client;
    request_ = client->Send(std::move(request),
                            [result](const platform::HttpResponse& response) { *result = response; });
    // Polled once a frame; a plain loop, as GCC 12 destroys a capturing WaitUntil predicate twice.
    while (!result->has_value()) co_await engine::NextFrame();
    // Cleared before the callback runs, so a fetch started from there finds no finished request to
    // cancel.
    request_ = 0;
    const platform::HttpResponse& response = **result;
    if (!response.ok()) {
        platform::LogError("Error: GetDataFromServer - " + response.error);
        co_return;
    }
    if (onSuccess) onSuccess(response.body);
}

}  // namespace quiz
