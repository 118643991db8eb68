/*
 * Finds the kit's configuration, first on disk and then from the network. initLocal tries the
 * cached file and then the built-in one, initRoutine starts the request, and poll, called with the
 * elapsed time, waits for the answer or the time limit. All three sources pass through Apply,
 * which replaces the current configuration only with a document that parsed. A failed source
 * therefore leaves the earlier configuration or the defaults in force, and the start-up still
 * finishes.
 */
#include "game/publisher/RemoteConfigManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/io/FileStore.hpp"
#include "engine/io/Http.hpp"
#include "game/publisher/KitAnalytics.hpp"

namespace game {

RemoteConfigManager::RemoteConfigManager(KitAnalytics& analytics, engine::Random& random)
    : analytics_(analytics), random_(random) {}

RemoteConfigManager::~RemoteConfigManager() = default;

// Looks for ".." anywhere, so "a..b" is refused as well. initLocal needs this because the name is
// put together from the app key and the version and then joined to folder paths.
bool RemoteConfigManager::IsSafeFileName(std::string_view name) {
    if (name.empty() || name.find("..") != std::string_view::npos) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

// Empty until initLocal has accepted a file name.
std::filesystem::path RemoteConfigManager::cachePath() const {
    return fileName_.empty() ? std::filesystem::path{} : places_.dataDir / fileName_;
}

std::string RemoteConfigManager::UrlEncode(std::string_view value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that c >> 4 stays within 0..15 for bytes above 0x7F. A space, 0x20, becomes
    // "%20", and C3 A9 becomes "%C3%A9".
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Puts one slash between base and key if the base lacks it. Key "a b", version "1.0", empty ids
// and 57600 append "a%20b?version=1.0&device_id=&idfa=&_=57600".
std::string RemoteConfigManager::BuildConfigUrl(std::string_view baseUrl, std::string_view appKey,
                                                std::string_view version, std::string_view deviceId,
                                                std::string_view idfa, int cacheBreaker) {
    std::string url(baseUrl);
    if (url.empty() || url.back() != '/') url += '/';
    url += UrlEncode(appKey);
    url += "?version=" + UrlEncode(version);
    url += "&device_id=" + UrlEncode(deviceId);
    url += "&idfa=" + UrlEncode(idfa);
    url += "&_=" + std::to_string(cacheBreaker);
    return url;
}

bool RemoteConfigManager::Apply(std::string_view text, const std::string& origin, const std::string& what) {
    // Refuses without a log line; poll writes its own for this case. Even a space before the brace
    // is enough.
    if (text.empty() || text.front() != '{') return false;
    std::string fault;
    auto parsed = RemoteConfig::Parse(text, &fault);
    if (!parsed) {
        engine::Log::Warningf("{}: configuration ignored: {}", what, fault);
        return false;
    }
    if (!parsed->refusedTexts.empty()) engine::Log::Warningf("{}: {}", what, parsed->refusedTexts);
    // Must come before the move, so that the message index goes into config_ with the rest.
    parsed->buildLocalizedMessages(places_.language);
    config_ = std::move(*parsed);
    source_ = origin;
    // Set before the event below, so the new segment is in place when config_loaded is tracked.
    // That event goes out once per applied source, for instance "cached" and later "network".
    analytics_.setSegment(config_.runtime.segment);
    analytics_.trackEvent("config_loaded", {origin});
    return true;
}

void RemoteConfigManager::initLocal(const std::string& appKey, const std::string& version) {
    // Set before anything can fail, so initRoutine does not repeat the search after a refused name
    // or missing files.
    localLoaded_ = true;
    const std::string name = places_.prefix + appKey + "_" + version + ".json";
    if (!IsSafeFileName(name)) {
        engine::Log::Warningf("configuration name \"{}\" is not a plain file name; using the built-in defaults", name);
        return;
    }
    // Stays empty after a refused name, which also keeps poll from writing a cache. The version is
    // part of the name, so another version's cache is not picked up.
    fileName_ = name;
    const auto cachePathNow = cachePath();
    const engine::FileRead cached = engine::Files().Read(cachePathNow, engine::MAX_DATA_FILE_BYTES);
    // A missing cache is normal on a first run and gets no warning.
    if (!cached.text && cached.fault != engine::ReadFault::Missing)
        engine::Log::Warningf("{}: the configuration cache cannot be read ({}); using the built-in one",
                              cachePathNow.string(), cached.error);
    // A cache that was read but not accepted falls through to the built-in file.
    if (cached.text && Apply(*cached.text, "cached", cachePathNow.string())) {
        engine::Log::Info("Success from cached.");
        return;
    }
    const auto builtIn = places_.builtInDir / fileName_;
    if (const auto embedded = engine::Files().ReadFile(builtIn);
        embedded && Apply(*embedded, "embedded", builtIn.string())) {
        engine::Log::Info("Success from embedded.");
    }
}

void RemoteConfigManager::initRoutine(engine::IHttpClient* http, const std::string& appKey, const RuntimeInfo& device) {
    if (!localLoaded_) initLocal(appKey, device.version);
    // Without an address or a client there is nothing to wait for, and what initLocal found
    // stands.
    if (places_.baseUrl.empty() || !http) {
        Finish();
        return;
    }
    // A new draw for each request varies the address, which makes a stale answer from an HTTP
    // cache unlikely.
    const int breaker = random_.Range(57600, 59648);
    const std::string url = BuildConfigUrl(places_.baseUrl, appKey, device.version, device.idfv, device.idfa, breaker);
    engine::HttpOptions options;
    options.timeoutMs = static_cast<int>(FETCH_LIMIT_SECONDS * 1000);
    request_ = http->Get(url, options);
    waited_ = 0;
    // Picks up a request that is already done without waiting for the next frame.
    poll(0);
}

void RemoteConfigManager::poll(double dt) {
    if (initialized || !request_) return;
    waited_ += dt;
    // Tested before the time limit, so an answer that arrives in the very frame the limit passes
    // is still used.
    if (request_->Done()) {
        const auto& r = request_->Response();
        if (!r.ok) {
            noNetwork_ = r.transportError;
            engine::Log::Warningf("configuration service: {}", r.error);
        } else if (!Apply(r.body, "network", "configuration service")) {
            // Apply has already logged every other reason for refusing.
            if (r.body.empty() || r.body.front() != '{')
                engine::Log::Warning("configuration service: the answer is not a JSON document");
        } else if (!fileName_.empty()) {
            engine::Log::Info("Saving config to " + cachePath().string());
            // Saves the body as received, and only after Apply took it, so a bad answer cannot
            // replace a good cache.
            if (!engine::Files().WriteFileAtomic(cachePath(), r.body))
                engine::Log::Warningf("{}: could not write the configuration cache", cachePath().string());
        }
        Finish();
    } else if (waited_ >= FETCH_LIMIT_SECONDS) {
        // The 5 in the text is written by hand and does not follow FETCH_LIMIT_SECONDS.
        engine::Log::Warning("configuration service: no answer within 5 s, keeping the local configuration");
        request_->Cancel();
        Finish();
    }
}

// Means the search is over, not that a configuration was loaded. From here on poll returns at
// once.
void RemoteConfigManager::Finish() {
    initialized = true;
}

}  // namespace game
