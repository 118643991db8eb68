#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Text.hpp"
#include "game/board/Chunk.hpp"
#include "game/progress/PlayerManager.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/progression/PresetManager.hpp"
#include "game/ui/framework/GUIScreenManager.hpp"
#include "game/ui/screens/CongratScreen.hpp"
#include "support/InterfaceFixture.hpp"

using namespace game;
using testing_support::Level;

namespace {

class CongratScreenTest : public testing_support::InterfaceFixture {};

TEST_F(CongratScreenTest, AWinShowsTheScreenAndTheClaimPaysOnceAndMovesOn) {
    StartInterface(Start()
                       .Ordinary({Level({"S##"}), Level({"S###"})})
                       .Document(R"({"game_messages": [{"code": "lvlComplete", "text_en": "LEVEL {1}\\nDONE!"}]})"));
    Run(0.5f);
    auto* screens = GUIScreenManager::Instance();
    const float hide = screens->GetScreenById(ScreenId::Main)->MaxTransitionTime();
    Chunk* board = ChunkManager::Instance()->CurrentChunk();
    const int coins = board->FinalChunkCoins();
    Play("R");
    ASSERT_TRUE(board->Completed());
    RunFrames(static_cast<int>(hide * 60.0f) + 2);
    EXPECT_EQ(GUIScreenManager::CurrentScreenId, ScreenId::Congrat) << "within the hide and a frame";
    EXPECT_EQ(Find("CongratScreen/levelCompleteText")->GetComponent<engine::Text>()->text, "LEVEL 1\nDONE!");
    EXPECT_EQ(PlayerManager::Coins(), 0) << "paid on the claim";

    Run(0.4f);
    auto& presets = *PresetManager::Instance();
    PresetConfig other = presets.CurrentPreset();
    other.topColor = engine::Color(0.1f, 0.2f, 0.3f, 1.0f);
    presets._configs.push_back(other);
    int presetChanges = 0;
    const auto token = PresetManager::OnPresetChanged().Subscribe([&](const PresetConfig&) { ++presetChanges; });
    ASSERT_TRUE(Tap("CongratScreen/claimButton"));
    RunFrames(1);
    Tap("CongratScreen/claimButton");
    Find("CongratScreen")->GetComponent<CongratScreen>()->ClaimButtonClicked();
    EXPECT_EQ(PlayerManager::Coins(), coins);
    PresetManager::OnPresetChanged().Unsubscribe(token);
    EXPECT_EQ(presetChanges, 1);
    EXPECT_NE(ChunkManager::Instance()->CurrentChunk(), board);
    EXPECT_EQ(ChunkManager::CurrentPlayerLevel(), 2);
    Run(1.0f);
    EXPECT_EQ(GUIScreenManager::CurrentScreenId, ScreenId::Main);
    EXPECT_EQ(Find("MainScreen/currentLevel")->GetComponent<engine::Text>()->text, "LEVEL 2");
}

TEST_F(CongratScreenTest, HeadlessRunsClaimByThemselves) {
    app::InterfaceOptions options;
    options.congratAutoClaim = 0.5f;
    StartInterface(Start().Ordinary({Level({"S##"}), Level({"S###"})}).Options(options));
    Run(0.5f);
    Play("R");
    Run(2.0f);
    EXPECT_EQ(ChunkManager::CurrentPlayerLevel(), 2);
    EXPECT_EQ(GUIScreenManager::CurrentScreenId, ScreenId::Main);
}

}  // namespace
