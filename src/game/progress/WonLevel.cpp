/*
 * Stores the pending win as one JSON object under a single key and checks it again on reading. A
 * record without a usable level and coin amount is dropped with a warning, while a missing offer
 * or picture only reads as empty text.
 */
#include "game/progress/WonLevel.hpp"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/io/CheckedNumber.hpp"
#include "game/progress/StoredKeys.hpp"

namespace game {

std::optional<WonLevel> WonLevel::Read() {
    const std::string text = ReadStoredString(keys::WON_LEVEL);
    if (text.empty()) return std::nullopt;
    // With exceptions turned off, a text that fails to parse gives a discarded value, which is no
    // object either, so one check covers both cases.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        engine::Log::Warning("WON_LEVEL: the pending win is not a JSON object; it is dropped");
        return std::nullopt;
    }
    // Both limits passed in fit an int, so the narrowing cast loses nothing.
    const auto number = [&doc](const char* name, long long highest) -> std::optional<int> {
        const auto it = doc.find(name);
        if (it == doc.end()) return std::nullopt;
        const auto v = engine::WholeFromJson(*it, 0, highest);
        return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
    };
    const auto textOf = [&doc](const char* name) {
        const auto it = doc.find(name);
        return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    const auto level = number("level", MAX_PLAYER_LEVEL), coins = number("coins", std::numeric_limits<int>::max());
    // The shared range starts at 0, which suits coins but not levels, so level 0 is refused here.
    if (!level || !coins || *level < 1) {
        engine::Log::Warning("WON_LEVEL: the pending win has no valid level or coins; it is dropped");
        return std::nullopt;
    }
    return WonLevel{*level, *coins, textOf("offer"), textOf("picture")};
}

void WonLevel::Write() const {
    nlohmann::ordered_json doc;
    doc["level"] = level;
    doc["coins"] = coins;
    doc["offer"] = offer;
    doc["picture"] = picture;
    WriteStoredString(keys::WON_LEVEL, doc.dump());
}

void WonLevel::Clear() {
    WriteStoredString(keys::WON_LEVEL, "");
}

}  // namespace game
