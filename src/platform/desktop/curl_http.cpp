#include "platform/desktop/curl_http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace platform::desktop {
namespace {

void GlobalInit() {
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

long Millis(double seconds) {
    if (!(seconds > 0.001)) seconds = 0.001;  // 0 would mean "no limit" to curl
    return std::lround(std::min(seconds, 86400.0) * 1000.0);
}

}  // namespace

struct CurlHttp::Impl {
    struct Transfer {
        HttpRequestId id = 0;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        Callback done;
        std::string body;
        std::size_t maxBody = 0;
        bool tooLarge = false;
        char error[CURL_ERROR_SIZE] = {};
        ~Transfer() {
            if (easy != nullptr) curl_easy_cleanup(easy);
            if (headers != nullptr) curl_slist_free_all(headers);
        }
    };
    struct Finished {
        Callback done;
        HttpResponse response;
    };

    CURLM* multi = nullptr;
    HttpRequestId nextId = 0;
    std::map<HttpRequestId, std::unique_ptr<Transfer>> active;
    // Finished (or never started) requests waiting for the next poll to report them, in order.
    std::map<HttpRequestId, Finished> ready;

    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        std::size_t n = size * count;
        if (t->body.size() + n > t->maxBody) {
            t->tooLarge = true;
            return 0;  // makes curl end the transfer with a write error
        }
        t->body.append(data, n);
        return n;
    }

    void Fail(HttpRequestId id, Callback done, std::string error) {
        HttpResponse response;
        response.error = std::move(error);
        ready.emplace(id, Finished{std::move(done), std::move(response)});
    }

    void Remove(Transfer& t) {
        if (multi != nullptr && t.easy != nullptr) curl_multi_remove_handle(multi, t.easy);
    }

    void Collect() {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = std::find_if(active.begin(), active.end(),
                                   [&](auto& entry) { return entry.second->easy == msg->easy_handle; });
            if (it == active.end()) continue;
            Transfer& t = *it->second;
            CURLcode result = msg->data.result;
            HttpResponse response;
            long status = 0;
            curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
            if (t.tooLarge) {
                response.error = "response larger than " + std::to_string(t.maxBody) + " bytes";
            } else if (result != CURLE_OK) {
                response.error = t.error[0] != '\0' ? std::string(t.error) : curl_easy_strerror(result);
            } else if (status >= 400) {
                response.error = "HTTP " + std::to_string(status);
            }
            response.status = static_cast<int>(status);
            if (response.ok()) response.body = std::move(t.body);
            Remove(t);
            ready.emplace(t.id, Finished{std::move(t.done), std::move(response)});
            active.erase(it);
        }
    }
};

CurlHttp::CurlHttp() : impl_(std::make_unique<Impl>()) {
    GlobalInit();
    impl_->multi = curl_multi_init();
}

CurlHttp::~CurlHttp() {
    for (auto& [id, t] : impl_->active) impl_->Remove(*t);
    impl_->active.clear();
    if (impl_->multi != nullptr) curl_multi_cleanup(impl_->multi);
}

HttpRequestId CurlHttp::Send(HttpRequest request, Callback done) {
    Impl& impl = *impl_;
    HttpRequestId id = ++impl.nextId;
    auto t = std::make_unique<Impl::Transfer>();
    t->id = id;
    t->done = std::move(done);
    t->maxBody = request.maxBodyBytes;
    t->easy = impl.multi != nullptr ? curl_easy_init() : nullptr;
    if (t->easy == nullptr) {
        impl.Fail(id, std::move(t->done), "the HTTP client could not start");
        return id;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::Write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // signals would reach the game's own handlers
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Millis(request.connectTimeoutSeconds));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(request.timeoutSeconds));
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "quizladder");
    for (auto& [name, value] : request.headers) {
        std::string line = name + ": " + value;
        t->headers = curl_slist_append(t->headers, line.c_str());
    }
    if (t->headers != nullptr) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    if (request.method == HttpRequest::Method::Post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    }
    if (curl_multi_add_handle(impl.multi, e) != CURLM_OK) {
        impl.Fail(id, std::move(t->done), "the HTTP client could not start");
        return id;
    }
    impl.active.emplace(id, std::move(t));
    return id;
}

void CurlHttp::Cancel(HttpRequestId id) {
    Impl& impl = *impl_;
    impl.ready.erase(id);
    if (auto it = impl.active.find(id); it != impl.active.end()) {
        impl.Remove(*it->second);
        impl.active.erase(it);
    }
}

void CurlHttp::Poll() {
    Impl& impl = *impl_;
    if (!impl.active.empty()) {
        int running = 0;
        curl_multi_perform(impl.multi, &running);
        impl.Collect();
    }
    // Report only what is ready now; a callback may cancel a later one or send new requests.
    std::vector<HttpRequestId> ids;
    ids.reserve(impl.ready.size());
    for (auto& [id, finished] : impl.ready) ids.push_back(id);
    for (HttpRequestId id : ids) {
        auto it = impl.ready.find(id);
        if (it == impl.ready.end()) continue;
        Impl::Finished finished = std::move(it->second);
        impl.ready.erase(it);
        if (finished.done) finished.done(finished.response);
    }
}

void CurlHttp::Wait(double seconds) {
    Impl& impl = *impl_;
    if (impl.active.empty() || impl.multi == nullptr || !(seconds > 0)) return;
    curl_multi_poll(impl.multi, nullptr, 0, static_cast<int>(std::min(seconds, 1.0) * 1000), nullptr);
}

std::size_t CurlHttp::pendingCount() const {
    return impl_->active.size() + impl_->ready.size();
}

}  // namespace platform::desktop
