#include "game/sound/SoundSynth.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>

namespace game {

namespace {

constexpr int RATE = SoundSynth::SAMPLE_RATE;
using Samples = std::vector<float>;

// Noise from -1 to 1. The engine is fully specified by the standard; the mapping is our own,
// because the standard's distributions may differ between libraries.
class Noise {
public:
    explicit Noise(unsigned seed) : rng_(seed) {}
    // Dropping 8 of the 32 bits leaves 24, which a float holds exactly. 0 maps to -1, 8388608 to 0
    // and the largest value, 16777215, to just under 1.
    float operator()() { return static_cast<float>(rng_() >> 8) * (2.0f / 16777216.0f) - 1.0f; }

private:
    std::mt19937 rng_;
};

// The sample count is cut to a whole number: 0.5 s gives 11025 samples.
Samples Silence(float seconds) {
    return Samples(static_cast<std::size_t>(seconds * RATE), 0.0f);
}

// A plucked, bell-ish note: a sine with a soft overtone and an exponential decay. The sine
// turns as a rotating phasor and the decay as a running product (no sine or exponential per
// sample: the clips are made while the page starts); the overtones come from the sine and
// cosine of the fundamental.
void Note(Samples& s, float at, float freq, float length, float gain, float decay) {
    const auto start = static_cast<std::size_t>(at * RATE);
    const auto n = static_cast<std::size_t>(length * RATE);
    const double step = 2.0 * std::numbers::pi * freq / RATE;
    const double turnC = std::cos(step), turnS = std::sin(step);
    const double fall = std::exp(-static_cast<double>(decay) / RATE);
    double c = 1.0, sn = 0.0, env = 1.0;
    for (std::size_t i = 0; i < n && start + i < s.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double wave = sn + 0.3 * (2.0 * sn * c) + 0.1 * (sn * (3.0 - 4.0 * sn * sn));
        s[start + i] += static_cast<float>(gain * std::min(t / 0.004, 1.0) * env * wave);
        const double nc = c * turnC - sn * turnS;
        sn = sn * turnC + c * turnS;
        c = nc;
        env *= fall;
    }
}

void FadeOut(Samples& s, float seconds) {
    const auto n = std::min(s.size(), static_cast<std::size_t>(seconds * RATE));
    // Runs backwards from the last sample, which is multiplied by 0, so the clip ends in silence.
    // With n at 0 the loop and its division are skipped.
    for (std::size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

// A soft squashy roll: a falling low tone under a short, dull puff of noise.
Samples Roll(float pitch, unsigned seed) {
    Samples s = Silence(0.16f);
    Noise noise(seed);
    float low = 0, phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / RATE;
        const float f = pitch * (150.0f + 90.0f * std::exp(-t * 30.0f));
        // The phase is summed step by step because the frequency falls, at pitch 1 from 240 Hz
        // towards 150 Hz; computing it as frequency times time would bend the tone wrongly.
        phase += 2.0f * std::numbers::pi_v<float> * f / RATE;
        // A simple low-pass: low moves 12% of the way to each new noise value, which dulls the
        // hiss.
        low += 0.12f * (noise() - low);
        const float env = std::min(t / 0.006f, 1.0f) * std::exp(-t * 28.0f);
        s[i] = env * (0.55f * std::sin(phase) + 0.5f * low);
    }
    FadeOut(s, 0.02f);
    return s;
}

Samples Click() {
    Samples s = Silence(0.06f);
    Note(s, 0.0f, 1320.0f, 0.06f, 0.35f, 70.0f);
    Note(s, 0.0f, 660.0f, 0.05f, 0.2f, 90.0f);
    FadeOut(s, 0.01f);
    return s;
}

Samples Coins() {
    Samples s = Silence(0.32f);
    Note(s, 0.0f, 1318.5f, 0.25f, 0.3f, 18.0f);
    Note(s, 0.07f, 1975.5f, 0.25f, 0.3f, 14.0f);
    FadeOut(s, 0.03f);
    return s;
}

Samples Reward() {
    Samples s = Silence(0.9f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    // The notes start at 0, 0.09, 0.18 and 0.27 s and last 0.6 s, so they ring over one another as
    // a chord.
    for (int i = 0; i < 4; ++i) Note(s, 0.09f * static_cast<float>(i), notes[i], 0.6f, 0.24f, 6.0f);
    Note(s, 0.36f, 1318.5f, 0.5f, 0.12f, 5.0f);
    FadeOut(s, 0.08f);
    return s;
}

Samples Gift() {
    Samples s = Silence(0.6f);
    // Six notes, each a sixth of an octave above the one before: from 880 Hz up to about 1568 Hz.
    for (int i = 0; i < 6; ++i)
        Note(s, 0.05f * static_cast<float>(i), 880.0f * std::pow(2.0f, static_cast<float>(i) / 6.0f), 0.3f, 0.16f,
             12.0f);
    FadeOut(s, 0.05f);
    return s;
}

Samples OpenBox() {
    Samples s = Silence(0.6f);
    Noise noise(7);
    // A 50 ms burst that has decayed to about a twentieth of its level by its end; the notes begin
    // at 30 ms, while it still sounds.
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.05f * RATE); ++i)
        s[i] += 0.4f * noise() * std::exp(-static_cast<float>(i) / RATE * 60.0f);
    Note(s, 0.03f, 783.99f, 0.5f, 0.2f, 7.0f);
    Note(s, 0.03f, 987.77f, 0.5f, 0.16f, 7.0f);
    Note(s, 0.03f, 1174.7f, 0.5f, 0.14f, 7.0f);
    FadeOut(s, 0.05f);
    return s;
}

// The hint: two soft, low bell notes a fifth apart, gently rising.
Samples Hint() {
    Samples s = Silence(0.5f);
    Note(s, 0.0f, 587.33f, 0.45f, 0.16f, 9.0f);
    Note(s, 0.11f, 880.0f, 0.38f, 0.13f, 10.0f);
    FadeOut(s, 0.06f);
    return s;
}

}  // namespace

const std::vector<std::string_view>& SoundSynth::Names() {
    // A name added here needs its own branch in Make, which otherwise returns null for it.
    static const std::vector<std::string_view> names = {"roll_a", "roll_b", "click",    "coins",
                                                        "reward", "gift",   "open_box", "hint"};
    return names;
}

engine::AudioClipPtr SoundSynth::Make(std::string_view name) {
    Samples s;
    if (name == "roll_a")
        s = Roll(1.0f, 1);
    else if (name == "roll_b")
        s = Roll(0.92f, 2);
    else if (name == "click")
        s = Click();
    else if (name == "coins")
        s = Coins();
    else if (name == "reward")
        s = Reward();
    else if (name == "gift")
        s = Gift();
    else if (name == "open_box")
        s = OpenBox();
    else if (name == "hint")
        s = Hint();
    else
        return nullptr;
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = std::string(name);
    clip->sampleRate = RATE;
    clip->channels = 1;
    clip->samples.reserve(s.size());
    // Mixed notes can exceed 1, so the value is clamped before the cast; full level becomes 32000,
    // which fits in 16 bits, and 0.5 becomes 16000.
    for (float v : s) clip->samples.push_back(static_cast<std::int16_t>(std::clamp(v, -1.0f, 1.0f) * 32000.0f));
    return clip;
}

}  // namespace game
