/*
 * Counts plays and passes each clip to one output shared by all sources.
 */
#include "engine/audio/AudioSource.hpp"

namespace engine {

namespace {
AudioSource::Output& CurrentOutput() {
    static AudioSource::Output output;
    return output;
}
}  // namespace

void AudioSource::SetOutput(Output output) {
    CurrentOutput() = std::move(output);
}

void AudioSource::Play() {
    if (!clip) return;
    ++playCount_;
    // Calling an empty std::function would throw, hence the test.
    if (CurrentOutput()) CurrentOutput()(*this, *clip);
}

}  // namespace engine
