/*
 * Turns the kit's JSON settings file into a KitSettings, starting from the struct's defaults and
 * overwriting just the keys the file holds. An unreadable file, text that is not a JSON object and
 * a value of the wrong type each lead to a warning and the defaults, so the caller has no error to
 * handle.
 */
#include "game/publisher/KitSettings.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/io/CheckedNumber.hpp"
#include "engine/io/FileStore.hpp"

namespace game {

KitSettings KitSettings::Load(const std::filesystem::path& file) {
    KitSettings s;
    const auto text = engine::Files().ReadFile(file);
    if (!text) {
        engine::Log::Warningf("{}: cannot read the kit settings, using defaults", file.string());
        return s;
    }
    // The false turns parse exceptions off: broken JSON comes back as a discarded value, which the
    // is_object test rejects together with valid arrays and plain numbers.
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
        engine::Log::Warningf("{}: not a JSON object, using the default kit settings", file.string());
        return s;
    }
    try {
        // A missing key leaves the default in place; a null or a number under the name makes get
        // throw, which ends in the catch below.
        auto str = [&](const char* name, std::string& out) {
            if (auto it = doc.find(name); it != doc.end()) out = it->get<std::string>();
        };
        str("configServiceBaseUrl", s.configServiceBaseUrl);
        str("analyticsServiceUrl", s.analyticsServiceUrl);
        str("analyticsQueueFileName", s.analyticsQueueFileName);
        str("appKeyAndroid", s.appKeyAndroid);
        str("appKeyIos", s.appKeyIos);
        str("analyticsGameKey", s.analyticsGameKey);
        str("analyticsGameSecret", s.analyticsGameSecret);
        str("attributionApiKey", s.attributionApiKey);
        str("idfa", s.idfa);
        str("localConfigPrefix", s.localConfigPrefix);
        str("storageFileName", s.storageFileName);
        str("analyticsFileName", s.analyticsFileName);
        str("gdpr", s.gdpr);
        if (auto it = doc.find("analyticsMaxBytes"); it != doc.end())
            s.analyticsMaxBytes =
                engine::CheckedWhole(file.string(), "analyticsMaxBytes", *it, 1024, 1LL << 30, s.analyticsMaxBytes);
        if (auto it = doc.find("analyticsQueueMaxEvents"); it != doc.end())
            s.analyticsQueueMaxEvents = engine::CheckedWhole(file.string(), "analyticsQueueMaxEvents", *it, 10,
                                                             1'000'000, s.analyticsQueueMaxEvents);
        // The accepted range goes from 64 KiB to 64 MiB (64LL << 20 is 67108864).
        if (auto it = doc.find("analyticsQueueMaxBytes"); it != doc.end())
            s.analyticsQueueMaxBytes = engine::CheckedWhole(file.string(), "analyticsQueueMaxBytes", *it, 64 * 1024,
                                                            64LL << 20, s.analyticsQueueMaxBytes);
        if (auto it = doc.find("notificationsEnabled"); it != doc.end()) s.notificationsEnabled = it->get<bool>();
    } catch (const nlohmann::json::exception&) {
        engine::Log::Warningf("{}: a kit setting has the wrong type, using defaults", file.string());
        // Returns a fresh object and not s, since s may already hold the keys read before the bad
        // one.
        return KitSettings{};
    }
    return s;
}

}  // namespace game
