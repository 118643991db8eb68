#pragma once
#include <optional>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/SceneSingleton.hpp"
#include "engine/render/Material.hpp"
#include "game/progression/PresetConfig.hpp"

namespace game {

// Applies colour presets to the three shared materials and announces each change.
class PresetManager : public engine::Manager<PresetManager> {
public:
    static constexpr std::string_view TYPE_NAME = "PresetManager";

    static engine::Event<const PresetConfig&>& OnPresetChanged();

    engine::MaterialPtr characterMat;
    engine::MaterialPtr paintTileMat;
    engine::MaterialPtr particlesMat;
    std::vector<PresetConfig> _configs;

    // The preset in force; the first read applies the first preset.
    const PresetConfig& CurrentPreset();
    void SetCurrentPresetConfig(const PresetConfig& cfg) { currentPresetConfig = cfg; }
    bool HasPresetInForce() const { return currentPresetConfig.has_value(); }

    void SetPreset(const PresetConfig& cfg);
    // Applies a random preset other than the one in force.
    void ChangePreset();

private:
    std::optional<PresetConfig> currentPresetConfig;
};

}  // namespace game
