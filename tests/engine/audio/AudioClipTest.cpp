/*
 * Feeds ParseWav WAV bytes built in memory, so the tests need no sound files. Wav() joins a format
 * chunk, optional extra bytes and a data chunk; one test reads a good clip from that, the other
 * passes bad input and expects null plus exactly one logged message for each case.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Log.hpp"

namespace engine {
namespace {

// dataBytes is the length written into the data chunk and actualBytes is how much really follows,
// so a case can make the two disagree.
std::string Wav(std::uint16_t format, std::uint16_t channels, std::uint16_t bits, const std::string& extra,
                std::uint32_t dataBytes, std::size_t actualBytes) {
    std::string w = "RIFF----WAVE";
    auto u32 = [&](std::uint32_t v) { w.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { w.append(reinterpret_cast<const char*>(&v), 2); };
    w += "fmt ";
    u32(16);
    u16(format);
    u16(channels);
    u32(22050);
    u32(22050u * channels * bits / 8);
    u16(static_cast<std::uint16_t>(channels * bits / 8));
    u16(bits);
    w += extra;
    w += "data";
    u32(dataBytes);
    w.append(actualBytes, '\x01');
    return w;
}

TEST(AudioClipTest, ReadsPcmAndSkipsUnknownChunks) {
    std::string list = "LIST";
    // The stored length is 3 although 4 bytes follow: a parser that skipped only 3 would look for
    // the data chunk one byte early.
    const std::uint32_t three = 3;
    list.append(reinterpret_cast<const char*>(&three), 4);
    list += "abc";
    list += '\0';  // odd chunks are padded
    const auto clip = ParseWav(Wav(1, 2, 16, list, 8, 8), "ok.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->sampleRate, 22050);
    // samples counts values over both channels: 8 bytes / 2 bytes each = 4, which is 2 per
    // channel.
    EXPECT_EQ(clip->samples.size(), 4u);
    EXPECT_EQ(clip->samples[0], 0x0101);
}

TEST(AudioClipTest, RefusesWhatItCannotPlay) {
    struct Case {
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"hello", "bad.wav: not a WAV file"},
        {Wav(3, 1, 32, "", 8, 8), "bad.wav: only 16-bit PCM WAV with one or two channels is supported"},
        {Wav(1, 1, 16, "", 800, 8), "bad.wav: a WAV chunk runs past the end of the file"},
        {std::string("RIFF----WAVE"), "bad.wav: the WAV file has no sound data"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(ParseWav(c.bytes, "bad.wav"), nullptr) << c.message;
        EXPECT_EQ(log.Count(c.message), 1) << c.message;
    }
}

}  // namespace
}  // namespace engine
