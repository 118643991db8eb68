// Native HTTP GET on libcurl. Each request runs on its own worker thread; the frame thread
// only polls an atomic flag. Certificate and host verification stay at libcurl's defaults.
#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "engine/platform/Http.hpp"

namespace engine {

namespace {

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
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "could not start a transfer";
        return;
    }
    curl_easy_setopt(curl, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");  // a redirect never downgrades
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(t.options.timeoutMs));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t.options.timeoutMs));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.options.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "tumbletile");
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    r.status = static_cast<int>(status);
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = "answer too large";
        r.body.clear();
    } else if (code != CURLE_OK) {
        r.error = curl_easy_strerror(code);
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
    CurlClient() {
        std::call_once(GlobalInit(), [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    }
    std::unique_ptr<IHttpRequest> Get(const std::string& url, const HttpOptions& options) override {
        return std::make_unique<CurlRequest>(url, options);
    }

private:
    static std::once_flag& GlobalInit() {
        static std::once_flag flag;
        return flag;
    }
};

}  // namespace

std::unique_ptr<IHttpClient> CreatePlatformHttpClient() {
    return std::make_unique<CurlClient>();
}

}  // namespace engine
