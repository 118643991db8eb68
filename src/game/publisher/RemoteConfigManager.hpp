#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/publisher/RemoteConfig.hpp"
#include "game/publisher/RuntimeInfo.hpp"

namespace engine {
class IHttpClient;
class IHttpRequest;
class Random;
}  // namespace engine

namespace game {

class KitAnalytics;

// Loads the kit's configuration document: the cached copy of the last good remote answer,
// else the copy built into the program, else defaults; then fetches the remote one once.
class RemoteConfigManager {
public:
    static constexpr double FETCH_LIMIT_SECONDS = 5.0;

    struct Places {
        std::filesystem::path dataDir;     // the cache lives here
        std::filesystem::path builtInDir;  // the built-in copy lives here
        std::string prefix;                // file-name prefix of the local configuration
        std::string baseUrl;               // configuration service; empty = no fetch
        std::string language;              // device language for the localised texts
    };

    RemoteConfigManager(KitAnalytics& analytics, engine::Random& random);
    ~RemoteConfigManager();

    void configure(Places places) { places_ = std::move(places); }
    // The texts from now on in `language`, the document in force among them.
    void setLanguage(const std::string& language) {
        places_.language = language;
        config_.buildLocalizedMessages(language);
    }

    // Why the game would not take text as its configuration document; empty when it would
    // (and then *parsed holds the document). The service's publish step asks the same.
    static std::string Refusal(std::string_view text, std::optional<RemoteConfig>* parsed = nullptr);

    void initLocal(const std::string& appKey, const std::string& version);
    bool localLoaded() const { return localLoaded_; }

    // Starts the fetch; finishes at once when no service is configured.
    void initRoutine(engine::IHttpClient* http, const std::string& appKey, const RuntimeInfo& device);
    // One check of the running fetch; dt is the play time since the previous check.
    void poll(double dt);

    bool initialized = false;  // the remote fetch has finished, whatever its outcome
    const RemoteConfig& config() const { return config_; }
    // Where the document in force came from: "network", "cached", "embedded" or "defaults".
    const std::string& source() const { return source_; }
    // The last fetch failed without reaching a server (no connection).
    bool fetchFoundNoNetwork() const { return noNetwork_; }
    std::filesystem::path cachePath() const;

    // The request address, every query value and the app-key segment percent-encoded.
    static std::string BuildConfigUrl(std::string_view baseUrl, std::string_view appKey, std::string_view version,
                                      std::string_view deviceId, std::string_view idfa, int cacheBreaker);
    // RFC 3986 percent-encoding of everything but unreserved characters.
    static std::string UrlEncode(std::string_view value);
    // A local configuration name must stay one file in its folder.
    static bool IsSafeFileName(std::string_view name);

private:
    bool Apply(std::string_view text, const std::string& origin, const std::string& what);
    void Finish();

    KitAnalytics& analytics_;
    engine::Random& random_;
    Places places_;
    std::string fileName_;  // empty when the app key or version make no safe name
    RemoteConfig config_;
    std::string source_ = "defaults";
    bool localLoaded_ = false;
    bool noNetwork_ = false;
    std::unique_ptr<engine::IHttpRequest> request_;
    double waited_ = 0;
};

}  // namespace game
