#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/ComponentHandle.hpp"
#include "engine/core/ObjectId.hpp"
#include "engine/routine/Routines.hpp"
#include "game/ui/framework/GUIScreen.hpp"
#include "game/ui/screens/CoinFlight.hpp"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class CrossPromoBox;
class SocialButtons;

// The level-complete screen: pays the won level's coins, offers the five-fold video, the
// reward chest and its three-fold video (ChooseOffer decides which), asks once for a rating,
// and leads on to the next level. The coins fly on its CoinFlight; the social buttons are
// its SocialButtons.
//
// Every video answer is tied to the showing it was asked on, and the screen moves on at
// most once per showing. The coins and the record of the paid level go into one store
// write, so a level is never paid twice whatever moment the game is killed at.
class CongratScreen : public engine::ComponentOf<CongratScreen, GUIScreen> {
public:
    static constexpr std::string_view LEVEL_COINS_PLACE = "ad_rewarded_levelcoins";
    static constexpr std::string_view OPEN_CHEST_PLACE = "ad_rewarded_openchest";
    static constexpr std::string_view DOUBLE_CHEST_PLACE = "ad_rewarded_doublechest";
    static constexpr std::string_view INTERSTITIAL_PLACE = "ad_interstitial_taptoplay";
    static constexpr int MAX_FLYING_COINS = CoinFlight::MAX_FLYING_COINS;
    // How often an opened chest looks for the video of its three-fold offer.
    static constexpr float DOUBLE_CHEST_POLL = 0.5f;

    CongratScreen() { id = ScreenId::Congrat; }

    // Scene references.
    engine::ComponentHandle<engine::Text> levelCompleteText;
    engine::ComponentHandle<engine::Text> levelCoinsCount;
    engine::ComponentHandle<engine::Text> claimBtnText;
    engine::ObjectId claimWatchRoot;
    engine::ObjectId noThxRoot;
    std::vector<engine::ObjectId> disableOnChest;
    engine::ObjectId bonusChestText;
    engine::ObjectId chestRoot;
    engine::ComponentHandle<CrossPromoBox> _promo;
    engine::ComponentHandle<CoinFlight> coinFlight;
    engine::ComponentHandle<SocialButtons> socialButtons;
    // The chest object in front of the board (it carries the ChestController).
    engine::ObjectId chestObject;
    // Headless runs: pay the plain coins and move on by itself this many seconds after
    // showing; negative = wait for the buttons.
    float autoClaimAfter = -1.0f;

    bool IsDoubleCoinsLevel = false;
    bool IsChestLevel = false;
    bool IsChestOpened = false;
    bool IsChestDoubleReady = false;
    bool IsClaimClicked = false;
    std::int32_t thisLevelCoins = 0;
    std::int32_t levelsCompleted = 0;
    bool IsBonusChunk = false;
    engine::RoutineHandle showCanvasRoutine;

    void Show(bool immediately = false, Action action = {}) override;
    void Hide(bool immediately = false, Action action = {}) override;

    // Button handlers.
    void ClaimButtonClicked();
    void NoThxClicked();
    void OnOpenChestClicked();
    void OnDoubleChestClicked();
    void ShowOptionsClicked();
    void OpenGallery();
    void OpenShop();

    // Flying coin copies made so far (never more than CoinFlight::MAX_FLYING_COINS).
    int CoinCopies() const;
    // The coins a pay-out has added on this showing (0 until then).
    std::int32_t PaidThisShowing() const { return paid_; }

protected:
    void RemapReferences(const engine::ObjectRemap& remap) override;

private:
    engine::GameObject* Obj(engine::ObjectId id) const;
    void SetActive(engine::ObjectId id, bool active) const;
    void SetCaption(bool withMark, std::string_view suffix);
    void ShowCoins() const;
    void PlaySound(bool second, std::string_view key) const;
    // A delayed call tied to the no-thanks button's object.
    void After(float seconds, std::function<void()> action);
    void CancelDelays();
    // A video answer for this showing only.
    void AskRewarded(std::string_view place, void (CongratScreen::*handler)(bool));
    void OnLevelCoinsAnswer(bool rewarded);
    void OnOpenChestAnswer(bool rewarded);
    void OnDoubleChestAnswer(bool rewarded);
    void WaitForDoubleChest();
    void FlyCoins();
    // Adds the coins now and records the paid level in the same store write.
    void Pay(std::int32_t coins);
    void MoveOn(bool checkInterstitial);

    std::uint32_t showing_ = 0;
    bool movedOn_ = false;
    bool paidOut_ = false;
    std::int32_t paid_ = 0;
    bool rateShowed_ = false;
    engine::RoutineHandle autoClaim_;
    engine::RoutineHandle doubleWait_;
};

}  // namespace game
