/*
 * Keeps one colour preset in force and paints the shared materials with it. Both the first read
 * and the random change go through SetPreset, so each of them also raises the event.
 */
#include "game/progression/PresetManager.hpp"

namespace game {

engine::Event<const PresetConfig&>& PresetManager::OnPresetChanged() {
    static engine::Event<const PresetConfig&> event;
    return event;
}

const PresetConfig& PresetManager::CurrentPreset() {
    // With no presets configured a default is returned but not stored, so a later read can still
    // apply the first one added.
    if (!currentPresetConfig) {
        static const PresetConfig fallback{};
        if (_configs.empty()) return fallback;
        SetPreset(_configs.front());
    }
    return *currentPresetConfig;
}

void PresetManager::SetPreset(const PresetConfig& cfg) {
    // Stored before the event is raised, so a listener that calls CurrentPreset gets the new
    // preset.
    currentPresetConfig = cfg;
    if (characterMat) {
        characterMat->SetColor("_FrontColor", cfg.frontColor);
        characterMat->SetColor("_TopColor", cfg.topColor);
        characterMat->SetColor("_RightColor", cfg.rightAndRimColor);
        characterMat->SetColor("_RimColor", cfg.rightAndRimColor);
    }
    if (particlesMat) particlesMat->SetColor("_TopColor", cfg.particlesStart);
    if (paintTileMat) {
        paintTileMat->SetColor("_TopColor", cfg.tileColorTop);
        paintTileMat->SetColor("_FrontColor", cfg.tileColorOther);
        paintTileMat->SetColor("_RightColor", cfg.tileColorOther);
        paintTileMat->SetColor("_RimColor", cfg.tileColorOther);
    }
    OnPresetChanged().Raise(*currentPresetConfig);
}

void PresetManager::ChangePreset() {
    const PresetConfig inForce = CurrentPreset();
    std::vector<const PresetConfig*> candidates;
    // Compared by value: copies of the preset in force are left out too, and if nothing else
    // remains there is no change.
    for (const auto& c : _configs)
        if (!(c == inForce)) candidates.push_back(&c);
    if (candidates.empty()) return;
    const int pick = engine::Engine::Get().GetRandom().Range(0, static_cast<int>(candidates.size()));
    SetPreset(*candidates[static_cast<std::size_t>(pick)]);
}

}  // namespace game
