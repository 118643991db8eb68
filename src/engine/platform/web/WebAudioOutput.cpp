// The page's sound output: a small WebAudio graph of our own. Each clip's samples become one
// AudioBuffer; each voice is a GainNode on the speakers, fed by a one-shot
// AudioBufferSourceNode per play (the browser makes those cheaply; the C++ side allocates
// nothing once a clip and a voice have been seen). The context is made at the player's first
// gesture; WebApp resumes it at a later one where the browser made it suspended.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/AudioOutput.hpp"

// clang-format off
// 1: a context exists (perhaps still suspended); 0: the browser has no WebAudio or refused it.
EM_JS(int, tumble_audio_open, (), {
    var Context = window['AudioContext'] || window['webkitAudioContext'];
    if (!Context) return 0;
    try {
        Module.tumbleAudio = {ctx: new Context(), buffers: [], voices: []};
    } catch (e) {
        return 0;
    }
    return 1;
});

EM_JS(void, tumble_audio_close, (), {
    var a = Module.tumbleAudio;
    if (!a) return;
    Module.tumbleAudio = null;
    a.ctx.close();
});

// The clip's interleaved 16-bit samples as a buffer: its handle from 1, or 0 where the
// browser refuses it (no samples, a rate it cannot play).
EM_JS(int, tumble_audio_clip, (const short* samples, int frames, int channels, int rate), {
    var a = Module.tumbleAudio;
    var buffer;
    try {
        buffer = a.ctx.createBuffer(channels, frames, rate);
    } catch (e) {
        return 0;
    }
    var base = samples >> 1;
    for (var c = 0; c < channels; ++c) {
        var out = buffer.getChannelData(c);
        for (var i = 0; i < frames; ++i) out[i] = HEAP16[base + i * channels + c] / 32768;
    }
    a.buffers.push(buffer);
    return a.buffers.length;
});

// A new voice (a gain on the speakers): its handle from 1.
EM_JS(int, tumble_audio_voice, (), {
    var a = Module.tumbleAudio;
    var gain = a.ctx.createGain();
    gain.connect(a.ctx.destination);
    a.voices.push({gain: gain, source: null});
    return a.voices.length;
});

// Stops what the voice plays and starts the clip on it.
EM_JS(void, tumble_audio_play, (int voice, int clip, float pitch, float volume), {
    var a = Module.tumbleAudio;
    var v = a.voices[voice - 1];
    if (v.source) {
        v.source.stop();
        v.source.disconnect();
    }
    var s = a.ctx.createBufferSource();
    s.buffer = a.buffers[clip - 1];
    s.playbackRate.value = pitch;
    v.gain.gain.value = volume;
    s.connect(v.gain);
    s.start();
    v.source = s;
});
// clang-format on

namespace engine::platform {

struct AudioOutput::State {
    bool started = false;
    bool open = false;
    std::unordered_map<const AudioClip*, int> buffers;  // 0: the browser refused the clip
    std::unordered_map<ObjectId, int> voices;
};

AudioOutput::AudioOutput() : state_(std::make_unique<State>()) {}

AudioOutput::~AudioOutput() {
    AudioSource::SetOutput(nullptr);
    if (state_->open) tumble_audio_close();
}

bool AudioOutput::Start() {
    if (state_->started) return Ok();
    state_->started = true;
    state_->open = tumble_audio_open() != 0;
    if (!state_->open) {
        Log::Warning("this browser has no sound output: the game plays silently");
        return false;
    }
    Install();
    return true;
}

bool AudioOutput::Ok() const {
    return state_->open;
}

void AudioOutput::Install() {
    State* s = state_.get();
    AudioSource::SetOutput([s](const AudioSource& source, const AudioClip& clip) {
        // Clips live as long as the sound table that holds them: the game's lifetime.
        auto [buffer, newBuffer] = s->buffers.try_emplace(&clip, 0);
        if (newBuffer) {
            const int channels = clip.channels;
            const int frames = channels > 0 ? static_cast<int>(clip.samples.size()) / channels : 0;
            buffer->second = tumble_audio_clip(clip.samples.data(), frames, channels, clip.sampleRate);
            if (buffer->second == 0)
                Log::Warningf("sound {}: the browser cannot play {} samples at {} Hz, {} channels; it stays silent",
                              clip.name, frames, clip.sampleRate, channels);
        }
        if (buffer->second == 0) return;
        auto [voice, newVoice] = s->voices.try_emplace(source.OwnerId(), 0);
        if (newVoice) voice->second = tumble_audio_voice();
        // The browser throws on a rate or gain that is not a finite number: such a pitch plays
        // at the clip's own rate, such a volume silently.
        const float pitch = std::isfinite(source.pitch) && source.pitch > 0.0f ? source.pitch : 1.0f;
        const float volume = std::isfinite(source.volume) ? std::max(source.volume, 0.0f) : 0.0f;
        tumble_audio_play(voice->second, buffer->second, pitch, volume);
    });
}

}  // namespace engine::platform
