#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A decoded sound: 16-bit PCM, mono or stereo.
struct AudioClip {
    std::string name;
    int sampleRate = 0;
    int channels = 1;
    std::vector<std::int16_t> samples;  // interleaved

    float Duration() const {
        return sampleRate > 0
                   ? static_cast<float>(samples.size()) / static_cast<float>(channels) / static_cast<float>(sampleRate)
                   : 0.0f;
    }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Reads a PCM WAV file's bytes (16-bit, 1 or 2 channels). On anything else it logs one
// line naming the clip and returns null.
AudioClipPtr ParseWav(std::string_view bytes, std::string name);

}  // namespace engine
