/*
 * Runs the whole interface in a scene and checks it as a player meets it: named elements exist,
 * labels are translated, the state can be read by tools, and the layout holds on many screen
 * shapes. Tests start the interface, let time pass with Run, then open screens and popups by
 * tapping or by finishing a level. Layout tests set the screen size first and only then measure
 * the rectangles reported by the event system. Sizes and limits all derive from the same banner
 * share, so the canvases and the checks agree on the free area.
 */
#include <gtest/gtest.h>

#include <algorithm>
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

// A strip along the bottom as tall as the kit's banner on a phone, kept free as the front
// end keeps it.
constexpr float BANNER_SHARE = 0.10f;

// Adds screen shapes and layout checks to the shared fixture. Both checks read the widgets as last
// laid out, so ScreenSize must have been called with the same size beforehand.
class InterfaceSceneTest : public testing_support::InterfaceFixture {
protected:
    // The screen as the front end gives it: its size, one pixel per dp, the banner's strip.
    void ScreenSize(engine::Vec2 pixels) {
        std::vector<engine::UiCanvas*> canvases;
        engine::UiCanvas::Collect(Scene(), canvases);
        for (auto* c : canvases) {
            c->SetScreenSize(pixels);
            c->SetPixelsPerDp(1.0f);
            // Only canvases with a shortSide above zero give up the strip: on a screen 1920 high
            // they lose 192 pixels at the bottom, while the others keep the full height.
            c->SetBottomInset(c->shortSide > 0 ? BANNER_SHARE * pixels.y : 0.0f);
        }
        RunFrames(2);  // the layouts for the shape
    }
    // Every element that shows text or takes taps lies below the safe area and above the banner.
    void ExpectInsideTheFreeBand(engine::Vec2 screen, const std::string& prefix) {
        // Counts the widgets that were really checked. A misspelt prefix or a closed popup would
        // otherwise match nothing and pass.
        int seen = 0;
        for (const auto& w : events->Widgets()) {
            // rfind with position 0 only tests whether the path starts with the prefix. Fades are
            // left out because they are not content.
            if (w.path.rfind(prefix, 0) != 0 || w.path.find("Fade") != std::string::npos) continue;
            if (w.path == prefix + "/panel" || w.rect.w >= screen.x) continue;  // full-width backgrounds
            ++seen;
            // The safe margin is 8% of the height left above the banner. At 1920 that is 0.08 x
            // 1728 = 138.24, and widgets must end by 1728, each with half a pixel of slack.
            EXPECT_GE(w.rect.y, 0.08f * (1.0f - BANNER_SHARE) * screen.y - 0.5f)
                << w.path << " at " << screen.x << "x" << screen.y;
            EXPECT_LE(w.rect.y + w.rect.h, (1.0f - BANNER_SHARE) * screen.y + 0.5f) << w.path;
            EXPECT_GE(w.rect.x, -0.5f) << w.path;
            EXPECT_LE(w.rect.x + w.rect.w, screen.x + 0.5f) << w.path;
        }
        EXPECT_GT(seen, 2) << prefix;
    }
    // On the screen or popup `prefix`, every element that takes taps is a thumb wide (44 dp)
    // on its short side, lies on the screen above the banner and overlaps no other one.
    void ExpectThumbSizedApart(engine::Vec2 screen, const std::string& prefix) {
        SCOPED_TRACE(::testing::Message() << prefix << " at " << screen.x << "x" << screen.y);
        std::vector<engine::UiWidget> taps;
        // Widgets under "/cell/" are left out, so neither the size rule nor the overlap rule is
        // applied to them.
        for (const auto& w : events->Widgets())
            if (w.interactable && w.path.rfind(prefix, 0) == 0 && w.path.find("/cell/") == std::string::npos)
                taps.push_back(w);
        EXPECT_FALSE(taps.empty());
        for (std::size_t i = 0; i < taps.size(); ++i) {
            const engine::Rect& r = taps[i].rect;
            // The shorter side counts, so a button 200 wide and 40 high fails. ScreenSize sets one
            // pixel per dp, which lets 44 be compared directly.
            EXPECT_GE(std::min(r.w, r.h), 44.0f) << taps[i].path;
            EXPECT_GE(r.x, -0.5f) << taps[i].path;
            EXPECT_GE(r.y, -0.5f) << taps[i].path;
            EXPECT_LE(r.x + r.w, screen.x + 0.5f) << taps[i].path;
            EXPECT_LE(r.y + r.h, (1.0f - BANNER_SHARE) * screen.y + 0.5f) << taps[i].path;
            // Starting at i + 1 compares each pair once and never a widget with itself.
            for (std::size_t j = i + 1; j < taps.size(); ++j) {
                const engine::Rect& o = taps[j].rect;
                // Width of the shared part, negative when the two lie apart. Spans 10 to 60 and
                // 59.5 to 100 share 0.5. Both directions must exceed 1 to count as an overlap, so
                // neighbours that merely touch pass.
                const float w = std::min(r.x + r.w, o.x + o.w) - std::max(r.x, o.x);
                const float h = std::min(r.y + r.h, o.y + o.h) - std::max(r.y, o.y);
                EXPECT_FALSE(w > 1.0f && h > 1.0f) << taps[i].path << " overlaps " << taps[j].path;
            }
        }
    }
};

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
    // The two screens and six popups are those named in the paths above; a new one has to be
    // counted here as well.
    EXPECT_EQ(GUIScreenManager::Instance()->screens.size(), 2u);
    EXPECT_EQ(GUIPopupManager::Instance()->popups.size(), 6u);
    EXPECT_FALSE(GUIPopupManager::Instance()->FadeActive());
    EXPECT_TRUE(GUIScreenManager::MissingManagers().empty());
}

TEST_F(InterfaceSceneTest, FixedLabelsAreLocalisedWhenTheyShow) {
    // The document gives German texts for two codes only. The vibration label has none and must
    // keep its built-in text.
    StartInterface(Start()
                       .Ordinary({Level({"S##"})})
                       .Language("de")
                       .Document(R"({"game_messages": [{"code": "soundText", "text_en": "SOUND", "text_de": "TON"},
                                                       {"code": "claimBtn", "text_en": "CLAIM", "text_de": "NEHMEN"}]})"));
    Run(0.5f);
    ASSERT_TRUE(Tap("MainScreen/settingsButton"));
    EXPECT_EQ(Find("SettingsPopup/soundLabel")->GetComponent<engine::Text>()->text, "TON");
    EXPECT_EQ(Find("SettingsPopup/vibroLabel")->GetComponent<engine::Text>()->text, "VIBRATION") << "no text: built in";
    Run(0.4f);
    ASSERT_TRUE(Tap("SettingsPopup/closeButton"));
    Run(0.5f);
    // One roll to the right finishes this single-row level and brings up the level-complete
    // screen, whose label is then checked as well.
    Play("R");
    Run(1.0f);
    EXPECT_EQ(Find("CongratScreen/claimBtnText")->GetComponent<engine::Text>()->text, "NEHMEN");
}

TEST_F(InterfaceSceneTest, ToolsReadTheInterfaceState) {
    StartInterface(Start().Ordinary({Level({"S##"})}));
    Run(0.5f);
    ASSERT_TRUE(Tap("MainScreen/settingsButton"));
    // Asked for while the settings are still open, so the shop has to wait in popupQueue instead
    // of replacing them.
    GUIPopupManager::Instance()->ShowPopupWithId(PopupId::ShopPopup);
    // Read straight after the tap with no Run in between, which is why popupInTransition is
    // expected to be true.
    EXPECT_EQ(app::InterfaceState(Scene()),
              nlohmann::json::parse(
                  R"({"scene":"Main","screen":"Main","inTransition":false,"screenQueue":[],"popup":"SettingsPopup",)"
                  R"("popupQueue":["ShopPopup"],"allowMove":false,"fadeActive":true,"popupInTransition":true,)"
                  R"("coinCopies":0})"));
    // The state is read again without running a frame, so hiding must take effect at once: no
    // popup, no transition, and moves allowed again.
    GUIPopupManager::Instance()->HideAllPopups();
    const auto idle = app::InterfaceState(Scene());
    EXPECT_TRUE(idle["popup"].is_null());
    EXPECT_TRUE(idle["allowMove"].get<bool>());
    EXPECT_FALSE(idle["popupInTransition"].get<bool>());
}

TEST_F(InterfaceSceneTest, NothingSitsUnderTheSafeAreaOrTheBanner) {
    StartInterface(Start().Ordinary({Level({"S##"})}));
    Run(0.5f);
    for (engine::Vec2 screen :
         {engine::Vec2(1080, 1920), engine::Vec2(360, 640), engine::Vec2(1080, 2400), engine::Vec2(1200, 1920)}) {
        ScreenSize(screen);
        ExpectInsideTheFreeBand(screen, "MainScreen");
    }
    // The loop ended on 1200x1920. The size is set back so that the popup and the last screen are
    // laid out for the size passed to their checks.
    ScreenSize({1080, 1920});
    Tap("MainScreen/settingsButton");
    Run(0.5f);
    ExpectInsideTheFreeBand({1080, 1920}, "SettingsPopup");
    Tap("SettingsPopup/closeButton");
    Run(0.5f);
    Play("R");
    Run(1.0f);
    ExpectInsideTheFreeBand({1080, 1920}, "CongratScreen");
}

// Two phones held upright, one turned, a laptop and a desktop page (in dp): the main screen,
// the settings, the shop and the level-complete screen.
TEST_F(InterfaceSceneTest, EveryTappableIsAThumbWideAndApartOnEveryShape) {
    // A second level is supplied here, unlike in the tests above.
    StartInterface(Start().Ordinary({Level({"S##"}), Level({"S##"})}));
    Run(0.5f);
    const engine::Vec2 shapes[] = {{390, 844}, {360, 640}, {844, 390}, {1280, 800}, {1920, 1080}};
    // Opens a popup by its button, measures it on every shape while it stays open, and closes it
    // again. The waits let the opening and closing finish, so the next call starts from a screen
    // with no popup over it.
    auto popup = [&](const std::string& button, const std::string& name) {
        Tap(button);
        Run(0.6f);
        for (engine::Vec2 shape : shapes) {
            ScreenSize(shape);
            ExpectThumbSizedApart(shape, name);
        }
        // Back to the upright phone before closing, so that every popup is opened and closed on
        // the same layout whatever shape was measured last.
        ScreenSize({390, 844});
        Tap(name + "/closeButton");
        Run(0.6f);
    };
    for (engine::Vec2 shape : shapes) {
        ScreenSize(shape);
        ExpectThumbSizedApart(shape, "MainScreen");
    }
    ScreenSize({390, 844});
    popup("MainScreen/settingsButton", "SettingsPopup");
    popup("MainScreen/shopButton", "ShopPopup");
    // Finishes the first level; the longer wait gives the level-complete screen time to settle
    // before it is measured.
    Play("R");
    Run(1.5f);
    for (engine::Vec2 shape : shapes) {
        ScreenSize(shape);
        ExpectThumbSizedApart(shape, "CongratScreen");
    }
    // Its shop, gallery and settings open their popups.
    ScreenSize({390, 844});
    // The same helper now starts from buttons on the level-complete screen, so it covers both that
    // they open the right popup and that the popup still fits there.
    popup("CongratScreen/settingsButton", "SettingsPopup");
    popup("CongratScreen/shopButton", "ShopPopup");
    popup("CongratScreen/galleryButton", "CollectionPopup");
}

}  // namespace
