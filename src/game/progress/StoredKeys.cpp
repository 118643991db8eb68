/*
 * Moves values between the engine's settings store and the game, with the key supplying the
 * default, the integer range and whether a write is saved at once. Integers are clamped both ways:
 * a stored CURRENT_PLAYER_LEVEL of 0 reads as 1.
 */
#include "game/progress/StoredKeys.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"

namespace game {

int ReadStoredInt(const StoredKey& key) {
    return std::clamp(engine::Engine::Get().GetPrefs().GetInt(key.name, key.defaultInt), key.minInt, key.maxInt);
}

void WriteStoredInt(const StoredKey& key, int value) {
    auto& prefs = engine::Engine::Get().GetPrefs();
    prefs.SetInt(key.name, std::clamp(value, key.minInt, key.maxInt));
    if (key.flushed) prefs.Save();
}

std::string ReadStoredString(const StoredKey& key) {
    return engine::Engine::Get().GetPrefs().GetString(key.name, key.defaultString);
}

void WriteStoredString(const StoredKey& key, std::string_view value) {
    auto& prefs = engine::Engine::Get().GetPrefs();
    prefs.SetString(key.name, value);
    if (key.flushed) prefs.Save();
}

}  // namespace game
