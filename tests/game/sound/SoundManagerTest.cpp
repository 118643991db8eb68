/*
 * Tests how SoundManager picks clips and pitches by key, and how the sound switch mutes it. Most
 * tests hand a table to Build, which wires a small scene and steps the engine once, and then watch
 * the AudioSource for its play count, clip and pitch. The last test loads the real main scene
 * instead and checks that a swipe reaches the manager. The switch, its event and the manager
 * instance are reached through statics, so tests must undo what they leave there.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/scene/MainScene.hpp"
#include "app/scene/Replay.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/gesture/Gesture.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "game/sound/SoundManager.hpp"
#include "game/ui/framework/GUIScreenManager.hpp"
#include "support/GameFixture.hpp"

namespace game {
namespace {

// The samples are silent and few, because the tests compare clip pointers and never listen to the
// content.
engine::AudioClipPtr Clip(const char* name) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = name;
    c->sampleRate = 22050;
    c->samples.assign(100, 0);
    return c;
}

// A scene with a sound manager and one audio source, stepped once so the table is built.
struct SoundFixture : ::testing::Test {
    engine::Engine engine;
    // Capturing from the start of the fixture matters: the complaints about duplicate keys are
    // logged while Build runs.
    engine::LogCapture log;
    // Both pointers are null until Build runs. They refer to components that belong to the scene,
    // so the fixture must not delete them.
    SoundManager* sounds = nullptr;
    engine::AudioSource* source = nullptr;
    engine::AudioClipPtr a = Clip("a"), b = Clip("b"), c = Clip("c");

    // Call once, at the start of a test. The table and the id of the click source have to be set
    // before the step, because that step is what builds the lookup table.
    void Build(std::vector<SoundManager::SoundWithKey> table) {
        auto& scene = engine.GetScene();
        auto& sourceObject = scene.CreateObject("ButtonClickSource");
        source = &sourceObject.AddComponent<engine::AudioSource>();
        sounds = &scene.CreateObject("Sound").AddComponent<SoundManager>();
        sounds->sounds = std::move(table);
        sounds->buttonClickSourceObject = sourceObject.Id();
        engine.Step(1.0f / 60.0f);
    }
};

TEST_F(SoundFixture, FreshInstallHasSoundOnAndTheSwitchPersists) {
    Build({{true, "btnClick", {a}, {}}});
    EXPECT_TRUE(SoundManager::IsSoundOn());
    std::vector<bool> raised;
    auto token = SoundManager::OnSoundOn().Subscribe([&](bool v) { raised.push_back(v); });
    SoundManager::SetIsSoundOn(false);
    EXPECT_FALSE(SoundManager::IsSoundOn());
    // The fallback of -1 tells a stored 0 apart from a setting that was never written.
    EXPECT_EQ(engine.GetPrefs().GetInt("soundOn", -1), 0);
    sounds->PlayButtonClick();
    EXPECT_EQ(source->PlayCount(), 0);
    SoundManager::SetIsSoundOn(true);
    sounds->PlayButtonClick();
    EXPECT_EQ(source->PlayCount(), 1);
    EXPECT_EQ(source->clip, a);
    EXPECT_EQ(raised, (std::vector<bool>{false, true}));
    // The event outlives this test and the handler holds a reference to the local vector, so a
    // later switch would write into a dead object without this.
    SoundManager::OnSoundOn().Unsubscribe(token);
}

TEST_F(SoundFixture, OnlyTheFirstEntryOfAKeyCounts) {
    // Each row holds the enabled flag, key, clips and pitches. For PtGift the disabled row comes
    // first, so the enabled one after it must not bring the sound back.
    Build({{true, "PtCoins", {a}, {}},
           {true, "PtCoins", {b}, {2.0f}},
           {false, "PtGift", {a}, {}},
           {true, "PtGift", {b}, {}},
           {true, "PtReward", {}, {}}});
    EXPECT_EQ(log.Count("key allready exist - PtCoins"), 1);
    EXPECT_EQ(log.Count("key allready exist - PtGift"), 1);
    // Ten plays make it unlikely that a random choice between the two rows would go unnoticed. The
    // first row lists no pitch, which means 1.0; the second row's 2.0 must never show up.
    for (int i = 0; i < 10; ++i) sounds->PlaySound(source, "PtCoins", {}, false);
    EXPECT_EQ(source->PlayCount(), 10);
    EXPECT_EQ(source->clip, a);
    EXPECT_FLOAT_EQ(source->pitch, 1.0f);
    // A disabled first entry, a key with no clips and an unknown key stay silent.
    for (const char* key : {"PtGift", "PtReward", "nope"}) sounds->PlaySound(source, key, {}, false);
    EXPECT_EQ(source->PlayCount(), 10);
}

TEST_F(SoundFixture, PicksClipsAndPitchesFromTheFirstEntry) {
    Build({{true, "PtSponge", {a, b, c}, {0.9f, 1.0f, 1.1f}}});
    std::set<const engine::AudioClip*> clips;
    std::set<float> pitches;
    // With an even choice, 200 draws practically cannot miss one of three values. Only the first
    // call passes true as its last argument, yet the owner must still be at that position after
    // the other 199.
    for (int i = 0; i < 200; ++i) {
        sounds->PlaySound(source, "PtSponge", {3, 4, 5}, i == 0);
        clips.insert(source->clip.get());
        pitches.insert(source->pitch);
    }
    EXPECT_EQ(clips.size(), 3u);
    // The set compares floats exactly, so each pitch has to be a value from the table, not one in
    // between.
    EXPECT_EQ(pitches, (std::set<float>{0.9f, 1.0f, 1.1f}));
    EXPECT_EQ(source->Owner().Position(), engine::Vec3(3, 4, 5));
}

// The scene every program builds carries the sound manager: a roll plays the move sound on
// the screen manager's chest source and the button click has its own source.
TEST_F(SoundFixture, TheGameSceneRollsPlayTheMoveSoundOnTheChestSource) {
    // The kit's configuration is static. It is reset here to start clean and again at the end, so
    // the one-level flow does not leak into other tests.
    PublisherKit::ResetForTests();
    PublisherKit::gameConfig().flowJson = "[0]";
    app::MainSceneOptions options;
    options.advanceDelay = -1.0f;
    options.ordinary.push_back({"Level 0", "test", testing_support::Level({"S###"}), false});
    options.sounds = {{true, "PtSponge", {a}, {}}, {true, "btnClick", {b}, {}}};
    engine.RegisterScene("Main", [&](engine::Scene& s) { app::BuildMainScene(s, options); });
    ASSERT_TRUE(engine.LoadScene("Main"));
    for (int i = 0; i < 2; ++i) engine.Step(app::Replay::FRAME);
    // Build is not used in this test, so the fixture's pointer is still null and has to come from
    // the loaded scene.
    sounds = SoundManager::Instance();
    ASSERT_NE(sounds, nullptr);
    auto* screens = GUIScreenManager::Instance();
    ASSERT_NE(screens, nullptr);
    engine::AudioSource* chest = screens->ChestSource();
    engine::AudioSource* click = sounds->BtnClick();
    ASSERT_TRUE(chest && click && screens->SoundSources() && screens->SoundSourcesTwo());
    EXPECT_EQ(click, screens->ButtonClickSource());
    // Two separate sources let the counts below tell the sounds apart: the click must leave the
    // chest source at one play.
    EXPECT_NE(chest, click);
    engine::Gesture swipe;
    swipe.direction = engine::SwipeDirection::Right;
    engine::Gestures::OnSwipe().Raise(swipe);
    app::Replay::SettleFrames(engine);
    EXPECT_EQ(chest->PlayCount(), 1);
    EXPECT_EQ(chest->clip, a);
    sounds->PlayButtonClick();
    EXPECT_EQ(click->PlayCount(), 1);
    EXPECT_EQ(chest->PlayCount(), 1);
    PublisherKit::ResetForTests();
}

}  // namespace
}  // namespace game
