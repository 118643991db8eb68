/*
 * Decodes WAV bytes into a clip by walking the file's chunks, taking the format from one and the
 * samples from a later one, and stepping over unknown chunks. Every refusal goes through fail,
 * which logs the reason and returns null.
 */
#include "engine/audio/AudioClip.hpp"

#include <cstring>

#include "engine/core/Log.hpp"

namespace engine {

namespace {
// Uses memcpy because the offset need not be aligned. The caller must have checked that four bytes
// are there.
std::uint32_t U32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
std::uint16_t U16(std::string_view b, std::size_t at) {
    std::uint16_t v = 0;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}
}  // namespace

AudioClipPtr ParseWav(std::string_view b, std::string name) {
    auto fail = [&](const char* why) -> AudioClipPtr {
        Log::Errorf("{}: {}", name, why);
        return nullptr;
    };
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return fail("not a WAV file");
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string_view id = b.substr(at, 4);
        const std::uint32_t size = U32(b, at + 4);
        const std::size_t body = at + 8;
        // The loop condition keeps body within the file, so this subtraction cannot wrap, while
        // body + size could where size_t has 32 bits.
        if (size > b.size() - body) return fail("a WAV chunk runs past the end of the file");
        if (id == "fmt ") {
            // The last field read below is two bytes at offset 14, which needs 16.
            if (size < 16) return fail("the WAV format chunk is too short");
            const std::uint16_t format = U16(b, body), channels = U16(b, body + 2), bits = U16(b, body + 14);
            if (format != 1 || bits != 16 || (channels != 1 && channels != 2))
                return fail("only 16-bit PCM WAV with one or two channels is supported");
            clip->channels = channels;
            clip->sampleRate = static_cast<int>(U32(b, body + 4));
            if (clip->sampleRate <= 0) return fail("the WAV sample rate is zero");
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return fail("the WAV data comes before its format");
            clip->samples.resize(size / 2);
            std::memcpy(clip->samples.data(), b.data() + body, clip->samples.size() * 2);
            return clip;
        }
        // A chunk of size 5 with its body at 20 puts the next one at 26.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return fail("the WAV file has no sound data");
}

}  // namespace engine
