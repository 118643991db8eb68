/*
 * Starts the whole interface on a single level through the fixture, drives it with taps, moves and
 * elapsed time, and inspects the result. Objects are addressed by their scene path, so renaming
 * one in the scene breaks these tests. The checks cover the presence of elements, the texts of
 * fixed labels, the JSON state reported to tools, and a layout that keeps clear of the safe area
 * and the banner at several screen sizes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/play/InterfaceState.hpp"
#include "app/scene/InterfaceScene.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiCanvas.hpp"
#include "game/ui/framework/GUIPopupManager.hpp"
#include "game/ui/framework/GUIScreenManager.hpp"
#include "support/InterfaceFixture.hpp"

using namespace game;
using testing_support::Level;

namespace {

class InterfaceSceneTest : public testing_support::InterfaceFixture {
protected:
    // Sets the size on every canvas found in the scene, so layouts for other screens can be
    // checked without a real window of that size.
    void ScreenSize(engine::Vec2 pixels) {
        std::vector<engine::UiCanvas*> canvases;
        engine::UiCanvas::Collect(Scene(), canvases);
        for (auto* c : canvases) c->SetScreenSize(pixels);
    }
    // Every element that shows text or takes taps lies below the safe area and above the banner.
    void ExpectInsideTheFreeBand(engine::Vec2 screen, const std::string& prefix) {
        // Counts the elements really checked. Without it, a mistyped prefix would match nothing
        // and the test would pass.
        int seen = 0;
        for (const auto& w : events->Widgets()) {
            // rfind with position 0 tests whether the path starts with the prefix. Fades are
            // skipped because they are meant to cover the screen.
            if (w.path.rfind(prefix, 0) != 0 || w.path.find("Fade") != std::string::npos) continue;
            if (w.path == prefix + "/panel" || w.rect.w >= screen.x) continue;  // full-width backgrounds
            ++seen;
            // y grows downwards, so the free band runs from 8% to 90% of the height: on 1080x1920
            // from 153.6 to 1728, with half a pixel allowed at either end for rounding.
            EXPECT_GE(w.rect.y, 0.08f * screen.y - 0.5f) << w.path << " at " << screen.x << "x" << screen.y;
            EXPECT_LE(w.rect.y + w.rect.h, 0.90f * screen.y + 0.5f) << w.path;
            EXPECT_GE(w.rect.x, -0.5f) << w.path;
            EXPECT_LE(w.rect.x + w.rect.w, screen.x + 0.5f) << w.path;
        }
        EXPECT_GT(seen, 2) << prefix;
    }
};

// Nothing is opened first, so the elements of hidden screens and popups must already exist and be
// found. star0 and star4 stand for the ends of the star row.
TEST_F(InterfaceSceneTest, EveryNamedElementIsThereAndBound) {
    StartInterface(Start().Ordinary({Level({"S##"})}));
    for (const char* path :
         {"MainScreen/currentLevel",         "MainScreen/skipRoot",         "MainScreen/galleryButton",
          "MainScreen/shopButton",           "MainScreen/settingsButton",   "SettingsPopup/soundToggle",
          "SettingsPopup/vibroToggle",       "SettingsPopup/privacyButton", "SettingsPopup/closeButton",
          "CongratScreen/levelCompleteText", "CongratScreen/claimButton",   "CongratScreen/claimBtnText",
          "CongratScreen/levelCoinsCount",   "CongratScreen/noThxRoot",     "CongratScreen/chestRoot",
          "CongratScreen/_socFbRoot",        "CongratScreen/_socInstaRoot", "NewUnlockPopup/selectButton",
          "NewUnlockPopup/closeButton",      "RateUsPopup/star0",           "RateUsPopup/star4",
          "RateUsPopup/rateButton",          "RateUsPopup/closeButton",     "MessagePopup/closeButton",
          "ShopPopup/closeButton",           "CollectionPopup/closeButton", "PopupFade"})
        EXPECT_NE(Find(path), nullptr) << path;
    // The two screens are MainScreen and CongratScreen, and the six popups are those named in the
    // paths above. A new screen or popup must raise these counts.
    EXPECT_EQ(GUIScreenManager::Instance()->screens.size(), 2u);
    EXPECT_EQ(GUIPopupManager::Instance()->popups.size(), 6u);
    EXPECT_FALSE(GUIPopupManager::Instance()->FadeActive());
    EXPECT_TRUE(GUIScreenManager::MissingManagers().empty());
}

TEST_F(InterfaceSceneTest, FixedLabelsAreLocalisedWhenTheyShow) {
    StartInterface(Start()
                       .Ordinary({Level({"S##"})})
                       .Language("de")
                       .Document(R"({"game_messages": [{"code": "soundText", "text_en": "SOUND", "text_de": "TON"},
                                                       {"code": "claimBtn", "text_en": "CLAIM", "text_de": "NEHMEN"}]})"));
    Run(0.5f);
    ASSERT_TRUE(Tap("MainScreen/settingsButton"));
    // Read straight after the tap with no time run, so the text must be set as the popup is shown,
    // not some frames later.
    EXPECT_EQ(Find("SettingsPopup/soundLabel")->GetComponent<engine::Text>()->text, "TON");
    EXPECT_EQ(Find("SettingsPopup/vibroLabel")->GetComponent<engine::Text>()->text, "VIBRATION") << "no text: built in";
    Run(0.4f);
    ASSERT_TRUE(Tap("SettingsPopup/closeButton"));
    Run(0.5f);
    // The claim label lives on another screen, so the level is played to show that screens
    // localise their labels as popups do.
    Play("R");
    Run(1.0f);
    EXPECT_EQ(Find("CongratScreen/claimBtnText")->GetComponent<engine::Text>()->text, "NEHMEN");
}

TEST_F(InterfaceSceneTest, ToolsReadTheInterfaceState) {
    StartInterface(Start().Ordinary({Level({"S##"})}));
    Run(0.5f);
    ASSERT_TRUE(Tap("MainScreen/settingsButton"));
    // Asked for while the settings popup is still open, so it must wait in the queue rather than
    // replace it.
    GUIPopupManager::Instance()->ShowPopupWithId(PopupId::ShopPopup);
    // Compares the complete object, so a field added to InterfaceState must be added here too. No
    // time has passed since the tap, which is why popupInTransition is still true.
    EXPECT_EQ(app::InterfaceState(Scene()),
              nlohmann::json::parse(
                  R"({"scene":"Main","screen":"Main","inTransition":false,"screenQueue":[],"popup":"SettingsPopup",)"
                  R"("popupQueue":["ShopPopup"],"allowMove":false,"fadeActive":true,"popupInTransition":true,)"
                  R"("coinCopies":0})"));
    // Takes effect at once: no time is run before the next reading, and the queued shop popup must
    // not open in place of the closed one.
    GUIPopupManager::Instance()->HideAllPopups();
    const auto idle = app::InterfaceState(Scene());
    EXPECT_TRUE(idle["popup"].is_null());
    EXPECT_TRUE(idle["allowMove"].get<bool>());
    EXPECT_FALSE(idle["popupInTransition"].get<bool>());
}

TEST_F(InterfaceSceneTest, NothingSitsUnderTheSafeAreaOrTheBanner) {
    StartInterface(Start().Ordinary({Level({"S##"})}));
    Run(0.5f);
    // Two sizes of the same 9:16 shape show that the layout scales, 1080x2400 is a taller shape
    // and 1200x1920 a wider one.
    for (engine::Vec2 screen :
         {engine::Vec2(1080, 1920), engine::Vec2(360, 640), engine::Vec2(1080, 2400), engine::Vec2(1200, 1920)}) {
        ScreenSize(screen);
        ExpectInsideTheFreeBand(screen, "MainScreen");
    }
    // The loop leaves the canvases at 1200x1920, so the size is set back to match the one passed
    // to the checks below.
    ScreenSize({1080, 1920});
    Tap("MainScreen/settingsButton");
    Run(0.5f);
    ExpectInsideTheFreeBand({1080, 1920}, "SettingsPopup");
    Tap("SettingsPopup/closeButton");
    Run(0.5f);
    Play("R");
    // Gives the level end time to play out, so the complete screen is measured in place.
    Run(1.0f);
    ExpectInsideTheFreeBand({1080, 1920}, "CongratScreen");
}

}  // namespace
