#pragma once
#include <functional>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"

namespace engine {

// Plays one clip at a time at its object's position; a new Play replaces what it plays.
class AudioSource : public ComponentOf<AudioSource> {
public:
    AudioClipPtr clip;
    float pitch = 1.0f;
    float volume = 1.0f;

    void Play();
    int PlayCount() const { return playCount_; }

    // The platform's sound output (engine/platform/AudioOutput.hpp); without one, plays are only counted.
    using Output = std::function<void(const AudioSource& source, const AudioClip& clip)>;
    static void SetOutput(Output output);

private:
    int playCount_ = 0;
};

}  // namespace engine
