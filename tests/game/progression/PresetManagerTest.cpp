/*
 * Checks how PresetManager picks a colour preset, writes it into the shared materials and
 * announces it. The fixture builds a manager by hand and records the announcements, which lets a
 * test tell a preset that was applied from one that was merely stored. Presets are told apart by
 * their red value alone, the shade. The last test runs the main scene instead and follows the same
 * materials from level to level.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/scene/MainScene.hpp"
#include "engine/core/Engine.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/progression/PresetManager.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "support/GameFixture.hpp"

namespace game {
namespace {

PresetConfig Preset(float shade) {
    PresetConfig p;
    p.frontColor = {shade, 0.1f, 0.0f, 1.0f};
    p.topColor = {shade, 0.2f, 0.0f, 1.0f};
    p.rightAndRimColor = {shade, 0.3f, 0.0f, 1.0f};
    p.particlesStart = {shade, 0.4f, 0.0f, 1.0f};
    p.particlesEnd = {shade, 0.5f, 0.0f, 1.0f};
    p.tileColorTop = {shade, 0.6f, 0.0f, 1.0f};
    p.tileColorOther = {shade, 0.7f, 0.0f, 1.0f};
    return p;
}

struct PresetFixture : ::testing::Test {
    engine::Engine engine{engine::Engine::Options{{}, 5}};
    // Null until Build has run, so Shade may only be called after it.
    PresetManager* presets = nullptr;
    std::vector<float> raised;  // the shade of each announced preset
    // Declared after raised because members are initialised in declaration order, and the handler
    // writes into that vector.
    engine::Event<const PresetConfig&>::Token token =
        PresetManager::OnPresetChanged().Subscribe([this](const PresetConfig& p) { raised.push_back(p.frontColor.r); });
    // The event is reached through a static call and outlives the fixture. Left subscribed, the
    // handler would write through a dangling this when a later test applies a preset.
    ~PresetFixture() override { PresetManager::OnPresetChanged().Unsubscribe(token); }

    PresetManager& Build(int count) {
        presets = &engine.GetScene().CreateObject("Managers").AddComponent<PresetManager>();
        presets->characterMat = std::make_shared<engine::Material>("Sponge");
        presets->paintTileMat = std::make_shared<engine::Material>("TilePainted");
        presets->particlesMat = std::make_shared<engine::Material>("Particles");
        // Shades rise in steps of 0.1: a count of 3 gives 0.1, 0.2 and 0.3.
        for (int i = 0; i < count; ++i) presets->_configs.push_back(Preset(0.1f * static_cast<float>(i + 1)));
        return *presets;
    }
    // Not a plain getter: the first read of CurrentPreset applies and announces the first preset
    // if none is in force yet.
    float Shade() { return presets->CurrentPreset().frontColor.r; }
};

TEST_F(PresetFixture, APresetWritesItsColoursIntoTheThreeSharedMaterials) {
    auto& p = Build(2);
    const PresetConfig cfg = Preset(0.9f);
    p.SetPreset(cfg);
    const auto& sponge = *p.characterMat;
    EXPECT_EQ(sponge.GetColor("_FrontColor"), cfg.frontColor);
    EXPECT_EQ(sponge.GetColor("_TopColor"), cfg.topColor);
    EXPECT_EQ(sponge.GetColor("_RightColor"), cfg.rightAndRimColor);
    EXPECT_EQ(sponge.GetColor("_RimColor"), cfg.rightAndRimColor);
    EXPECT_EQ(p.particlesMat->GetColor("_TopColor"), cfg.particlesStart);
    const auto& tile = *p.paintTileMat;
    EXPECT_EQ(tile.GetColor("_TopColor"), cfg.tileColorTop);
    for (const char* prop : {"_FrontColor", "_RightColor", "_RimColor"})
        EXPECT_EQ(tile.GetColor(prop), cfg.tileColorOther) << prop;
    EXPECT_EQ(raised, (std::vector<float>{0.9f}));
}

TEST_F(PresetFixture, TheFirstReadAppliesTheFirstPresetAndAWriteAppliesNothing) {
    auto& p = Build(3);
    EXPECT_FALSE(p.HasPresetInForce());
    EXPECT_FLOAT_EQ(Shade(), 0.1f);
    // The second read must find the preset already in force; the single announcement below proves
    // that it was not applied again.
    EXPECT_FLOAT_EQ(Shade(), 0.1f);
    EXPECT_EQ(raised.size(), 1u);
    EXPECT_EQ(p.characterMat->GetColor("_FrontColor"), Preset(0.1f).frontColor);
    // Stores the preset without applying it: reads return 0.3 from here on, yet nothing is
    // announced and the material keeps the colour of 0.1.
    p.SetCurrentPresetConfig(Preset(0.3f));
    EXPECT_FLOAT_EQ(Shade(), 0.3f);
    EXPECT_EQ(raised.size(), 1u);
    EXPECT_EQ(p.characterMat->GetColor("_FrontColor"), Preset(0.1f).frontColor);
}

TEST_F(PresetFixture, ChangingBeforeAnyReadAppliesTheFirstThenAnother) {
    // With nothing in force, the change first applies preset 0.1 and then moves on, which makes
    // two announcements from one call.
    Build(3).ChangePreset();
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_FLOAT_EQ(raised[0], 0.1f);
    EXPECT_NE(raised[1], 0.1f);
}

TEST_F(PresetFixture, MovingOnNeverRepeatsThePresetInForce) {
    for (int count : {1, 2, 3, 8}) {
        raised.clear();
        // Each count gets its own manager in a reset scene, and the announcements are counted
        // afresh.
        engine.GetScene().Reset("Presets");
        auto& p = Build(count);
        // This read also puts the first preset in force, which accounts for one announcement
        // before the loop begins.
        float previous = Shade();
        std::set<float> used{previous};
        for (int level = 0; level < 200; ++level) {
            p.ChangePreset();
            const float now = Shade();
            if (count == 1) {
                EXPECT_FLOAT_EQ(now, previous);
            } else {
                EXPECT_NE(now, previous) << count << " presets, level " << level;
                if (count == 2) {
                    // With two presets, never repeating means strict alternation: the start is
                    // 0.1, so even passes give 0.2 and odd ones 0.1.
                    EXPECT_FLOAT_EQ(now, level % 2 == 0 ? 0.2f : 0.1f);
                }
            }
            used.insert(now);
            previous = now;
        }
        EXPECT_EQ(used.size(), static_cast<std::size_t>(count)) << "every preset comes up";
        // One announcement from the first read plus one for each of 200 changes makes 201. A lone
        // preset has nothing to change to, so its count stays at 1.
        EXPECT_EQ(raised.size(), count == 1 ? 1u : 201u) << count;
    }
}

TEST(PresetSceneTest, EachNewLevelWearsAnotherPresetOnTheSharedMaterials) {
    engine::Engine engine;
    PublisherKit::ResetForTests();
    app::MainSceneOptions options;
    for (int i = 0; i < 3; ++i)
        options.ordinary.push_back({"L" + std::to_string(i), "", testing_support::Level({"S#"}), false});
    options.presets = {Preset(0.1f), Preset(0.2f), Preset(0.3f)};
    options.advanceDelay = 0.1f;
    // Set after the reset, which would otherwise undo it, and before the scene is loaded.
    PublisherKit::gameConfig().flowJson = "[0,1,2]";
    engine.RegisterScene("Main", [&](engine::Scene& s) { app::BuildMainScene(s, options); });
    engine.LoadScene("Main");
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60.0f);
    };
    step(2);
    auto* presets = PresetManager::Instance();
    ASSERT_NE(presets, nullptr);
    EXPECT_EQ(presets->characterMat->GetColor("_FrontColor"), Preset(0.1f).frontColor)
        << "the first preset to start with";
    engine::Color previous = presets->characterMat->GetColor("_FrontColor");
    for (int level = 1; level <= 4; ++level) {
        ChunkManager::Instance()->CompleteLevelOnSkip();
        // 120 frames are two seconds, well beyond the advance delay of 0.1 s.
        step(120);  // the screens switch to the level-complete screen and back
        ASSERT_EQ(ChunkManager::CurrentPlayerLevel(), level + 1);
        const engine::Color now = presets->characterMat->GetColor("_FrontColor");
        EXPECT_NE(now, previous) << "level " << level + 1;
        // Only red is compared, since the two colours of one preset share the shade but differ in
        // green (0.1 against 0.6).
        EXPECT_EQ(presets->paintTileMat->GetColor("_TopColor").r, now.r) << "sponge and tiles share the preset";
        previous = now;
    }
    // The configuration is static, so it is reset here to keep this flow out of later tests.
    PublisherKit::ResetForTests();
}

}  // namespace
}  // namespace game
