/*
 * Runs the level-complete screen from the stored win to the pay-out and the next level. RecordWin
 * stores the offer and its coins; Show reads them back, or decides anew, and sets up the chest,
 * the five-fold video or the plain claim. The buttons then ask for a video or go straight to
 * TakeAndMoveOn, which leads to Pay and MoveOn. IsClaimClicked refuses taps while a claim is under
 * way, paidOut_ and movedOn_ let those steps happen once per showing, and showing_ drops timers
 * and video answers that belong to an earlier one.
 */
#include "game/ui/screens/CongratScreen.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Haptics.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Text.hpp"
#include "game/board/Chunk.hpp"
#include "game/progress/PlayerManager.hpp"
#include "game/progress/StoredKeys.hpp"
#include "game/progress/UnlocksManager.hpp"
#include "game/progress/WonLevel.hpp"
#include "game/progression/ChestController.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/progression/PresetManager.hpp"
#include "game/publisher/CrossPromoBox.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "game/publisher/RewardedAnswer.hpp"
#include "game/sound/SoundManager.hpp"
#include "game/ui/framework/ExtensionMethods.hpp"
#include "game/ui/framework/GUIPopupManager.hpp"
#include "game/ui/framework/GUIScreenManager.hpp"
#include "game/ui/popups/NewUnlockPopup.hpp"
#include "game/ui/popups/VibroController.hpp"
#include "game/ui/screens/CongratOffer.hpp"
#include "game/ui/screens/SocialButtons.hpp"

namespace game {

namespace {

std::string Claim() {
    return ExtensionMethods::Translate("CLAIM", "claimBtn");
}

}  // namespace

int CongratScreen::CoinCopies() const {
    const CoinFlight* flight = coinFlight.Get();
    return flight ? flight->CoinCopies() : 0;
}

engine::GameObject* CongratScreen::Obj(engine::ObjectId objectId) const {
    return GetScene().Find(objectId);
}

void CongratScreen::SetActive(engine::ObjectId objectId, bool active) const {
    if (engine::GameObject* o = Obj(objectId)) o->SetActive(active);
}

// The suffix goes after the translated word as it stands, and an empty one brings back the plain
// caption.
void CongratScreen::SetCaption(bool withMark, std::string_view suffix) {
    SetActive(claimWatchRoot, withMark);
    if (engine::Text* caption = claimBtnText.Get()) caption->text = Claim() + std::string(suffix);
}

void CongratScreen::ShowCoins() const {
    if (engine::Text* label = levelCoinsCount.Get()) label->text = std::to_string(thisLevelCoins);
}

void CongratScreen::PlaySound(bool second, std::string_view key) const {
    auto* sounds = SoundManager::Instance();
    auto* screens = GUIScreenManager::Instance();
    if (!sounds || !screens) return;
    engine::AudioSource* source = second ? screens->SoundSourcesTwo() : screens->SoundSources();
    sounds->PlaySound(source, key, {0.0f, 0.0f, 0.0f}, false);
}

// Runs an action later, but only if the screen still exists and has not been shown again since.
// Each delay hangs on the noThxRoot object, so CancelDelays can drop them all together; other
// tweens put on that object would be cancelled with them.
void CongratScreen::After(float seconds, std::function<void()> action) {
    engine::ComponentHandle<CongratScreen> self(this);
    const std::uint32_t showing = showing_;
    engine::Engine::Get().GetTweens().DelayedCall(Obj(noThxRoot), seconds, [self, showing, action] {
        if (CongratScreen* s = self.Get(); s && s->showing_ == showing) action();
    });
}

void CongratScreen::CancelDelays() {
    if (engine::GameObject* o = Obj(noThxRoot)) engine::Engine::Get().GetTweens().Cancel(*o);
}

// Works out the win without storing or paying anything. With no board the coins are 0, and with no
// chunk manager the chest period is 0 as well. The picture name is filled in only for a bonus
// board, and RecordWin uses it to tell the two kinds apart.
WonLevel CongratScreen::DecideWin() const {
    const int level = ChunkManager::CurrentPlayerLevel();
    auto* flow = ChunkManager::Instance();
    Chunk* board = flow ? flow->CurrentChunk() : nullptr;
    const bool bonus = board && board->IsBonus();
    const CongratOffer offer =
        ChooseOffer({.level = level,
                     .levelsCompleted = levelsCompleted,
                     .chestPeriod = flow ? flow->BonusEveryChunk() : 0,
                     .bonusBoard = bonus,
                     .levelCoinsVideoReady = PublisherKit::isRewardedAvailable(LEVEL_COINS_PLACE),
                     .openChestVideoReady = PublisherKit::isRewardedAvailable(OPEN_CHEST_PLACE),
                     .xcoinsAlways = PublisherKit::gameConfig().xcoinsalways != 0});
    return WonLevel{level, board ? board->FinalChunkCoins() : 0, std::string(OfferName(offer)),
                    bonus ? board->LevelName() : std::string()};
}

// Only records what is owed; the coins reach the balance in Pay.
void CongratScreen::RecordWin() {
    const WonLevel won = DecideWin();
    won.Write();
    // One line per win and per pay-out, which the desktop kill test reads back.
    if (won.picture.empty())
        engine::Log::Infof("won level {}: {} coins pending ({})", won.level, won.coins, won.offer);
    else
        engine::Log::Infof("won picture {}: {} coins pending ({})", won.picture, won.coins, won.offer);
}

void CongratScreen::Show(bool immediately, Action action) {
    // Raised first, so a callback from the last showing no longer matches.
    ++showing_;
    movedOn_ = paidOut_ = rateShowed_ = false;
    paid_ = 0;
    const int level = ChunkManager::CurrentPlayerLevel();
    if (SocialButtons* social = socialButtons.Get()) social->Refresh();
    CancelDelays();
    IsClaimClicked = false;
    GUIScreen::Show(immediately, std::move(action));
    if (PastQuietLevels(level)) PublisherKit::showBanner();

    IsChestOpened = IsChestDoubleReady = false;
    auto* flow = ChunkManager::Instance();
    Chunk* board = flow ? flow->CurrentChunk() : nullptr;
    IsBonusChunk = board && board->IsBonus();
    // The offer and the pay-out were stored when the board completed (a start after a close
    // on this screen finds them there); a screen shown without that record decides now.
    std::optional<WonLevel> won = WonLevel::Read();
    // A record for another level is out of date and is replaced.
    if (!won || won->level != level) {
        won = DecideWin();
        won->Write();
    }
    // A stored name that matches no offer falls back to the plain one.
    const CongratOffer offer = OfferFromName(won->offer).value_or(CongratOffer::Plain);
    IsChestLevel = offer == CongratOffer::Chest;
    IsDoubleCoinsLevel = offer == CongratOffer::FiveFold;
    SetActive(chestRoot, IsChestLevel);

    SetActive(noThxRoot, false);
    SetCaption(false, {});
    thisLevelCoins = won->coins;
    ShowCoins();
    SetActive(bonusChestText, false);
    for (engine::ObjectId o : disableOnChest) SetActive(o, true);

    if (IsChestLevel) {
        PlaySound(true, "PtGift");
        thisLevelCoins = 0;  // the label keeps the level's coins; the chest is the reward
        SetActive(claimWatchRoot, true);
        SetActive(bonusChestText, true);
        for (engine::ObjectId o : disableOnChest) SetActive(o, false);
    } else if (IsDoubleCoinsLevel) {
        PlaySound(true, "PtReward");
        SetCaption(true, " X5");
    } else {
        PlaySound(true, "PtReward");
        // The promotion box is an extra beside the plain claim, so this offer otherwise behaves
        // like Plain.
        if (offer == CongratOffer::Promotion)
            if (CrossPromoBox* promo = _promo.Get()) promo->Show();
    }

    if (engine::Text* title = levelCompleteText.Get()) {
        const std::string number = std::to_string(level);
        title->text = IsBonusChunk
                          ? ExtensionMethods::Translate("BONUS LEVEL\nCOMPLETE!", "bonusLvlComplete")
                          : ExtensionMethods::Translate("LEVEL " + number + "\nCOMPLETE!", "lvlComplete", number);
    }

    // The refusal button comes late: after 4.5 s for a chest or a picture, after 1 s for an
    // ordinary five-fold offer. The other offers do not need it, as their claim button takes the
    // coins without a video.
    if (IsDoubleCoinsLevel || IsChestLevel)
        After(IsBonusChunk || IsChestLevel ? 4.5f : 1.0f, [this] { SetActive(noThxRoot, true); });

    auto& routines = engine::Engine::Get().GetRoutines();
    routines.Stop(showCanvasRoutine);
    showCanvasRoutine = {};
    if (IsChestLevel && IsActiveAndEnabled()) {
        showCanvasRoutine = routines.WaitSeconds(*this, 1.0f, [this] {
            showCanvasRoutine = {};
            engine::GameObject* chest = Obj(chestObject);
            if (!chest) return;
            chest->SetActive(true);
            if (auto* controller = chest->GetComponent<ChestController>()) controller->ShowChest();
            VibroController::Vibrate(engine::HapticPattern::Success);
        });
    }
    // Counted after the offer is settled. Hide sets it to 0 after a chest level, so the next win
    // is decided with 0 and ChooseOffer cannot give two chests in a row.
    ++levelsCompleted;

    // Headless runs take the plain pay-out and move on at once.
    routines.Stop(autoClaim_);
    autoClaim_ = {};
    // A negative autoClaimAfter turns this off. On a chest level thisLevelCoins is still 0, so Pay
    // does nothing and the screen just moves on.
    if (autoClaimAfter >= 0.0f && IsActiveAndEnabled())
        autoClaim_ = routines.WaitSeconds(*this, autoClaimAfter, [this] {
            autoClaim_ = {};
            if (IsClaimClicked || movedOn_) return;
            IsClaimClicked = true;
            Pay(thisLevelCoins);
            MoveOn(false);
        });
}

void CongratScreen::Hide(bool immediately, Action action) {
    GUIScreen::Hide(immediately, std::move(action));
    SetActive(chestObject, false);
    if (IsChestLevel) levelsCompleted = 0;
    // Also drops a Pay or MoveOn that is still waiting.
    CancelDelays();
    auto& routines = engine::Engine::Get().GetRoutines();
    routines.Stop(showCanvasRoutine);
    showCanvasRoutine = {};
    routines.Stop(autoClaim_);
    autoClaim_ = {};
    routines.Stop(doubleWait_);
    doubleWait_ = {};
    if (CrossPromoBox* promo = _promo.Get()) promo->Hide();
}

void CongratScreen::AskRewarded(std::string_view place, void (CongratScreen::*handler)(bool)) {
    const std::uint32_t showing = showing_;
    // An answer for an earlier showing, or after the screen moved on, is dropped.
    ShowRewardedFor<CongratScreen>(
        place, *this, [handler](CongratScreen& screen, bool rewarded) { (screen.*handler)(rewarded); },
        [showing](const CongratScreen& screen) { return screen.showing_ == showing && !screen.movedOn_; });
}

// On a chest level one button has three jobs in turn: it opens the chest, then asks for the
// three-fold video if one is ready, or else takes what the chest gave.
void CongratScreen::ClaimButtonClicked() {
    if (IsChestLevel) {
        if (!IsChestOpened)
            OnOpenChestClicked();
        else if (IsChestDoubleReady)
            OnDoubleChestClicked();
        else
            NoThxClicked();
        return;
    }
    if (IsClaimClicked) return;
    SoundManager::Click();
    // Set before the video is asked for, so more taps are refused until the answer comes.
    IsClaimClicked = true;
    if (IsDoubleCoinsLevel) {
        AskRewarded(LEVEL_COINS_PLACE, &CongratScreen::OnLevelCoinsAnswer);
        return;
    }
    // Released again because TakeAndMoveOn returns at once while the flag is set.
    IsClaimClicked = false;
    TakeAndMoveOn();  // the tap has clicked already
}

// Without the reward the player still gets the level's plain coins. With it IsClaimClicked stays
// set, so neither button can start a second claim before the screen moves on.
void CongratScreen::OnLevelCoinsAnswer(bool rewarded) {
    if (!rewarded) {
        IsClaimClicked = false;
        TakeAndMoveOn();
        return;
    }
    // Multiplied in 64 bits and then capped: 30 coins become 150, while 500,000,000 would be
    // 2,500,000,000 and stops at 2,147,483,647.
    thisLevelCoins = static_cast<std::int32_t>(std::min<std::int64_t>(static_cast<std::int64_t>(thisLevelCoins) * 5,
                                                                      std::numeric_limits<std::int32_t>::max()));
    ShowCoins();
    SetActive(noThxRoot, false);
    PlaySound(false, "PtCoins");
    FlyCoins();
    After(0.3f, [this] { Pay(thisLevelCoins); });
    // Leaves well after the payment at 0.3 s, because MoveOn clears the pending win. No
    // interstitial follows a video the player has just watched.
    After(1.0f, [this] { MoveOn(false); });
}

void CongratScreen::OnOpenChestClicked() {
    if (IsClaimClicked) return;
    SoundManager::Click();
    IsClaimClicked = true;
    AskRewarded(OPEN_CHEST_PLACE, &CongratScreen::OnOpenChestAnswer);
}

void CongratScreen::OnOpenChestAnswer(bool rewarded) {
    // Freed for both outcomes: TakeAndMoveOn needs it clear, and so does the next tap on the
    // opened chest.
    IsClaimClicked = false;
    if (!rewarded) {
        // Show set thisLevelCoins to 0 for a chest level, so an unopened chest pays nothing and
        // the screen moves on almost at once.
        TakeAndMoveOn();
        return;
    }
    SetActive(chestRoot, false);
    if (engine::GameObject* chest = Obj(chestObject))
        if (auto* controller = chest->GetComponent<ChestController>()) controller->PlayOpen();
    PlaySound(true, "PtOpenBox");
    auto* unlocks = UnlocksManager::Instance();
    std::optional<SpongesUnlocks> skin = unlocks ? unlocks->GetNewRandomSponge() : std::nullopt;
    // Read before the count goes up below. The first chest gives a skin if one is still locked;
    // later chests, or a full collection, give coins.
    const bool firstChest = UnlocksManager::ChestOpenedCount() == 0;
    if (!skin || !firstChest) {
        thisLevelCoins = unlocks ? unlocks->ChestCoins() : 0;
        ShowCoins();
        for (engine::ObjectId o : disableOnChest) SetActive(o, true);
        SetActive(bonusChestText, false);
    } else {
        // The skin is owned here, in the same store write as the count and the level's paid
        // mark (both below), so a queued popup and a closed game can neither lose it nor play
        // (and pay) the level again.
        unlocks->UnlockNewSponge(skin->spongeMesh);
        auto args = std::make_shared<NewUnlockPopupArgs>();
        args->newSponge = *skin;
        engine::ComponentHandle<CongratScreen> self(this);
        const std::uint32_t showing = showing_;
        // Closing the popup is what moves this screen on, unless it has been shown again
        // meanwhile.
        args->OnClose = [self, showing] {
            if (CongratScreen* s = self.Get(); s && s->showing_ == showing) s->TakeAndMoveOn();
        };
        if (auto* popups = GUIPopupManager::Instance()) {
            popups->ShowPopupWithId(PopupId::NewUnlockPopup, args);
        } else {
            thisLevelCoins = 0;
        }
    }
    const std::int32_t opened = UnlocksManager::ChestOpenedCount();
    UnlocksManager::SetChestOpenedCount(opened < std::numeric_limits<std::int32_t>::max() ? opened + 1 : opened);
    // The chest is opened once: a start after this moves on instead of offering it again
    // (the count saturates: a stored INT_MAX stays).
    if (!IsBonusChunk) WriteStoredInt(keys::PAID_LEVEL, ChunkManager::CurrentPlayerLevel());
    WonLevel::Clear();
    IsChestOpened = true;
    IsChestDoubleReady = PublisherKit::isRewardedAvailable(DOUBLE_CHEST_PLACE);
    SetCaption(IsChestDoubleReady, IsChestDoubleReady ? " X3" : "");
    if (!IsChestDoubleReady) {
        // The delayed refusal button from Show may still be waiting. With no second video to
        // refuse, it would only repeat what the claim button now does.
        CancelDelays();
        SetActive(noThxRoot, false);
        WaitForDoubleChest();
    }
    // With no popup to report its closing, the skin's screen moves on by itself.
    if (skin && firstChest && !GUIPopupManager::Instance()) TakeAndMoveOn();
}

void CongratScreen::WaitForDoubleChest() {
    // The opening video has just used the loaded one; the three-fold offer comes as soon as
    // the next video is in, unless the player has taken the coins already.
    auto& routines = engine::Engine::Get().GetRoutines();
    routines.Stop(doubleWait_);
    doubleWait_ = {};
    if (!IsActiveAndEnabled()) return;
    // Starting at 0 makes the first step check at once; later checks are DOUBLE_CHEST_POLL seconds
    // apart.
    float wait = 0.0f;
    doubleWait_ = routines.Start(*this, [this, wait](float dt) mutable {
        // Returning true ends the wait: the offer has no use once the coins are being taken or the
        // screen has moved on.
        if (IsClaimClicked || movedOn_ || !IsChestOpened) return true;
        if ((wait -= dt) > 0.0f) return false;
        wait = DOUBLE_CHEST_POLL;
        if (!PublisherKit::isRewardedAvailable(DOUBLE_CHEST_PLACE)) return false;
        IsChestDoubleReady = true;
        SetCaption(true, " X3");
        // There are two choices again: the video for three times the coins, or the chest's reward
        // as it is.
        SetActive(noThxRoot, true);
        doubleWait_ = {};
        return true;
    });
}

void CongratScreen::OnDoubleChestClicked() {
    if (IsClaimClicked) return;
    SoundManager::Click();
    IsClaimClicked = true;
    AskRewarded(DOUBLE_CHEST_PLACE, &CongratScreen::OnDoubleChestAnswer);
}

// Both answers end the screen. Without the reward, thisLevelCoins keeps what the chest gave.
void CongratScreen::OnDoubleChestAnswer(bool rewarded) {
    IsClaimClicked = false;
    if (rewarded) {
        SetActive(chestRoot, false);
        auto* unlocks = UnlocksManager::Instance();
        // Worked out from the chest's coins and not from thisLevelCoins, which is 0 after a chest
        // that gave a skin. A chest worth 100 pays 300.
        thisLevelCoins = unlocks ? unlocks->ChestCoins() * 3 : 0;
        ShowCoins();
        SetCaption(false, {});
    }
    TakeAndMoveOn();
}

void CongratScreen::NoThxClicked() {
    if (IsClaimClicked || movedOn_) return;
    SoundManager::Click();
    TakeAndMoveOn();
}

// The shared way out for plain claims, refusals and opened chests. It runs once per showing, since
// it sets IsClaimClicked and refuses when that is already set; callers holding the flag must clear
// it first.
void CongratScreen::TakeAndMoveOn() {
    if (IsClaimClicked || movedOn_) return;
    IsClaimClicked = true;
    SetActive(noThxRoot, false);
    if (thisLevelCoins > 0) {
        PlaySound(false, "PtCoins");
        FlyCoins();
        // The coins are paid while they are still flying, well before the MoveOn set below.
        After(0.3f, [this] { Pay(thisLevelCoins); });
    }
    rateShowed_ = false;
    // From level 3 on the player may be asked for a rating. When that happens, MoveOn is told to
    // leave out the interstitial.
    if (ChunkManager::CurrentPlayerLevel() > 2) {
        rateShowed_ = PublisherKit::showCustomRateAppPopup();
        if (rateShowed_)
            if (auto* popups = GUIPopupManager::Instance()) popups->ShowPopupWithId(PopupId::RateUsPopup);
    }
    // With no coins to show there is nothing to wait for, so the screen leaves after 0.01 s in
    // place of 1 s.
    After(thisLevelCoins > 0 ? 1.0f : 0.01f, [this] { MoveOn(!rateShowed_); });
}

// Credits the coins at most once per showing. An amount of 0 or less changes nothing, not even the
// paid mark or the stored win.
void CongratScreen::Pay(std::int32_t coins) {
    if (paidOut_ || coins <= 0) return;
    paidOut_ = true;
    paid_ = coins;
    // A picture is recorded as won when its board is complete, so it never plays (nor pays)
    // again; an ordinary level is recorded here, in the same store write as the coins.
    const int level = ChunkManager::CurrentPlayerLevel();
    if (!IsBonusChunk) WriteStoredInt(keys::PAID_LEVEL, level);
    WonLevel::Clear();
    PlayerManager::AddCoins(coins);
    if (IsBonusChunk)
        engine::Log::Infof("paid a picture at level {}: {} coins", level, coins);
    else
        engine::Log::Infof("paid level {}: {} coins", level, coins);
}

// Leaves for the main screen and has the next board made. Only the first call counts, and from
// then on AskRewarded's answers are dropped too.
void CongratScreen::MoveOn(bool checkInterstitial) {
    if (movedOn_) return;
    movedOn_ = true;
    // With the next level's number, in the same store write: nothing is pending any more.
    WonLevel::Clear();
    if (auto* presets = PresetManager::Instance()) presets->ChangePreset();
    if (auto* screens = GUIScreenManager::Instance()) screens->ShowScreenWithId(ScreenId::Main);
    if (auto* flow = ChunkManager::Instance()) flow->GenerateNextChunk();
    // The level is read again here, after GenerateNextChunk has run, and not kept from before it.
    if (checkInterstitial && PastQuietLevels(ChunkManager::CurrentPlayerLevel()))
        PublisherKit::showInterstitial(INTERSTITIAL_PLACE, {});
}

void CongratScreen::FlyCoins() {
    if (CoinFlight* flight = coinFlight.Get()) flight->FlyCoins();
}

void CongratScreen::ShowOptionsClicked() {
    SoundManager::Click();
    if (auto* popups = GUIPopupManager::Instance()) popups->ShowPopupWithId(PopupId::SettingsPopup);
}

void CongratScreen::OpenGallery() {
    SoundManager::Click();
    if (auto* popups = GUIPopupManager::Instance()) popups->ShowPopupWithId(PopupId::CollectionPopup);
}

void CongratScreen::OpenShop() {
    SoundManager::Click();
    if (auto* popups = GUIPopupManager::Instance()) popups->ShowPopupWithId(PopupId::ShopPopup);
}

// Every handle and id set up in the scene needs its line here, disableOnChest entry by entry.
void CongratScreen::RemapReferences(const engine::ObjectRemap& remap) {
    levelCompleteText.Remap(remap);
    levelCoinsCount.Remap(remap);
    claimBtnText.Remap(remap);
    _promo.Remap(remap);
    coinFlight.Remap(remap);
    socialButtons.Remap(remap);
    for (engine::ObjectId* o : {&claimWatchRoot, &noThxRoot, &bonusChestText, &chestRoot, &chestObject})
        engine::Remap(remap, *o);
    for (auto& o : disableOnChest) engine::Remap(remap, o);
}

}  // namespace game
