/*
 * Runs HTTP requests on one libcurl multi handle without a thread of its own, so transfers advance
 * when Poll is called. Send files a started transfer in `active`, or a failed start in `ready`.
 * Poll drives the transfers, lets Collect move the finished ones from `active` to `ready`, and
 * then runs the callbacks, so none runs inside Send. Wait only sleeps until there is network
 * activity or its time is up; a Poll must follow to make use of it.
 */
#include "platform/desktop/curl_http.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/log.h"

namespace platform::desktop {
namespace {

// libcurl and what it pulls in (TLS, Kerberos, LDAP, SSH, IDN…) are some five megabytes of resident
// code and data, so the library is opened with the first request instead of at start-up: a game that
// fetches nothing never loads it.
struct CurlApi {
    // decltype takes each signature from curl's header without calling the function, so the build
    // needs no link to the library.
    decltype(&curl_global_init) global_init;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_poll) multi_poll;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;
};

// F is deduced from the field, so the untyped symbol gets the signature declared in curl's header.
template <class F>
bool Bind(void* library, const char* name, F& fn) {
    fn = reinterpret_cast<F>(dlsym(library, name));
    return fn != nullptr;
}

// The library's functions, loaded and initialised once; null when it cannot be (logged once).
const CurlApi* Curl() {
    // The static keeps a failure as well: after a null result later requests fail at once instead
    // of trying to load again.
    static const CurlApi* api = []() -> const CurlApi* {
        // RTLD_NOW resolves the symbols here, so an incomplete library fails at this point and not
        // in the middle of a request.
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* why = dlerror();
            LogError(std::string("http: cannot load libcurl: ") + (why != nullptr ? why : "unknown"));
            return nullptr;
        }
        static CurlApi loaded{};
        bool ok = Bind(library, "curl_global_init", loaded.global_init) &&
                  Bind(library, "curl_easy_init", loaded.easy_init) &&
                  Bind(library, "curl_easy_setopt", loaded.easy_setopt) &&
                  Bind(library, "curl_easy_getinfo", loaded.easy_getinfo) &&
                  Bind(library, "curl_easy_strerror", loaded.easy_strerror) &&
                  Bind(library, "curl_easy_cleanup", loaded.easy_cleanup) &&
                  Bind(library, "curl_multi_init", loaded.multi_init) &&
                  Bind(library, "curl_multi_add_handle", loaded.multi_add_handle) &&
                  Bind(library, "curl_multi_remove_handle", loaded.multi_remove_handle) &&
                  Bind(library, "curl_multi_perform", loaded.multi_perform) &&
                  Bind(library, "curl_multi_poll", loaded.multi_poll) &&
                  Bind(library, "curl_multi_info_read", loaded.multi_info_read) &&
                  Bind(library, "curl_multi_cleanup", loaded.multi_cleanup) &&
                  Bind(library, "curl_slist_append", loaded.slist_append) &&
                  Bind(library, "curl_slist_free_all", loaded.slist_free_all);
        // The order matters: global_init may be null unless every Bind succeeded.
        if (!ok || loaded.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            LogError("http: libcurl cannot start");
            return nullptr;
        }
        return &loaded;  // never unloaded: curl's global state lives as long as the process
    }();
    return api;
}

long Millis(double seconds) {
    // Written as a negation so that NaN is caught along with zero and negative values. Examples: 0
    // gives 1 ms, 2.5 gives 2500 ms, and anything above a day gives 86400000 ms.
    if (!(seconds > 0.001)) seconds = 0.001;  // 0 would mean "no limit" to curl
    return std::lround(std::min(seconds, 86400.0) * 1000.0);
}

}  // namespace

struct CurlHttp::Impl {
    // curl keeps raw pointers to this object and to its `error` buffer, so it lives on the heap
    // and must stay at one address while the easy handle exists.
    struct Transfer {
        HttpRequestId id = 0;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        Callback done;
        std::string body;
        std::size_t maxBody = 0;
        bool tooLarge = false;
        char error[CURL_ERROR_SIZE] = {};
        // The handle goes first because curl does not copy the header list and may use it as long
        // as the handle lives. A handle that was added to `multi` must have been through Remove
        // before this runs.
        ~Transfer() {
            if (easy != nullptr) Curl()->easy_cleanup(easy);
            if (headers != nullptr) Curl()->slist_free_all(headers);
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
        // Checked before appending, so the body never exceeds the limit: with maxBody 1000 and 900
        // bytes held, a chunk of 200 is refused whole.
        if (t->body.size() + n > t->maxBody) {
            t->tooLarge = true;
            return 0;  // makes curl end the transfer with a write error
        }
        t->body.append(data, n);
        return n;
    }

    // Queues the failure instead of calling `done`, so that the caller of Send has the id before
    // its callback runs.
    void Fail(HttpRequestId id, Callback done, std::string error) {
        HttpResponse response;
        response.error = std::move(error);
        ready.emplace(id, Finished{std::move(done), std::move(response)});
    }

    void Remove(Transfer& t) {
        if (multi != nullptr && t.easy != nullptr) Curl()->multi_remove_handle(multi, t.easy);
    }

    // Turns curl's completion messages into responses. A transfer counts as failed if it was too
    // large, if curl reports an error, or if the status is 400 or above.
    void Collect() {
        int left = 0;
        while (CURLMsg* msg = Curl()->multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = std::find_if(active.begin(), active.end(),
                                   [&](auto& entry) { return entry.second->easy == msg->easy_handle; });
            if (it == active.end()) continue;
            Transfer& t = *it->second;
            // Copied out now because the message is no longer valid once Remove has detached the
            // handle.
            CURLcode result = msg->data.result;
            HttpResponse response;
            long status = 0;
            Curl()->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
            // Tested first: refusing a chunk also makes `result` a write error, which would hide
            // the real reason.
            if (t.tooLarge) {
                response.error = "response larger than " + std::to_string(t.maxBody) + " bytes";
            } else if (result != CURLE_OK) {
                // The error buffer has the more specific text but may be empty; the generic text
                // for the code then stands in.
                response.error = t.error[0] != '\0' ? std::string(t.error) : Curl()->easy_strerror(result);
            } else if (status >= 400) {
                response.error = "HTTP " + std::to_string(status);
            }
            response.status = static_cast<int>(status);
            if (response.ok()) response.body = std::move(t.body);
            // Detach, move the callback out, then erase: erasing destroys the Transfer, so `t`
            // must not be used after it.
            Remove(t);
            ready.emplace(t.id, Finished{std::move(t.done), std::move(response)});
            active.erase(it);
        }
    }
};

CurlHttp::CurlHttp() : impl_(std::make_unique<Impl>()) {}

// Handles are detached and freed before the multi handle they belonged to. Callbacks still pending
// are dropped without being run.
CurlHttp::~CurlHttp() {
    for (auto& [id, t] : impl_->active) impl_->Remove(*t);
    impl_->active.clear();
    if (impl_->multi != nullptr) Curl()->multi_cleanup(impl_->multi);
}

HttpRequestId CurlHttp::Send(HttpRequest request, Callback done) {
    Impl& impl = *impl_;
    HttpRequestId id = ++impl.nextId;
    auto t = std::make_unique<Impl::Transfer>();
    t->id = id;
    t->done = std::move(done);
    t->maxBody = request.maxBodyBytes;
    const CurlApi* curl = Curl();
    // Created with the first request and then kept. A non-null multi handle implies that `curl` is
    // non-null, which the next line relies on.
    if (curl != nullptr && impl.multi == nullptr) impl.multi = curl->multi_init();
    t->easy = impl.multi != nullptr ? curl->easy_init() : nullptr;
    if (t->easy == nullptr) {
        impl.Fail(id, std::move(t->done), "the HTTP client could not start");
        return id;
    }
    CURL* e = t->easy;
    // curl copies string options such as this one, so `request` may end with this call.
    curl->easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl->easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    curl->easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::Write);
    curl->easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // signals would reach the game's own handlers
    curl->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Millis(request.connectTimeoutSeconds));
    curl->easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(request.timeoutSeconds));
    // Both the first address and any redirect target are limited to these schemes, so a redirect
    // cannot lead to a file or FTP address.
    curl->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl->easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl->easy_setopt(e, CURLOPT_USERAGENT, "quizladder");
    for (auto& [name, value] : request.headers) {
        std::string line = name + ": " + value;
        t->headers = curl->slist_append(t->headers, line.c_str());
    }
    if (t->headers != nullptr) curl->easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    if (request.method == HttpRequest::Method::Post) {
        curl->easy_setopt(e, CURLOPT_POST, 1L);
        // The size must be set before the body is copied; otherwise curl would measure it as a C
        // string and cut it at the first zero byte.
        curl->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl->easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    }
    // On failure `t` was never attached, so its destructor can free the handle without Remove.
    if (curl->multi_add_handle(impl.multi, e) != CURLM_OK) {
        impl.Fail(id, std::move(t->done), "the HTTP client could not start");
        return id;
    }
    impl.active.emplace(id, std::move(t));
    return id;
}

// Drops the request in whichever map holds it, without running its callback. An unknown or already
// reported id does nothing.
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
        Curl()->multi_perform(impl.multi, &running);
        impl.Collect();
    }
    // Report only what is ready now; a callback may cancel a later one or send new requests.
    std::vector<HttpRequestId> ids;
    ids.reserve(impl.ready.size());
    for (auto& [id, finished] : impl.ready) ids.push_back(id);
    // Ids ascend in the map, so callbacks run in the order of sending, not of finishing. Each id
    // is looked up again: if 4, 5 and 6 are ready and the callback of 4 cancels 5, the lookup of 5
    // fails and 6 still runs.
    for (HttpRequestId id : ids) {
        auto it = impl.ready.find(id);
        if (it == impl.ready.end()) continue;
        // Taken out of the map before the call, so the callback may use Send or Cancel without
        // disturbing the entry being reported.
        Impl::Finished finished = std::move(it->second);
        impl.ready.erase(it);
        if (finished.done) finished.done(finished.response);
    }
}

void CurlHttp::Wait(double seconds) {
    Impl& impl = *impl_;
    // Returns at once when no transfer is running; the negated test also covers NaN.
    if (impl.active.empty() || impl.multi == nullptr || !(seconds > 0)) return;
    // One call sleeps for at most a second: 0.25 gives 250 ms, 5 gives 1000 ms.
    Curl()->multi_poll(impl.multi, nullptr, 0, static_cast<int>(std::min(seconds, 1.0) * 1000), nullptr);
}

std::size_t CurlHttp::pendingCount() const {
    // Requests that ended but are not yet reported still count; one leaves the count just before
    // its callback runs.
    return impl_->active.size() + impl_->ready.size();
}

}  // namespace platform::desktop
