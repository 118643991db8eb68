// The desktop's sound output: OpenAL Soft, one AL source per voice. The library is loaded
// when sound starts (after the first frame), not at exec, so the window does not wait for it.
#define AL_NO_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <dlfcn.h>

#include <unordered_map>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/AudioOutput.hpp"

namespace engine::platform {

namespace {

// The OpenAL entry points used here, found in the library once it is loaded.
struct AlApi {
    LPALCOPENDEVICE openDevice = nullptr;
    LPALCCREATECONTEXT createContext = nullptr;
    LPALCMAKECONTEXTCURRENT makeContextCurrent = nullptr;
    LPALCDESTROYCONTEXT destroyContext = nullptr;
    LPALCCLOSEDEVICE closeDevice = nullptr;
    LPALGENBUFFERS genBuffers = nullptr;
    LPALDELETEBUFFERS deleteBuffers = nullptr;
    LPALBUFFERDATA bufferData = nullptr;
    LPALGENSOURCES genSources = nullptr;
    LPALDELETESOURCES deleteSources = nullptr;
    LPALSOURCESTOP sourceStop = nullptr;
    LPALSOURCEPLAY sourcePlay = nullptr;
    LPALSOURCEI sourcei = nullptr;
    LPALSOURCEF sourcef = nullptr;
};

template <typename F>
bool Find(void* library, const char* name, F& to) {
    to = reinterpret_cast<F>(dlsym(library, name));
    return to != nullptr;
}

// Loads the library the first time; null when it or one of its functions is missing. It
// stays loaded for the rest of the run.
const AlApi* Al() {
    static AlApi api;
    static const bool loaded = [] {
        void* library = nullptr;
        for (const char* name : {"libopenal.so.1", "libopenal.so"})
            if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
        if (!library) return false;
        return Find(library, "alcOpenDevice", api.openDevice) && Find(library, "alcCreateContext", api.createContext) &&
               Find(library, "alcMakeContextCurrent", api.makeContextCurrent) &&
               Find(library, "alcDestroyContext", api.destroyContext) &&
               Find(library, "alcCloseDevice", api.closeDevice) && Find(library, "alGenBuffers", api.genBuffers) &&
               Find(library, "alDeleteBuffers", api.deleteBuffers) && Find(library, "alBufferData", api.bufferData) &&
               Find(library, "alGenSources", api.genSources) && Find(library, "alDeleteSources", api.deleteSources) &&
               Find(library, "alSourceStop", api.sourceStop) && Find(library, "alSourcePlay", api.sourcePlay) &&
               Find(library, "alSourcei", api.sourcei) && Find(library, "alSourcef", api.sourcef);
    }();
    return loaded ? &api : nullptr;
}

}  // namespace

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
    const AlApi* al = Al();
    if (!al) {
        Log::Warning("no sound library (libopenal.so.1): the game plays silently");
        return false;
    }
    state_->device = al->openDevice(nullptr);
    if (!state_->device) {
        Log::Warning("no sound device: the game plays silently");
        return false;
    }
    state_->context = al->createContext(state_->device, nullptr);
    if (!state_->context || !al->makeContextCurrent(state_->context)) {
        Log::Warning("cannot start sound output: the game plays silently");
        if (state_->context) al->destroyContext(state_->context);
        al->closeDevice(state_->device);
        state_->context = nullptr;
        state_->device = nullptr;
        return false;
    }
    Install();
    return true;
}

AudioOutput::~AudioOutput() {
    AudioSource::SetOutput(nullptr);
    if (!state_->context) return;  // a context means the library is loaded
    const AlApi& al = *Al();
    for (auto& [id, voice] : state_->voices) al.deleteSources(1, &voice);
    for (auto& [clip, buffer] : state_->buffers) al.deleteBuffers(1, &buffer);
    al.makeContextCurrent(nullptr);
    al.destroyContext(state_->context);
    al.closeDevice(state_->device);
}

bool AudioOutput::Ok() const {
    return state_->context != nullptr;
}

void AudioOutput::Install() {
    State* s = state_.get();
    const AlApi* al = Al();
    AudioSource::SetOutput([s, al](const AudioSource& source, const AudioClip& clip) {
        // Clips live as long as the sound table that holds them: the game's lifetime.
        auto [buffer, newBuffer] = s->buffers.try_emplace(&clip, 0);
        if (newBuffer) {
            al->genBuffers(1, &buffer->second);
            al->bufferData(buffer->second, clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                           clip.samples.data(), static_cast<ALsizei>(clip.samples.size() * 2), clip.sampleRate);
        }
        auto [voice, newVoice] = s->voices.try_emplace(source.OwnerId(), 0);
        if (newVoice) al->genSources(1, &voice->second);
        const ALuint v = voice->second;
        al->sourceStop(v);
        al->sourcei(v, AL_BUFFER, static_cast<ALint>(buffer->second));
        al->sourcef(v, AL_PITCH, source.pitch);
        al->sourcef(v, AL_GAIN, source.volume);
        al->sourcePlay(v);
    });
}

}  // namespace engine::platform
