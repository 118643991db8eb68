#include "game/progress/StoredKeys.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace game {

int ReadStoredInt(const StoredKey& key) {
    auto& prefs = engine::Engine::Get().GetPrefs();
    if (prefs.HoldsString(key.name)) {
        // A number written as text is not read as one: named once, and the default stored over it.
        engine::Log::Errorf("{}: \"{}\" is the text \"{}\", not a whole number from {} to {}; using {}",
                            prefs.File().string(), key.name, prefs.GetString(key.name), key.minInt, key.maxInt,
                            key.defaultInt);
        WriteStoredInt(key, key.defaultInt);
        return key.defaultInt;
    }
    const int stored = prefs.GetInt(key.name, key.defaultInt);
    const int value = std::clamp(stored, key.minInt, key.maxInt);
    if (value != stored) {
        // Mended once, where it is stored, so the line is not repeated on every read.
        engine::Log::Errorf("{}: \"{}\" is {}, not a whole number from {} to {}; using {}", prefs.File().string(),
                            key.name, stored, key.minInt, key.maxInt, value);
        WriteStoredInt(key, value);
    }
    return value;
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
