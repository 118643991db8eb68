#pragma once
#include "engine/core/SceneSingleton.hpp"

namespace game {

// A debug switch and log calls that are silent in the shipped game.
class DebugManager : public engine::Manager<DebugManager> {
public:
    static constexpr std::string_view TYPE_NAME = "DebugManager";

    bool IsGodModeOn = false;

    template <class T>
    static void Log(const T&) {}
    template <class T>
    static void LogWarning(const T&) {}
    template <class T>
    static void LogError(const T&) {}
};

}  // namespace game
