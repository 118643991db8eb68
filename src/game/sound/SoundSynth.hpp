#pragma once
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace game {

// The game's sound effects are made by code rather than recorded: the same few notes and
// puffs of noise every time, on every machine, so nothing has to be downloaded for them.
// The bake tool writes the same clips as WAV files to listen to.
class SoundSynth {
public:
    static constexpr int SAMPLE_RATE = 22050;

    // Every clip the synthesiser knows ("roll_a", "roll_b", "click", "coins", "reward",
    // "gift", "open_box", "hint").
    static const std::vector<std::string_view>& Names();

    // The named clip, 16-bit mono at SAMPLE_RATE; null for a name it does not know.
    static engine::AudioClipPtr Make(std::string_view name);
};

}  // namespace game
