/*
 * Checks the JSON text that app::StateHookJson builds from the running game against what the game
 * was just made to do. The fixture's State() parses that text anew on each call, so a test acts
 * through swipes, managers or the store and then asks again. One test follows a board and the
 * stored progress, one checks the camera rectangles, and one runs an engine whose managers were
 * not created. The last opened link outlives a single test, so it is reset on both sides of each.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/play/Framing.hpp"
#include "app/play/StateHook.hpp"
#include "engine/core/Links.hpp"
#include "game/progress/PlayerManager.hpp"
#include "game/progress/StoredKeys.hpp"
#include "game/progress/UnlocksManager.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "game/sound/SoundManager.hpp"
#include "game/ui/popups/CollectionPopup.hpp"
#include "game/ui/popups/VibroController.hpp"
#include "support/GameFixture.hpp"

namespace {

using testing_support::Level;

class StateHookTest : public testing_support::GameFixture {
protected:
    void SetUp() override { engine::Links::ResetForTests(); }
    void TearDown() override {
        engine::Links::ResetForTests();
        GameFixture::TearDown();
    }
    // Parsing with exceptions off turns broken text into a discarded value, which then fails the
    // is_object check instead of throwing out of the test.
    nlohmann::json State(double kitDoneMs = -1) {
        const auto state = nlohmann::json::parse(app::StateHookJson({kitDoneMs}), nullptr, false);
        EXPECT_TRUE(state.is_object());
        return state;
    }
};

TEST_F(StateHookTest, ReportsTheBoardTheStoredProgressAndTheLastLink) {
    EXPECT_EQ(app::StateHookJson({}), "{}");  // no engine yet
    // On this 3x2 board the swipe right below has room: from the start cell the sponge comes to
    // lie over the other two cells of its row.
    StartGame({Level({"S##", "###"})});
    auto s = State(812);
    EXPECT_TRUE(s.contains("footprint") && s.contains("painted")) << s;
    EXPECT_EQ(s["level"], 1);
    EXPECT_EQ(s["kitDoneMs"], 812);
    EXPECT_EQ(s["consentShown"], false);
    EXPECT_EQ(s["settled"], true);
    Swipe(engine::SwipeDirection::Right);
    EXPECT_EQ(State()["settled"], false) << "rolling";
    // Longer than a first move needs: the sim's tests give it a roll of 0.15 and a cooldown of
    // 0.25.
    Seconds(0.5f);
    EXPECT_EQ(State()["settled"], true);
    s = State(812);
    // Comparing whole objects also fails on an extra or missing field, while key order does not
    // matter. A new progress field has to be added here and in the second comparison below.
    EXPECT_EQ(s["progress"], nlohmann::json::parse(R"({"coins": 0, "level": 1, "ownedSkins": ["sponge_default"],
        "currentSkin": "sponge_default", "wonPictures": [], "chestOpenedCount": 0, "sound": true, "vibro": true,
        "newPicture": false})"));
    EXPECT_TRUE(s["lastOpenedUrl"].is_null());
    EXPECT_EQ(s["ui"]["language"], "en") << "no device language known";
    // A supported language is reported as it is, and an unsupported one falls back to English:
    // "ja" stays "ja", "sv" becomes "en".
    for (const auto& [device, shown] : {std::pair{"ja", "ja"}, std::pair{"sv", "en"}}) {
        game::RuntimeInfo info;
        info.language = device;
        game::PublisherKit::setRuntimeInfo(info);
        EXPECT_EQ(State()["ui"]["language"], shown) << device;
    }

    // The changes go through the managers and no frame runs before the next State(), so the hook
    // has to report them at once.
    game::PlayerManager::AddCoins(120);
    game::PlayerManager::Instance()->UnlockNewBonusLevel("cat");  // the first won picture flags the gallery
    game::UnlocksManager::Instance()->UnlockNewSponge("sponge_melon");
    game::UnlocksManager::Instance()->SetCurrentSpongeName("sponge_melon");
    game::UnlocksManager::SetChestOpenedCount(2);
    game::SoundManager::SetIsSoundOn(false);
    game::VibroController::SetIsVibroOn(false);
    engine::Links::Open("https://example.org/rate");
    s = State();
    EXPECT_EQ(s["progress"], nlohmann::json::parse(R"({"coins": 120, "level": 1,
        "ownedSkins": ["sponge_default", "sponge_melon"], "currentSkin": "sponge_melon", "wonPictures": ["cat"],
        "chestOpenedCount": 2, "sound": false, "vibro": false, "newPicture": true})"));
    EXPECT_EQ(s["lastOpenedUrl"], "https://example.org/rate");
}

// The camera's rects, in the hook's units (two screen pixels each here): the board and the
// sponge standing on it lie in the play area, the board centred in it.
TEST_F(StateHookTest, TheCameraRectsPlaceTheBoardAndTheSpongeInThePlayArea) {
    StartGame({Level({"S#####", "######", "######", "######", "######", "######", "######"})});
    const engine::Vec2 screen{780, 1688};
    // The play area runs from y = 300 to y = 1500 in screen pixels. At two pixels per unit the
    // hook has to give y = 300 / 2 = 150, height = 1200 / 2 = 600 and width = 780 / 2 = 390.
    app::FrameBoard(Scene(), screen, app::PlayArea(screen, 300, 1500));
    Frames(1);
    const auto state = nlohmann::json::parse(app::StateHookJson({-1, nullptr, 2.0f}));
    const auto& camera = state["camera"];
    const auto rect = [&](const char* name) { return camera[name].get<std::vector<float>>(); };
    const auto area = rect("playRect"), board = rect("boardRect"), block = rect("blockRect");
    EXPECT_EQ(area, (std::vector<float>{0, 150, 390, 600}));
    // Rectangles are x, y, width, height. The size check matters because an empty rectangle inside
    // the area would pass the four containment checks.
    for (const auto& r : {board, block}) {
        EXPECT_GE(r[0], area[0]);
        EXPECT_GE(r[1], area[1]);
        EXPECT_LE(r[0] + r[2], area[0] + area[2]);
        EXPECT_LE(r[1] + r[3], area[1] + area[3]);
        EXPECT_GT(r[2] * r[3], 0.0f);
    }
    // 195 is the middle of the 390 wide area; the next check asks for a board wider than 0.8 * 390
    // = 312.
    EXPECT_NEAR(board[0] + board[2] * 0.5f, 195.0f, 0.5f);
    EXPECT_GT(board[2], 0.8f * area[2]);  // six columns across a portrait screen
    EXPECT_LT(block[1], board[1] + 0.2f * board[3]) << "the sponge starts on the far row";
}

// Outside "Main" (no managers) the lists come from the store, read without the managers'
// repairs: a look never moves a damaged text aside. Text that is not UTF-8 is reported, not
// thrown over.
TEST_F(StateHookTest, WithoutTheManagersReadsTheStoreAndOnlyLooks) {
    // A bare engine with no scene built, so nothing has created the managers.
    engine = std::make_unique<engine::Engine>(engine::Engine::Options{{}, 7});
    auto& prefs = engine->GetPrefs();
    // Cut off after the comma, so it is not valid JSON. The report then lists only the default
    // skin, while the stored text has to stay exactly as written here.
    prefs.SetString(game::keys::UNLOCKED_SPONGES.name, "[\"sponge_a\",");
    prefs.SetString(game::keys::UNLOCKED_BONUSES.name, R"(["cat","dog"])");
    // The bytes 0xff and 0xfe never occur in UTF-8, and the JSON library by default throws when it
    // writes such text. The check below asks only that a string comes out, not which one.
    prefs.SetString(game::keys::CURRENT_SPONGE_NAME.name, "sponge_\xff\xfe");
    prefs.SetInt(game::keys::COINS.name, 35);
    const auto s = State();
    EXPECT_FALSE(s.contains("footprint"));  // no board
    EXPECT_EQ(s["progress"]["coins"], 35);
    EXPECT_EQ(s["progress"]["ownedSkins"], nlohmann::json::parse(R"(["sponge_default"])"));
    EXPECT_EQ(s["progress"]["wonPictures"], nlohmann::json::parse(R"(["cat","dog"])"));
    EXPECT_TRUE(s["progress"]["currentSkin"].is_string());
    EXPECT_EQ(prefs.GetString(game::keys::UNLOCKED_SPONGES.name), "[\"sponge_a\",");
    EXPECT_FALSE(prefs.HasKey(std::string(game::keys::UNLOCKED_SPONGES.name) + ".damaged"));
}

}  // namespace
