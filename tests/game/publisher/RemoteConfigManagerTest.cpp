/*
 * Checks how the remote configuration is chosen and replaced: a local document comes first, from
 * the cache, the built-in copy or the defaults, and a network answer may then take its place.
 * ManagerFixture joins a RemoteConfigManager to its own temporary folder, clock and analytics,
 * while HeldHttpClient lets a test decide when and how a request is answered. The usual order is
 * initLocal, then initRoutine to start the fetch, then poll with the time passed until initialized
 * is true. A bad or late answer must leave both the local document and the cache file as they
 * were.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/io/Http.hpp"
#include "game/publisher/KitClock.hpp"
#include "game/publisher/RemoteConfigManager.hpp"
#include "support/PublisherTestSupport.hpp"

namespace game {
namespace {

using testing::ReadText;
using testing::WriteText;
using testing_support::TempFolder;

// The two documents differ only in their flow, so the flow in force tells which one was taken.
const std::string kGood = R"({"game_settings": {"flowJson": "[7,8]"}})";
const std::string kBuiltIn = R"({"game_settings": {"flowJson": "[1]"}})";

// A server stand-in whose answer the test releases when it wants.
class HeldHttpClient final : public engine::IHttpClient {
public:
    struct Held final : engine::IHttpRequest {
        bool done = false;
        bool cancelled = false;
        engine::HttpResponse response;
        bool Done() const override { return done; }
        const engine::HttpResponse& Response() const override { return response; }
        void Cancel() override { cancelled = true; }
    };
    std::unique_ptr<engine::IHttpRequest> Get(const std::string& u, const engine::HttpOptions&) override {
        url = u;
        auto r = std::make_unique<Held>();
        // The caller owns the request; this is only a view of it, valid as long as the manager
        // keeps the object. One test reads cancelled after the fetch has ended, so the manager
        // must not drop the request on giving up.
        last = r.get();
        return r;
    }
    std::string url;
    Held* last = nullptr;
};

struct ManagerFixture {
    // analytics and remote hold on to members declared above them, so the order of the
    // declarations below matters. An empty baseUrl means that there is no service to ask.
    explicit ManagerFixture(std::string baseUrl = "") : analytics(clock, {}, 1 << 20), remote(analytics, random) {
        analytics.setContext("app", {});
        remote.configure({dir / "data", dir / "builtin", "remote_config_", std::move(baseUrl), "en"});
    }
    // The name is made of the prefix given to configure, the key "app" and the version, and has to
    // match what the manager builds itself.
    std::filesystem::path cache(const std::string& version = "1") const {
        return dir / ("data/remote_config_app_" + version + ".json");
    }
    std::filesystem::path builtIn(const std::string& version = "1") const {
        return dir / ("builtin/remote_config_app_" + version + ".json");
    }
    TempFolder dir;
    ManualKitClock clock;
    engine::Random random{9};
    KitAnalytics analytics;
    RemoteConfigManager remote;
};

TEST(RemoteConfigManagerTest, LocalDocumentComesFromCacheThenBuiltInThenDefaults) {
    const struct {
        const char* name;
        // No value means that the file is not written at all, which differs from a file with
        // broken content.
        std::optional<std::string> cache, builtIn;
        const char* source;
        // Null stands for the default flow.
        const char* flow;
    } cases[] = {
        {"good cache", kGood, kBuiltIn, "cached", "[7,8]"},
        {"error page in cache", std::string("<html>502</html>"), kBuiltIn, "embedded", "[1]"},
        {"cache starting with { that does not parse", std::string("{\"ads_places\": [tru"), kBuiltIn, "embedded",
         "[1]"},
        {"cache of the wrong shape", std::string("{\"ads_places\": 3}"), kBuiltIn, "embedded", "[1]"},
        {"nothing at all", std::nullopt, std::nullopt, "defaults", nullptr},
        {"broken cache and broken built-in copy", std::string("{x"), std::string("{y"), "defaults", nullptr},
    };
    for (const auto& c : cases) {
        ManagerFixture f;
        if (c.cache) WriteText(f.cache(), *c.cache);
        if (c.builtIn) WriteText(f.builtIn(), *c.builtIn);
        engine::LogCapture log;
        f.remote.initLocal("app", "1");
        EXPECT_EQ(f.remote.source(), c.source) << c.name;
        EXPECT_EQ(f.remote.config().game_settings.flowJson, c.flow ? c.flow : PublisherGameConfig::DefaultFlow(200))
            << c.name;
        // "config_loaded" and its log line only for the document that was taken.
        const bool loaded = std::string(c.source) != "defaults";
        EXPECT_EQ(f.analytics.sentEvents(),
                  loaded ? std::vector<std::string>{"config_loaded"} : std::vector<std::string>{})
            << c.name;
        EXPECT_EQ(log.Contains("Success from cached."), std::string(c.source) == "cached") << c.name;
        EXPECT_EQ(log.Contains("Success from embedded."), std::string(c.source) == "embedded") << c.name;
    }
}

// The cache of version 1 is good but must not be used by version 2, which falls back to its own
// built-in copy.
TEST(RemoteConfigManagerTest, NewApplicationVersionLooksForItsOwnCache) {
    ManagerFixture f;
    WriteText(f.cache("1"), kGood);
    WriteText(f.builtIn("2"), kBuiltIn);
    f.remote.initLocal("app", "2");
    EXPECT_EQ(f.remote.source(), "embedded");
}

TEST(RemoteConfigManagerTest, NamesThatLeaveTheFolderAreRefused) {
    for (const char* appKey : {"../app", "a/b", "a\\b", ".."}) {
        ManagerFixture f;
        WriteText(f.dir / "data/remote_config_app_1.json", kGood);
        engine::LogCapture log;
        f.remote.initLocal(appKey, "1");
        EXPECT_EQ(f.remote.source(), "defaults") << appKey;
        // An empty path also leaves a later fetch no place to write to.
        EXPECT_TRUE(f.remote.cachePath().empty()) << appKey;
    }
    // Two dots in a row are enough for a refusal, even without a separator; single dots, as in a
    // version number, pass.
    EXPECT_FALSE(RemoteConfigManager::IsSafeFileName("x..json"));
    EXPECT_TRUE(RemoteConfigManager::IsSafeFileName("remote_config_tt_0.1.0.json"));
}

TEST(RemoteConfigManagerTest, AddressIsBuiltInOnePlaceWithEveryValueEncoded) {
    // The base address has no final slash here and gets one; the second has one and must not get
    // another. An empty idfa keeps its name in the query.
    EXPECT_EQ(RemoteConfigManager::BuildConfigUrl("https://cfg.example/v1", "tt", "0.1.0", "AB-12", "", 57600),
              "https://cfg.example/v1/tt?version=0.1.0&device_id=AB-12&idfa=&_=57600");
    // Each byte outside the plain set is written as a percent code: a space becomes %20, and the
    // two UTF-8 bytes of é become %C3%A9. Otherwise the & in the version would begin a new
    // parameter.
    EXPECT_EQ(RemoteConfigManager::BuildConfigUrl("https://cfg.example/", "a/b?c", "1 2&x=y", "id#1", "é+%", 59647),
              "https://cfg.example/a%2Fb%3Fc?version=1%202%26x%3Dy&device_id=id%231&idfa=%C3%A9%2B%25&_=59647");
}

TEST(RemoteConfigManagerTest, GoodAnswerIsTakenAndCachedAtomically) {
    ManagerFixture f("https://cfg.example/");
    HeldHttpClient http;
    f.remote.initLocal("app", "1");
    f.remote.initRoutine(&http, "app", RuntimeInfo{"1", "", "DEV", "", "", "en"});
    // rfind from position 0 is a test for the start of the text. The number at the end is random,
    // so only its range is checked.
    EXPECT_EQ(http.url.rfind("https://cfg.example/app?version=1&device_id=DEV&idfa=&_=", 0), 0u) << http.url;
    const int breaker = std::stoi(http.url.substr(http.url.rfind('=') + 1));
    EXPECT_GE(breaker, 57600);
    EXPECT_LE(breaker, 59647);
    f.remote.poll(1.0);
    // Time alone does not end the fetch while it is within the limit.
    EXPECT_FALSE(f.remote.initialized);
    http.last->response = {true, 200, false, kGood, ""};
    http.last->done = true;
    f.remote.poll(0.1);
    EXPECT_TRUE(f.remote.initialized);
    EXPECT_EQ(f.remote.source(), "network");
    // The answer is stored as it came, byte for byte, and no temporary file may be left beside it.
    EXPECT_EQ(ReadText(f.cache()), kGood);
    EXPECT_FALSE(std::filesystem::exists(f.cache().string() + ".tmp"));
}

TEST(RemoteConfigManagerTest, BadOrLateAnswersLeaveTheLocalDocumentAndTheCache) {
    const struct {
        const char* name;
        engine::HttpResponse response;
        double answerAfter;
    } cases[] = {
        {"server error", {false, 500, false, "", "HTTP status 500"}, 0.5},
        {"no connection", {false, 0, true, "", "Couldn't connect"}, 0.5},
        {"not a document", {true, 200, false, "OK", ""}, 0.5},
        {"truncated document", {true, 200, false, kGood.substr(0, 20), ""}, 0.5},
        {"good answer after 5 s", {true, 200, false, kGood, ""}, 5.5},
    };
    for (const auto& c : cases) {
        ManagerFixture f("https://cfg.example/");
        WriteText(f.cache(), kBuiltIn);
        HeldHttpClient http;
        f.remote.initLocal("app", "1");
        f.remote.initRoutine(&http, "app", {});
        engine::LogCapture log;
        double t = 0;
        // The bound of 10 s ends the loop if the manager never finishes. The 5.5 s answer is never
        // released, because the limit ends the fetch before that.
        while (!f.remote.initialized && t < 10) {
            if (t >= c.answerAfter) {
                http.last->response = c.response;
                http.last->done = true;
            }
            f.remote.poll(0.1);
            t += 0.1;
        }
        EXPECT_TRUE(f.remote.initialized) << c.name;
        // Time moves in steps of 0.1 s, so the limit may be passed by one step; the rest is room
        // for rounding.
        EXPECT_LE(t, RemoteConfigManager::FETCH_LIMIT_SECONDS + 0.15) << c.name;
        EXPECT_EQ(f.remote.source(), "cached") << c.name;
        EXPECT_EQ(ReadText(f.cache()), kBuiltIn) << c.name;
        // True only when no connection was made: neither a 500 status nor running out of time
        // counts as having no network.
        EXPECT_EQ(f.remote.fetchFoundNoNetwork(), c.response.transportError) << c.name;
        EXPECT_EQ(f.analytics.sentEvents().size(), 1u) << c.name;  // only the cached load
        if (c.answerAfter > 5) {
            EXPECT_TRUE(http.last->cancelled);
        }
    }
}

TEST(RemoteConfigManagerTest, NoServiceFinishesAtOnce) {
    ManagerFixture f;
    HeldHttpClient http;
    // Called without initLocal: the routine loads the local document itself, and with no address
    // set it is finished without a poll or a request.
    f.remote.initRoutine(&http, "app", {});
    EXPECT_TRUE(f.remote.localLoaded());
    EXPECT_TRUE(f.remote.initialized);
    EXPECT_TRUE(http.url.empty());
}

}  // namespace
}  // namespace game
