/*
 * Drives the settings popup through the running interface. Open starts a fresh game, taps the main
 * screen's settings button and leaves the popup on top; the tests then tap its controls by path
 * and compare the pictures with the stored switches behind them. Sound, vibration, preferences and
 * consent live in shared engine and game objects, so a test reads them directly after a tap. The
 * popup must have finished moving in before its controls are used, which is why opening and
 * closing are followed by a timed run.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Haptics.hpp"
#include "engine/ui/Image.hpp"
#include "game/progress/AtlasManager.hpp"
#include "game/publisher/AdNetwork.hpp"
#include "game/publisher/ConsentDialog.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "game/sound/SoundManager.hpp"
#include "game/ui/framework/GUIPopupManager.hpp"
#include "game/ui/popups/SettingsPopup.hpp"
#include "game/ui/popups/VibroController.hpp"
#include "support/InterfaceFixture.hpp"

using namespace game;
using testing_support::Level;

namespace {

class SettingsPopupTest : public testing_support::InterfaceFixture {
protected:
    // The defaults give a game where consent does not apply and the kit has a second to start. A
    // failed assertion in here returns only from this helper, so the test body goes on after it.
    void Open(DemoAdNetwork::Gdpr gdpr = DemoAdNetwork::Gdpr::Never, float kitSeconds = 1.0f) {
        auto ads = testing_support::TestKit::QuickAds();
        ads.gdpr = gdpr;
        StartInterface(Start().Ordinary({Level({"S##"})}).Ads(ads));
        auto atlas = std::make_shared<engine::SpriteAtlas>("ui");
        atlas->Add("UiTogglerOn", {0, 0, 8, 8});
        atlas->Add("UiTogglerOff", {8, 0, 8, 8});
        AtlasManager::Instance()->uiAtlas = atlas;
        // The popup is opened only after this wait, so a kitSeconds of 0 shows the popup as it
        // looks when the network has had no time to answer.
        Run(kitSeconds);
        ASSERT_TRUE(Tap("MainScreen/settingsButton"));
        Run(0.4f);
        ASSERT_NE(GUIPopupManager::Instance()->CurrentPopup(), nullptr);
    }
    std::string Sprite(const std::string& path) { return Find(path)->GetComponent<engine::Image>()->sprite; }
    bool Shown(const std::string& path) { return Find(path)->ActiveSelf(); }
};

TEST_F(SettingsPopupTest, TheTogglesFlipTheStoredSwitchesAndTheirPictures) {
    Open();
    EXPECT_EQ(Sprite("SettingsPopup/soundToggle"), "UiTogglerOn") << "both on at a first start";
    EXPECT_EQ(Sprite("SettingsPopup/vibroToggle"), "UiTogglerOn");

    // Clicks is compared as a difference, since opening the popup has already tapped a button.
    int clicks = Clicks();
    ASSERT_TRUE(Tap("SettingsPopup/soundToggle"));
    EXPECT_FALSE(SoundManager::IsSoundOn());
    // The fallback of 1 differs from the expected 0, so this passes only when the switch has
    // really been written to the preferences.
    EXPECT_EQ(Engine().GetPrefs().GetInt("soundOn", 1), 0);
    EXPECT_EQ(Sprite("SettingsPopup/soundToggle"), "UiTogglerOff");
    EXPECT_EQ(Clicks(), clicks) << "switching the sound off is silent";
    // A frame must pass between two taps, because only one click is taken per frame.
    RunFrames(1);
    ASSERT_TRUE(Tap("SettingsPopup/soundToggle"));
    EXPECT_TRUE(SoundManager::IsSoundOn());
    EXPECT_EQ(Clicks(), clicks + 1) << "switching it on is heard";

    RunFrames(1);
    clicks = Clicks();
    ASSERT_TRUE(Tap("SettingsPopup/vibroToggle"));
    EXPECT_FALSE(VibroController::IsVibroOn());
    EXPECT_EQ(Engine().GetPrefs().GetInt("IS_VIBRO_ON", 1), 0);
    EXPECT_EQ(Sprite("SettingsPopup/vibroToggle"), "UiTogglerOff");
    EXPECT_EQ(Clicks(), clicks + 1) << "the click comes before the switch";

    // The counts are cleared here and not again, so the single light impact expected at the end
    // covers everything after this point: the direct call, the roll under the popup and the final
    // roll.
    engine::Haptics::ResetCounts();
    VibroController::Vibrate(engine::HapticPattern::Success);
    Play("R");
    EXPECT_EQ(engine::Haptics::PlayedCount(engine::HapticPattern::Success), 0);
    EXPECT_EQ(engine::Haptics::PlayedCount(engine::HapticPattern::LightImpact), 0) << "the popup drops the swipe";

    // Shown again, the pictures are read afresh.
    Engine().GetPrefs().SetInt("IS_VIBRO_ON", 5);
    RunFrames(1);
    ASSERT_TRUE(Tap("SettingsPopup/closeButton"));
    Run(0.5f);
    ASSERT_TRUE(Tap("MainScreen/settingsButton"));
    Run(0.4f);
    EXPECT_EQ(Sprite("SettingsPopup/vibroToggle"), "UiTogglerOn") << "any stored value but 0 is on";
    ASSERT_TRUE(Tap("SettingsPopup/closeButton"));
    Run(0.5f);
    Play("R");
    EXPECT_EQ(engine::Haptics::PlayedCount(engine::HapticPattern::LightImpact), 1);
}

TEST_F(SettingsPopupTest, ThePrivacyRowShowsExactlyWhenConsentApplies) {
    struct Case {
        DemoAdNetwork::Gdpr gdpr;
        float kitSeconds;
        bool shown;
    } cases[] = {
        {DemoAdNetwork::Gdpr::Apply, 1.0f, true},
        {DemoAdNetwork::Gdpr::Never, 1.0f, false},
        {DemoAdNetwork::Gdpr::Apply, 0.0f, false},  // the network cannot tell yet
    };
    // Each case starts its own interface. The first and third differ only in the kit's time, 1
    // second against 0, which shows that the answer of the network decides the row and not the
    // setting alone.
    for (const auto& c : cases) {
        Open(c.gdpr, c.kitSeconds);
        SCOPED_TRACE(static_cast<int>(c.gdpr));
        EXPECT_EQ(Shown("SettingsPopup/privacyButton"), c.shown);
        EXPECT_EQ(Shown("SettingsPopup/privacyLabel"), c.shown);
    }
}

TEST_F(SettingsPopupTest, ThePrivacyButtonWithdrawsConsentAndThePopupStays) {
    Open(DemoAdNetwork::Gdpr::Apply);
    auto& dialog = PublisherKit::consentDialog();  // the kit asked at start: the player agrees
    // The dialog is answered only if it is up. Accept comes first and Ok confirms it.
    if (dialog.active()) {
        dialog.ClickAccept();
        dialog.ClickOk();
    }
    // Consent has to be given first, otherwise the denied status after the tap would not prove
    // that the button changed it.
    ASSERT_EQ(kit.network->consentStatus(), ConsentStatus::Consented);
    ASSERT_TRUE(Shown("SettingsPopup/privacyButton"));
    const int clicks = Clicks();
    ASSERT_TRUE(Tap("SettingsPopup/privacyButton"));
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_EQ(kit.network->consentStatus(), ConsentStatus::Denied);
    EXPECT_TRUE(dialog.active()) << "the kit's dialog asks again";
    // Half a second is enough for a popup to move out, so one still current after it was not being
    // closed.
    Run(0.5f);
    ASSERT_NE(GUIPopupManager::Instance()->CurrentPopup(), nullptr);
    EXPECT_EQ(GUIPopupManager::Instance()->CurrentPopup()->Id(), PopupId::SettingsPopup);
}

}  // namespace
