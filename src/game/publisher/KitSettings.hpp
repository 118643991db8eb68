#pragma once
#include <filesystem>
#include <string>

namespace game {

// The kit's build settings, read from assets/config/publisher_kit.json. No key lives in code.
struct KitSettings {
    std::string configServiceBaseUrl;  // empty: no remote fetch
    std::string analyticsServiceUrl;   // the events address of the analytics service; empty: none sent
    std::string appKeyAndroid;
    std::string appKeyIos;
    std::string analyticsGameKey;
    std::string analyticsGameSecret;  // never logged, never sent with an event
    std::string attributionApiKey;
    std::string idfa;  // advertising identifier to report; empty by default
    std::string localConfigPrefix = "remote_config_";
    std::string storageFileName = "publisher_storage.json";
    std::string analyticsFileName = "analytics.jsonl";
    long long analyticsMaxBytes = 1024 * 1024;
    std::string analyticsQueueFileName = "analytics_queue.jsonl";  // the events still to send
    long long analyticsQueueMaxEvents = 5000;
    long long analyticsQueueMaxBytes = 2 * 1024 * 1024;
    std::string gdpr = "auto";  // "auto" (EU language or region), "apply" or "never"
    bool notificationsEnabled = true;

    // Reads the file; a missing or bad file gives one log line naming it and the defaults.
    static KitSettings Load(const std::filesystem::path& file);
};

}  // namespace game
