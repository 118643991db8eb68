#pragma once
#include <memory>

#include "engine/audio/AudioSource.hpp"

namespace engine::platform {

// The platform's sound output: OpenAL Soft natively (openal/), the page's own WebAudio graph
// on the web (web/WebAudioOutput.cpp). Clips are uploaded once; each audio source object gets
// its own voice. Nothing is opened until Start: a page starts it at the player's first
// gesture, when a browser lets sound play at all, so the device's start-up never delays the
// first frame.
class AudioOutput {
public:
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the device and installs this output for every AudioSource::Play; once only
    // (a device that cannot open is not tried again). False: the game plays silently.
    bool Start();
    bool Ok() const;

private:
    void Install();
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine::platform
