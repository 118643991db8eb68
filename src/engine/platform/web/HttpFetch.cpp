// Browser HTTP GET on emscripten_fetch. Callbacks arrive on the main thread between frames.
#include <emscripten/fetch.h>

#include <cstring>

#include "engine/platform/PlatformHttp.hpp"

namespace engine {

namespace {

// The browser holds a raw pointer to this object while the fetch runs, so it must stay at one
// address and detach itself before it dies.
class FetchRequest final : public IHttpRequest {
public:
    FetchRequest(const std::string& url, const HttpOptions& options) : options_(options) {
        if (std::string why = HttpUrlRefusal(url); !why.empty()) {
            // A refused address is finished at once: no fetch starts, and the caller finds the
            // error through the usual Done and Response.
            response_.error = "refused address: " + why;
            done_ = true;
            return;
        }
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = static_cast<unsigned>(options.timeoutMs);
        attr.userData = this;
        attr.onsuccess = &FetchRequest::OnDone;
        attr.onerror = &FetchRequest::OnDone;
        fetch_ = emscripten_fetch(&attr, url.c_str());
    }
    ~FetchRequest() override {
        if (fetch_) {
            // Closing an unfinished fetch can call onerror; with userData cleared, OnDone returns
            // without touching this object.
            fetch_->userData = nullptr;
            emscripten_fetch_close(fetch_);
        }
    }
    bool Done() const override { return done_; }
    const HttpResponse& Response() const override { return response_; }
    // Does nothing after completion, so the response stays readable. A request cancelled earlier
    // never reports Done.
    void Cancel() override {
        if (fetch_ && !done_) {
            fetch_->userData = nullptr;
            emscripten_fetch_close(fetch_);
            fetch_ = nullptr;
        }
    }

private:
    // Serves both success and failure; the size and status decide the outcome.
    static void OnDone(emscripten_fetch_t* fetch) {
        auto* self = static_cast<FetchRequest*>(fetch->userData);
        if (!self) return;
        HttpResponse& r = self->response_;
        r.status = fetch->status;
        // Checked before the status, so an oversized error page is also reported as too large.
        if (fetch->numBytes > self->options_.maxBytes) {
            r.error = "answer too large";
        } else if (fetch->status >= 200 && fetch->status <= 299) {
            r.ok = true;
            // Copied because the fetch's own buffer goes when the fetch is closed.
            r.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        } else if (fetch->status == 0) {
            r.transportError = true;
            r.error = "no answer";
        } else {
            r.error = "HTTP status " + std::to_string(fetch->status);
        }
        self->done_ = true;
    }

    // Kept as a copy since OnDone reads maxBytes after the constructor has returned.
    HttpOptions options_;
    HttpResponse response_;
    emscripten_fetch_t* fetch_ = nullptr;
    bool done_ = false;
};

class FetchClient final : public IHttpClient {
public:
    std::unique_ptr<IHttpRequest> Get(const std::string& url, const HttpOptions& options) override {
        return std::make_unique<FetchRequest>(url, options);
    }
};

}  // namespace

std::unique_ptr<IHttpClient> CreatePlatformHttpClient() {
    return std::make_unique<FetchClient>();
}

}  // namespace engine
