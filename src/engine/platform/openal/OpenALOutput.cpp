// The desktop's sound output: OpenAL Soft, one AL source per voice.
#include <AL/al.h>
#include <AL/alc.h>

#include <unordered_map>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/AudioOutput.hpp"

namespace engine::platform {

struct AudioOutput::State {
    bool started = false;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::unordered_map<const AudioClip*, ALuint> buffers;
    std::unordered_map<ObjectId, ALuint> voices;
};

AudioOutput::AudioOutput() : state_(std::make_unique<State>()) {}

bool AudioOutput::Start() {
    if (state_->started) return Ok();
    state_->started = true;
    state_->device = alcOpenDevice(nullptr);
    if (!state_->device) {
        Log::Warning("no sound device: the game plays silently");
        return false;
    }
    state_->context = alcCreateContext(state_->device, nullptr);
    if (!state_->context || !alcMakeContextCurrent(state_->context)) {
        Log::Warning("cannot start sound output: the game plays silently");
        if (state_->context) alcDestroyContext(state_->context);
        alcCloseDevice(state_->device);
        state_->context = nullptr;
        state_->device = nullptr;
        return false;
    }
    Install();
    return true;
}

AudioOutput::~AudioOutput() {
    AudioSource::SetOutput(nullptr);
    if (!state_->context) return;
    for (auto& [id, voice] : state_->voices) alDeleteSources(1, &voice);
    for (auto& [clip, buffer] : state_->buffers) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(state_->context);
    alcCloseDevice(state_->device);
}

bool AudioOutput::Ok() const {
    return state_->context != nullptr;
}

void AudioOutput::Install() {
    State* s = state_.get();
    AudioSource::SetOutput([s](const AudioSource& source, const AudioClip& clip) {
        // Clips live as long as the sound table that holds them: the game's lifetime.
        auto [buffer, newBuffer] = s->buffers.try_emplace(&clip, 0);
        if (newBuffer) {
            alGenBuffers(1, &buffer->second);
            alBufferData(buffer->second, clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                         clip.samples.data(), static_cast<ALsizei>(clip.samples.size() * 2), clip.sampleRate);
        }
        auto [voice, newVoice] = s->voices.try_emplace(source.OwnerId(), 0);
        if (newVoice) alGenSources(1, &voice->second);
        const ALuint v = voice->second;
        alSourceStop(v);
        alSourcei(v, AL_BUFFER, static_cast<ALint>(buffer->second));
        alSourcef(v, AL_PITCH, source.pitch);
        alSourcef(v, AL_GAIN, source.volume);
        alSourcePlay(v);
    });
}

}  // namespace engine::platform
