#pragma once
#include <memory>

#include "engine/audio/AudioSource.hpp"

namespace engine::platform {

// Sound output through OpenAL (OpenAL Soft natively, the browser's audio on the web).
// Clips are uploaded once; each audio source object gets its own voice.
class OpenALOutput {
public:
    OpenALOutput();
    ~OpenALOutput();
    OpenALOutput(const OpenALOutput&) = delete;
    OpenALOutput& operator=(const OpenALOutput&) = delete;

    bool Ok() const;
    // Installs this output for every AudioSource::Play.
    void Install();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine::platform
