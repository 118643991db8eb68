/*
 * Stores and finds configuration documents as files named after their app key. Find and Publish
 * both check the key before building a path from it, and Publish also has the game's reader check
 * the text before anything is written.
 */
#include "app/service/ConfigFolder.hpp"

#include <cstdint>
#include <cstdio>

#include "engine/io/FileStore.hpp"
#include "game/publisher/RemoteConfigManager.hpp"

namespace service {

bool ConfigFolder::IsAppKey(const std::string& key) {
    if (key.empty() || key.size() > 64) return false;
    for (const char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
              c == '.'))
            return false;
    // Slashes are already refused above, and refusing a leading dot rules out ".." and hidden
    // files, so the key stays a plain file name.
    return key.front() != '.';
}

std::string ConfigFolder::ETag(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (const unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    char out[24];
    // The quotes are part of the tag. Sixteen zero-padded digits, two quotes and the terminator
    // take 19 of the 24 bytes.
    std::snprintf(out, sizeof out, "\"%016llx\"", static_cast<unsigned long long>(h));
    return out;
}

std::optional<ConfigFolder::Document> ConfigFolder::Find(const std::string& appKey) const {
    if (!IsAppKey(appKey)) return std::nullopt;
    auto text = engine::Files().ReadFile(dir_ / (appKey + ".json"));
    if (!text) return std::nullopt;
    Document d{std::move(*text), {}};
    // Hashes d.text because text has been moved from.
    d.etag = ETag(d.text);
    return d;
}

std::string ConfigFolder::Publish(const std::string& appKey, const std::string& text) const {
    if (!IsAppKey(appKey)) return "\"" + appKey + "\" is not an app key (letters, digits, '-', '_', '.')";
    if (std::string fault = game::RemoteConfigManager::Refusal(text); !fault.empty()) return fault;
    // The error code only keeps this from throwing; if the folder cannot be made, the write below
    // reports the fault.
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    std::string error;
    if (!engine::Files().WriteFileAtomic(dir_ / (appKey + ".json"), text, &error)) return error;
    return {};
}

}  // namespace service
