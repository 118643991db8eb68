// Native HTTP GET on libcurl. Each request runs on its own worker thread; the frame thread
// only polls an atomic flag. Certificate and host verification stay at libcurl's defaults.
// libcurl and the TLS, SSH, LDAP and Kerberos libraries it pulls in are loaded by the first
// request's worker, not at exec: loading them all takes ~10 ms that the window's first frame
// would otherwise wait for, and a game started offline never needs them.
#include <curl/curl.h>
#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "engine/platform/PlatformHttp.hpp"

namespace engine {

namespace {

// The few libcurl entry points used here, found in the library once it is loaded.
struct CurlApi {
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    std::string error;  // why libcurl is not there; empty once it is
};

template <typename F>
bool Find(void* library, const char* name, F& to) {
    to = reinterpret_cast<F>(dlsym(library, name));
    return to != nullptr;
}

// Loads libcurl and sets it up the first time it is asked for (from any thread); the library
// stays loaded for the rest of the run.
const CurlApi& Curl() {
    static CurlApi api;
    static std::once_flag once;
    std::call_once(once, [] {
        void* library = nullptr;
        for (const char* name : {"libcurl.so.4", "libcurl.so"})
            if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
        if (!library) {
            const char* why = dlerror();
            api.error = std::string("the HTTP library cannot be loaded (") + (why ? why : "libcurl.so.4") + ")";
            return;
        }
        const bool all =
            Find(library, "curl_global_init", api.globalInit) && Find(library, "curl_easy_init", api.easyInit) &&
            Find(library, "curl_easy_setopt", api.easySetopt) && Find(library, "curl_easy_perform", api.easyPerform) &&
            Find(library, "curl_easy_getinfo", api.easyGetinfo) &&
            Find(library, "curl_easy_cleanup", api.easyCleanup) &&
            Find(library, "curl_easy_strerror", api.easyStrerror);
        if (!all) {
            api.error = "the HTTP library lacks a function it needs";
            return;
        }
        if (api.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) api.error = "the HTTP library cannot start";
    });
    return api;
}

struct Transfer {
    std::string url;
    HttpOptions options;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> done{false};
    bool tooLarge = false;
    HttpResponse response;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->response.body.size() + n > t->options.maxBytes) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->response.body.append(data, n);
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->cancelled.load() ? 1 : 0;
}

void Run(Transfer& t) {
    HttpResponse& r = t.response;
    const CurlApi& api = Curl();
    if (!api.error.empty()) {
        // Nothing can be fetched on this machine: to the caller that is the same as offline.
        r.error = api.error;
        r.transportError = true;
        return;
    }
    CURL* curl = api.easyInit();
    if (!curl) {
        r.error = "could not start a transfer";
        return;
    }
    api.easySetopt(curl, CURLOPT_URL, t.url.c_str());
    api.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api.easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");  // a redirect never downgrades
    api.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    api.easySetopt(curl, CURLOPT_MAXREDIRS, 3L);
    api.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    api.easySetopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(t.options.timeoutMs));
    api.easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t.options.timeoutMs));
    api.easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.options.maxBytes));
    api.easySetopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    api.easySetopt(curl, CURLOPT_WRITEDATA, &t);
    api.easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    api.easySetopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    api.easySetopt(curl, CURLOPT_XFERINFODATA, &t);
    api.easySetopt(curl, CURLOPT_USERAGENT, "tumbletile");
    const CURLcode code = api.easyPerform(curl);
    long status = 0;
    api.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    api.easyCleanup(curl);
    r.status = static_cast<int>(status);
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = "answer too large";
        r.body.clear();
    } else if (code != CURLE_OK) {
        r.error = api.easyStrerror(code);
        r.transportError =
            code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_RESOLVE_PROXY;
        r.body.clear();
    } else if (status < 200 || status > 299) {
        r.error = "HTTP status " + std::to_string(status);
    } else {
        r.ok = true;
    }
}

class CurlRequest final : public IHttpRequest {
public:
    CurlRequest(std::string url, const HttpOptions& options) {
        transfer_.url = std::move(url);
        transfer_.options = options;
        if (std::string why = HttpUrlRefusal(transfer_.url); !why.empty()) {
            transfer_.response.error = "refused address: " + why;
            transfer_.done = true;
            return;
        }
        worker_ = std::thread([this] {
            Run(transfer_);
            transfer_.done.store(true, std::memory_order_release);
        });
    }
    ~CurlRequest() override {
        transfer_.cancelled = true;
        if (worker_.joinable()) worker_.join();
    }
    bool Done() const override { return transfer_.done.load(std::memory_order_acquire); }
    const HttpResponse& Response() const override { return transfer_.response; }
    void Cancel() override { transfer_.cancelled = true; }

private:
    Transfer transfer_;
    std::thread worker_;
};

class CurlClient final : public IHttpClient {
public:
    std::unique_ptr<IHttpRequest> Get(const std::string& url, const HttpOptions& options) override {
        return std::make_unique<CurlRequest>(url, options);
    }
};

}  // namespace

std::unique_ptr<IHttpClient> CreatePlatformHttpClient() {
    return std::make_unique<CurlClient>();
}

}  // namespace engine
