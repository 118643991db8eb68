#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

// A particle effect: a named look ("paint_burst", "confetti") with a start colour.
// It plays from the start each time its object becomes active; the renderer simulates
// the particles from the play count and the time since the last start.
class ParticleSystem final : public ComponentOf<ParticleSystem> {
public:
    ParticleSystem() = default;
    explicit ParticleSystem(std::string effectName) : effect(std::move(effectName)) {}

    std::string effect;
    Color startColor{1.0f};
    float duration = 0.6f;
    bool playOnEnable = true;

    void Play();
    void Stop() { playing_ = false; }
    bool IsPlaying() const { return playing_; }
    std::uint32_t PlayCount() const { return playCount_; }
    double StartedAt() const { return startedAt_; }

protected:
    void OnEnable() override {
        if (playOnEnable) Play();
    }
    void OnDisable() override { playing_ = false; }

private:
    bool playing_ = false;
    std::uint32_t playCount_ = 0;
    double startedAt_ = 0.0;
};

}  // namespace engine
