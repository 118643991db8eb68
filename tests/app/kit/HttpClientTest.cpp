// The platform HTTP client's transport rules, against a real server on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/platform/PlatformHttp.hpp"
#include "support/FaultServer.hpp"

namespace {

// Polls for up to 1000 * 10 ms = 10 s. The check is an EXPECT because ASSERT cannot be used in a
// function that returns a value.
engine::HttpResponse Fetch(engine::IHttpClient& http, const std::string& url, engine::HttpOptions options = {}) {
    auto request = http.Get(url, options);
    for (int i = 0; i < 1000 && !request->Done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(request->Done()) << url;
    return request->Response();
}

TEST(HttpClientTest, PlainHttpOnlyToLoopbackAndOnlyWebSchemes) {
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://cfg.example/app", true},
        {"HTTPS://cfg.example:8443/app", true},
        {"http://127.0.0.1:8080/", true},
        {"http://127.4.5.6/", true},
        {"http://localhost/x", true},
        {"http://[::1]:9000/", true},
        {"http://cfg.example/app", false},
        {"http://127.0.0.1.cfg.example/", false},
        {"http://127.0.0.1@cfg.example/", false},
        {"http://10.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"ftp://127.0.0.1/", false},
        {"cfg.example/app", false},
        {"https:///nohost", false},
    };
    // An empty refusal text means the address is allowed.
    for (const auto& c : cases) EXPECT_EQ(engine::HttpUrlRefusal(c.url).empty(), c.allowed) << c.url;
    auto http = engine::CreatePlatformHttpClient();
    // This address is reserved for documentation. The error text shows that the rule stopped the
    // request, not a failed connection.
    const auto r = Fetch(*http, "http://192.0.2.1/never-contacted");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("refused address"), std::string::npos);
}

TEST(HttpClientTest, AnswersAreCappedAndRedirectsNeverGoToPlainHttp) {
    kittest::FaultServer server;
    auto http = engine::CreatePlatformHttpClient();
    const auto normal = Fetch(*http, server.Base("normal") + "app");
    EXPECT_TRUE(normal.ok);
    EXPECT_EQ(normal.body, kittest::kServedDocument);
    const auto huge = Fetch(*http, server.Base("huge") + "app");
    EXPECT_FALSE(huge.ok);
    EXPECT_EQ(huge.error, "answer too large");
    // What arrived before the limit must not reach the caller as a usable body.
    EXPECT_TRUE(huge.body.empty());
    const auto status = Fetch(*http, server.Base("status500") + "app");
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.status, 500);
    const auto redirect = Fetch(*http, server.Base("redirect") + "app");
    EXPECT_FALSE(redirect.ok);
    // One request each for normal, huge, status500 and redirect makes 4; a retry would also raise
    // the count.
    EXPECT_EQ(server.requests.load(), 4);  // the redirect target was never asked
}

TEST(HttpClientTest, NoConnectionIsReportedAsSuch) {
    auto http = engine::CreatePlatformHttpClient();
    // Plain HTTP to loopback passes the address rule, so the failure comes from connecting to port
    // 1, where normally nothing listens.
    const auto r = Fetch(*http, "http://127.0.0.1:1/");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.transportError);
}

}  // namespace
