#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/io/FileStore.hpp"
#include "game/sound/SoundSynth.hpp"

namespace {

// The clips the game makes at run time are the very samples the bake tool wrote.
TEST(SoundSynthTest, EveryClipEqualsTheBakedWavFile) {
    const std::filesystem::path folder = std::filesystem::path(TUMBLE_TEST_BIN_DIR) / ".." / "baked" / "sounds";
    ASSERT_EQ(game::SoundSynth::Names().size(), 8u);
    for (std::string_view name : game::SoundSynth::Names()) {
        const auto made = game::SoundSynth::Make(name);
        ASSERT_TRUE(made) << name;
        EXPECT_EQ(made->name, name);
        EXPECT_EQ(made->sampleRate, game::SoundSynth::SAMPLE_RATE);
        EXPECT_EQ(made->channels, 1);
        const std::string file = (folder / (std::string(name) + ".wav")).string();
        std::string error;
        const auto bytes = engine::Files().ReadFile(file, &error);
        ASSERT_TRUE(bytes) << file << ": " << error;
        const auto baked = engine::ParseWav(*bytes, file);
        ASSERT_TRUE(baked) << file;
        EXPECT_EQ(baked->sampleRate, made->sampleRate) << name;
        EXPECT_TRUE(baked->samples == made->samples) << name;
    }
}

TEST(SoundSynthTest, ClipsRepeatAreAudibleAndStayInRange) {
    for (std::string_view name : game::SoundSynth::Names()) {
        const auto a = game::SoundSynth::Make(name);
        const auto b = game::SoundSynth::Make(name);
        ASSERT_TRUE(a && b) << name;
        EXPECT_TRUE(a->samples == b->samples) << name;
        int peak = 0;
        for (auto v : a->samples) peak = std::max(peak, v < 0 ? -int{v} : int{v});
        EXPECT_GT(peak, 3000) << name;            // heard, not silence
        EXPECT_LE(peak, 32000) << name;           // clipped at the bake's full scale, never wrapped
        EXPECT_EQ(a->samples.back(), 0) << name;  // faded out: no click at the end
    }
    // The two roll sounds differ, so alternating them does not sound like one loop.
    EXPECT_FALSE(game::SoundSynth::Make("roll_a")->samples == game::SoundSynth::Make("roll_b")->samples);
    EXPECT_EQ(game::SoundSynth::Make("no_such_sound"), nullptr);
}

}  // namespace
