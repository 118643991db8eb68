#pragma once
#include <memory>
#include <string>

#include "engine/io/Http.hpp"

namespace game::testing {

// An HTTP client whose requests wait until the test answers them: the last request's address,
// body and answer are the test's to read and set.
class HeldHttpClient final : public engine::IHttpClient {
public:
    struct Held final : engine::IHttpRequest {
        bool done = false;
        bool cancelled = false;
        engine::HttpResponse response;
        bool Done() const override { return done; }
        const engine::HttpResponse& Response() const override { return response; }
        void Cancel() override { cancelled = true; }
        // Completes the request with an HTTP status (0: no answer at all).
        void Answer(int status) {
            response.status = status;
            response.ok = status >= 200 && status <= 299;
            response.transportError = status == 0;
            if (!response.ok) response.error = status ? "HTTP status " + std::to_string(status) : "no answer";
            done = true;
        }
    };
    std::unique_ptr<engine::IHttpRequest> Get(const std::string& u, const engine::HttpOptions&) override {
        url = u;
        return Keep();
    }
    std::unique_ptr<engine::IHttpRequest> Post(const std::string& u, std::string b, const engine::HttpPost& p,
                                               const engine::HttpOptions&) override {
        url = u;
        body = std::move(b);
        post = p;
        ++posts;
        return Keep();
    }
    std::string url;
    std::string body;
    engine::HttpPost post;
    int posts = 0;
    Held* last = nullptr;

private:
    std::unique_ptr<engine::IHttpRequest> Keep() {
        auto r = std::make_unique<Held>();
        last = r.get();
        return r;
    }
};

}  // namespace game::testing
