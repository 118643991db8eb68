// Browser HTTP GET on emscripten_fetch; POST on the page's own fetch(), which compresses with
// the browser's gzip (CompressionStream) and can outlive the page (keepalive). Callbacks
// arrive on the main thread between frames.
#include <emscripten/em_js.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/platform/PlatformHttp.hpp"

namespace engine {

namespace {

class FetchRequest final : public IHttpRequest {
public:
    FetchRequest(const std::string& url, const HttpOptions& options) : options_(options) {
        if (std::string why = HttpUrlRefusal(url); !why.empty()) {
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
            fetch_->userData = nullptr;
            emscripten_fetch_close(fetch_);
        }
    }
    bool Done() const override { return done_; }
    const HttpResponse& Response() const override { return response_; }
    void Cancel() override {
        if (fetch_ && !done_) {
            fetch_->userData = nullptr;
            emscripten_fetch_close(fetch_);
            fetch_ = nullptr;
        }
    }

private:
    static void OnDone(emscripten_fetch_t* fetch) {
        auto* self = static_cast<FetchRequest*>(fetch->userData);
        if (!self) return;
        HttpResponse& r = self->response_;
        r.status = fetch->status;
        if (fetch->numBytes > self->options_.maxBytes) {
            r.error = "answer too large";
        } else if (fetch->status >= 200 && fetch->status <= 299) {
            r.ok = true;
            r.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        } else if (fetch->status == 0) {
            r.transportError = true;
            r.error = "no answer";
        } else {
            r.error = "HTTP status " + std::to_string(fetch->status);
        }
        self->done_ = true;
    }

    HttpOptions options_;
    HttpResponse response_;
    emscripten_fetch_t* fetch_ = nullptr;
    bool done_ = false;
};

// clang-format off
// Starts a POST; its status waits in Module.tumblePosts[id] until taken (0: no answer). The
// answer's body is not needed by any caller and is not kept.
EM_JS(int, tumble_post_start, (const char* url, const char* body, int length, const char* headers, int gzip,
                               int keepAlive, int timeoutMs), {
    var posts = Module['tumblePosts'] || (Module['tumblePosts'] = {'next': 1});
    var id = posts['next']++;
    var data = HEAPU8.slice(body, body + length);
    var head = JSON.parse(UTF8ToString(headers));
    var address = UTF8ToString(url);
    var Compress = window['CompressionStream'];
    function send(payload) {
        var controller = keepAlive ? null : new AbortController();
        if (controller) setTimeout(function() { controller.abort(); }, timeoutMs);
        var init = {'method': 'POST', 'body': payload, 'headers': head, 'keepalive': !!keepAlive, 'credentials': 'omit'};
        if (controller) init['signal'] = controller.signal;
        return fetch(address, init).then(function(r) { posts[id] = r.status; });
    }
    // The compression is not named in a header (the receiver knows gzip by its first bytes):
    // a request with only safelisted headers goes without a preflight, keep-alive ones too.
    var ready = Promise.resolve(data);
    if (gzip && Compress) {
        ready = new Response(new Blob([data])['stream']()['pipeThrough'](new Compress('gzip')))['arrayBuffer']()
            .then(function(b) { return new Uint8Array(b); });
    }
    posts[id] = -1;
    ready.then(send).catch(function(e) { console.warn('tumbletile: a POST met no answer (' + e + ')'); posts[id] = 0; });
    return id;
});

// -1 while the POST runs, else its status (0: no answer).
EM_JS(int, tumble_post_take, (int id), {
    var posts = Module['tumblePosts'];
    var r = posts ? posts[id] : 0;
    if (r === undefined) r = 0;
    if (r >= 0 && posts) delete posts[id];
    return r;
});

EM_JS(void, tumble_post_forget, (int id), {
    if (Module['tumblePosts']) delete Module['tumblePosts'][id];
});
// clang-format on

class PostRequest final : public IHttpRequest {
public:
    PostRequest(const std::string& url, const std::string& body, const HttpPost& post, const HttpOptions& options) {
        if (std::string why = HttpUrlRefusal(url); !why.empty()) {
            response_.error = "refused address: " + why;
            done_ = true;
            return;
        }
        nlohmann::json headers = nlohmann::json::object();
        headers["Content-Type"] = post.contentType;
        for (const auto& [name, value] : post.headers) headers[name] = value;
        id_ = tumble_post_start(url.c_str(), body.data(), static_cast<int>(body.size()), headers.dump().c_str(),
                                post.gzip ? 1 : 0, post.keepAlive ? 1 : 0, options.timeoutMs);
    }
    ~PostRequest() override {
        if (!done_ && id_) tumble_post_forget(id_);
    }
    bool Done() const override {
        if (!done_ && id_) Take();
        return done_;
    }
    const HttpResponse& Response() const override { return response_; }
    void Cancel() override {}

private:
    void Take() const {
        const int status = tumble_post_take(id_);
        if (status < 0) return;
        HttpResponse& r = response_;
        r.status = status;
        if (status >= 200 && status <= 299) {
            r.ok = true;
        } else if (status == 0) {
            r.transportError = true;
            r.error = "no answer";
        } else {
            r.error = "HTTP status " + std::to_string(status);
        }
        done_ = true;
    }

    mutable HttpResponse response_;
    mutable bool done_ = false;
    int id_ = 0;
};

class FetchClient final : public IHttpClient {
public:
    std::unique_ptr<IHttpRequest> Get(const std::string& url, const HttpOptions& options) override {
        return std::make_unique<FetchRequest>(url, options);
    }
    std::unique_ptr<IHttpRequest> Post(const std::string& url, std::string body, const HttpPost& post,
                                       const HttpOptions& options) override {
        return std::make_unique<PostRequest>(url, body, post, options);
    }
};

}  // namespace

std::unique_ptr<IHttpClient> CreatePlatformHttpClient() {
    return std::make_unique<FetchClient>();
}

}  // namespace engine
