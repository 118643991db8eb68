#include "game/ui/screens/CongratScreen.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Haptics.hpp"
#include "engine/core/Links.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiTweens.hpp"
#include "game/board/Chunk.hpp"
#include "game/progress/PlayerManager.hpp"
#include "game/progress/StoredKeys.hpp"
#include "game/progress/UnlocksManager.hpp"
#include "game/progression/ChestController.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/progression/IsMultipleOf.hpp"
#include "game/progression/PresetManager.hpp"
#include "game/publisher/CrossPromoBox.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "game/sound/SoundManager.hpp"
#include "game/ui/framework/ExtensionMethods.hpp"
#include "game/ui/framework/GUIPopupManager.hpp"
#include "game/ui/framework/GUIScreenManager.hpp"
#include "game/ui/popups/NewUnlockPopup.hpp"
#include "game/ui/popups/VibroController.hpp"

namespace game {

namespace {

std::string Claim() {
    return ExtensionMethods::Translate("CLAIM", "claimBtn");
}

}  // namespace

int CongratScreen::FBClicked() {
    return ReadStoredInt(keys::SOC_FB_CLICKED);
}
void CongratScreen::SetFBClicked(int value) {
    WriteStoredInt(keys::SOC_FB_CLICKED, value);
}
int CongratScreen::InstaClicked() {
    return ReadStoredInt(keys::SOC_INSTA_CLICKED);
}
void CongratScreen::SetInstaClicked(int value) {
    WriteStoredInt(keys::SOC_INSTA_CLICKED, value);
}

engine::GameObject* CongratScreen::Obj(engine::ObjectId objectId) const {
    return GetScene().Find(objectId);
}

void CongratScreen::SetActive(engine::ObjectId objectId, bool active) const {
    if (engine::GameObject* o = Obj(objectId)) o->SetActive(active);
}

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

void CongratScreen::Show(bool immediately, Action action) {
    ++showing_;
    movedOn_ = paidOut_ = rateShowed_ = false;
    paid_ = 0;
    const int level = ChunkManager::CurrentPlayerLevel();
    const bool a = PublisherKit::isRewardedAvailable(LEVEL_COINS_PLACE);
    SetActive(_socFbRoot, FBClicked() == 0);
    SetActive(_socInstaRoot, InstaClicked() == 0);
    CancelDelays();
    IsClaimClicked = false;
    GUIScreen::Show(immediately, std::move(action));
    if (level > 3) PublisherKit::showBanner();

    const bool b = PublisherKit::isRewardedAvailable(OPEN_CHEST_PLACE);
    IsChestOpened = IsChestDoubleReady = false;
    auto* flow = ChunkManager::Instance();
    const int period = flow ? flow->BonusEveryChunk() : 0;
    IsChestLevel = b && levelsCompleted > 0 && level > 0 && IsMultipleOf(static_cast<std::int64_t>(level) - 1, period);
    SetActive(chestRoot, IsChestLevel);

    Chunk* board = flow ? flow->CurrentChunk() : nullptr;
    IsBonusChunk = board && board->IsBonus();
    IsDoubleCoinsLevel = (PublisherKit::gameConfig().xcoinsalways != 0 || IsBonusChunk) && a && level > 3;

    SetActive(noThxRoot, false);
    SetCaption(false, {});
    thisLevelCoins = board ? board->FinalChunkCoins() : 0;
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
        if (level > 3 && level % 5 != 0)
            if (CrossPromoBox* promo = _promo.Get()) promo->Show();
    }

    if (engine::Text* title = levelCompleteText.Get()) {
        const std::string number = std::to_string(level);
        title->text = IsBonusChunk
                          ? ExtensionMethods::Translate("BONUS LEVEL\nCOMPLETE!", "bonusLvlComplete")
                          : ExtensionMethods::Translate("LEVEL " + number + "\nCOMPLETE!", "lvlComplete", number);
    }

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
    ++levelsCompleted;

    // Headless runs take the plain pay-out and move on at once.
    routines.Stop(autoClaim_);
    autoClaim_ = {};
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
    engine::ComponentHandle<CongratScreen> self(this);
    const std::uint32_t showing = showing_;
    PublisherKit::showRewarded(place, [self, showing, handler](bool rewarded) {
        if (!engine::Engine::TryGet()) return;
        CongratScreen* s = self.Get();
        // An answer for an earlier showing, or after the screen moved on, is dropped.
        if (!s || s->showing_ != showing || s->movedOn_) return;
        (s->*handler)(rewarded);
    });
}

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
    IsClaimClicked = true;
    if (IsDoubleCoinsLevel) {
        AskRewarded(LEVEL_COINS_PLACE, &CongratScreen::OnLevelCoinsAnswer);
        return;
    }
    IsClaimClicked = false;
    NoThxClicked();
}

void CongratScreen::OnLevelCoinsAnswer(bool rewarded) {
    if (!rewarded) {
        IsClaimClicked = false;
        NoThxClicked();
        return;
    }
    thisLevelCoins = static_cast<std::int32_t>(std::min<std::int64_t>(static_cast<std::int64_t>(thisLevelCoins) * 5,
                                                                      std::numeric_limits<std::int32_t>::max()));
    ShowCoins();
    SetActive(noThxRoot, false);
    PlaySound(false, "PtCoins");
    FlyCoins();
    After(0.3f, [this] { Pay(thisLevelCoins); });
    After(1.0f, [this] { MoveOn(false); });
}

void CongratScreen::OnOpenChestClicked() {
    if (IsClaimClicked) return;
    SoundManager::Click();
    IsClaimClicked = true;
    AskRewarded(OPEN_CHEST_PLACE, &CongratScreen::OnOpenChestAnswer);
}

void CongratScreen::OnOpenChestAnswer(bool rewarded) {
    IsClaimClicked = false;
    if (!rewarded) {
        NoThxClicked();
        return;
    }
    SetActive(chestRoot, false);
    if (engine::GameObject* chest = Obj(chestObject))
        if (auto* controller = chest->GetComponent<ChestController>()) controller->PlayOpen();
    PlaySound(true, "PtOpenBox");
    auto* unlocks = UnlocksManager::Instance();
    std::optional<SpongesUnlocks> skin = unlocks ? unlocks->GetNewRandomSponge() : std::nullopt;
    const bool firstChest = UnlocksManager::ChestOpenedCount() == 0;
    if (!skin || !firstChest) {
        thisLevelCoins = unlocks ? unlocks->ChestCoins() : 0;
        ShowCoins();
        for (engine::ObjectId o : disableOnChest) SetActive(o, true);
        SetActive(bonusChestText, false);
    } else {
        // The skin is owned here, in the same store write as the count, so a queued popup
        // and a closed game cannot lose it.
        unlocks->UnlockNewSponge(skin->spongeMesh);
        auto args = std::make_shared<NewUnlockPopupArgs>();
        args->newSponge = *skin;
        engine::ComponentHandle<CongratScreen> self(this);
        const std::uint32_t showing = showing_;
        args->OnClose = [self, showing] {
            if (CongratScreen* s = self.Get(); s && s->showing_ == showing) s->NoThxClicked();
        };
        if (auto* popups = GUIPopupManager::Instance()) {
            popups->ShowPopupWithId(PopupId::NewUnlockPopup, args);
        } else {
            thisLevelCoins = 0;
        }
    }
    UnlocksManager::SetChestOpenedCount(UnlocksManager::ChestOpenedCount() + 1);
    IsChestOpened = true;
    IsChestDoubleReady = PublisherKit::isRewardedAvailable(DOUBLE_CHEST_PLACE);
    SetCaption(IsChestDoubleReady, IsChestDoubleReady ? " X3" : "");
    if (!IsChestDoubleReady) {
        CancelDelays();
        SetActive(noThxRoot, false);
        WaitForDoubleChest();
    }
    // With no popup to report its closing, the skin's screen moves on by itself.
    if (skin && firstChest && !GUIPopupManager::Instance()) NoThxClicked();
}

void CongratScreen::WaitForDoubleChest() {
    // The opening video has just used the loaded one; the three-fold offer comes as soon as
    // the next video is in, unless the player has taken the coins already.
    auto& routines = engine::Engine::Get().GetRoutines();
    routines.Stop(doubleWait_);
    doubleWait_ = {};
    if (!IsActiveAndEnabled()) return;
    float wait = 0.0f;
    doubleWait_ = routines.Start(*this, [this, wait](float dt) mutable {
        if (IsClaimClicked || movedOn_ || !IsChestOpened) return true;
        if ((wait -= dt) > 0.0f) return false;
        wait = DOUBLE_CHEST_POLL;
        if (!PublisherKit::isRewardedAvailable(DOUBLE_CHEST_PLACE)) return false;
        IsChestDoubleReady = true;
        SetCaption(true, " X3");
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

void CongratScreen::OnDoubleChestAnswer(bool rewarded) {
    IsClaimClicked = false;
    if (rewarded) {
        SetActive(chestRoot, false);
        auto* unlocks = UnlocksManager::Instance();
        thisLevelCoins = unlocks ? unlocks->ChestCoins() * 3 : 0;
        ShowCoins();
        SetCaption(false, {});
    }
    NoThxClicked();
}

void CongratScreen::NoThxClicked() {
    if (IsClaimClicked || movedOn_) return;
    SoundManager::Click();
    IsClaimClicked = true;
    SetActive(noThxRoot, false);
    if (thisLevelCoins > 0) {
        PlaySound(false, "PtCoins");
        FlyCoins();
        After(0.3f, [this] { Pay(thisLevelCoins); });
    }
    rateShowed_ = false;
    if (ChunkManager::CurrentPlayerLevel() > 2) {
        rateShowed_ = PublisherKit::showCustomRateAppPopup();
        if (rateShowed_)
            if (auto* popups = GUIPopupManager::Instance()) popups->ShowPopupWithId(PopupId::RateUsPopup);
    }
    After(thisLevelCoins > 0 ? 1.0f : 0.01f, [this] { MoveOn(!rateShowed_); });
}

void CongratScreen::Pay(std::int32_t coins) {
    if (paidOut_ || coins <= 0) return;
    paidOut_ = true;
    paid_ = coins;
    // A picture is recorded as won when its board is complete, so it never plays (nor pays)
    // again; an ordinary level is recorded here, in the same store write as the coins.
    if (!IsBonusChunk) WriteStoredInt(keys::PAID_LEVEL, ChunkManager::CurrentPlayerLevel());
    PlayerManager::AddCoins(coins);
}

void CongratScreen::MoveOn(bool checkInterstitial) {
    if (movedOn_) return;
    movedOn_ = true;
    if (auto* presets = PresetManager::Instance()) presets->ChangePreset();
    if (auto* screens = GUIScreenManager::Instance()) screens->ShowScreenWithId(ScreenId::Main);
    if (auto* flow = ChunkManager::Instance()) flow->GenerateNextChunk();
    if (checkInterstitial && ChunkManager::CurrentPlayerLevel() > 3)
        PublisherKit::showInterstitial(INTERSTITIAL_PLACE, {});
}

void CongratScreen::FlyCoins() {
    engine::GameObject* coinTemplate = Obj(coinTemplateLink);
    engine::GameObject* start = Obj(coinsTemplateStart);
    if (!coinTemplate || !start) return;
    auto* startRect = start->GetComponent<engine::RectTransform>();
    if (!startRect) return;
    auto& scene = GetScene();
    auto& tweens = engine::Engine::Get().GetTweens();
    auto& random = engine::Engine::Get().GetRandom();
    // A pool entry whose copy was destroyed is made again in its place.
    for (std::size_t i = 0; i < static_cast<std::size_t>(MAX_FLYING_COINS); ++i) {
        engine::GameObject* coin = i < _generatedCoins.size() ? scene.Find(_generatedCoins[i]) : nullptr;
        if (!coin) {
            coin = &scene.Instantiate(*coinTemplate, coinTemplate->Parent());
            if (i < _generatedCoins.size())
                _generatedCoins[i] = coin->Id();
            else
                _generatedCoins.push_back(coin->Id());
        }
        auto* rect = coin->GetComponent<engine::RectTransform>();
        if (!rect) continue;
        tweens.Cancel(*coin);
        coin->SetLocalScale({1.0f, 1.0f, 1.0f});
        rect->SetWorldPosition(startRect->WorldPosition());
        const engine::Vec3 target =
            rect->anchoredPosition + engine::Vec3(static_cast<float>(random.Range(-200, 200)),
                                                  static_cast<float>(random.Range(-200, 200)), 0.0f);
        coin->SetActive(true);
        engine::ComponentHandle<CongratScreen> self(this);
        const engine::ObjectId coinId = coin->Id();
        const float delay = static_cast<float>(i) * 0.03f;
        engine::UiTweens::MoveAnchored(*rect, target, 0.3f)
            .SetEase(engine::Ease::OutCubic)
            .SetOnComplete([self, coinId, delay] {
                CongratScreen* s = self.Get();
                engine::GameObject* c = s ? s->Obj(coinId) : nullptr;
                auto* r = c ? c->GetComponent<engine::RectTransform>() : nullptr;
                if (!r) return;
                // Towards where the balance label is at each step, so a label that moved
                // meanwhile is still where the coin lands.
                const engine::Vec3 from = r->WorldPosition();
                const engine::ObjectId finish = s->coinTemplateFinish;
                engine::Engine::Get()
                    .GetTweens()
                    .Value(c, 0.0f, 1.0f, 0.5f,
                           [self, coinId, from, finish](float t) {
                               CongratScreen* screen = self.Get();
                               engine::GameObject* coinObject = screen ? screen->Obj(coinId) : nullptr;
                               engine::GameObject* end = screen ? screen->Obj(finish) : nullptr;
                               auto* cr = coinObject ? coinObject->GetComponent<engine::RectTransform>() : nullptr;
                               auto* er = end ? end->GetComponent<engine::RectTransform>() : nullptr;
                               if (!cr) return;
                               const engine::Vec3 to = er ? er->WorldPosition() : from;
                               cr->SetWorldPosition(from + (to - from) * t);
                           })
                    .SetEase(engine::Ease::OutCubic)
                    .SetDelay(delay)
                    .SetOnComplete([self, coinId] {
                        CongratScreen* screen = self.Get();
                        engine::GameObject* coinObject = screen ? screen->Obj(coinId) : nullptr;
                        if (!coinObject) return;
                        screen->PlayVibroCoins();
                        engine::Engine::Get().GetTweens().Cancel(*coinObject);
                        coinObject->SetActive(false);
                    });
            });
    }
}

void CongratScreen::PlayVibroCoins() {
    VibroController::Vibrate(engine::HapticPattern::Selection);
}

void CongratScreen::OpenSocial(const std::string& appLink, const std::string& webLink) const {
    // A browser blocks a second window, so the web link is tried only when the app link
    // could not open.
    if (!appLink.empty() && engine::Links::Open(appLink)) return;
    if (!webLink.empty()) engine::Links::Open(webLink);
}

void CongratScreen::PublisherFacebookClicked() {
    SoundManager::Click();
    OpenSocial(fbAppLink, fbWebLink);
    if (FBClicked() == 0) {
        SetActive(_socFbRoot, false);
        SetFBClicked(1);  // with the coins in one store write
        PlayerManager::AddCoins(SOCIAL_COINS);
    }
}

void CongratScreen::PublisherInstagramClicked() {
    SoundManager::Click();
    OpenSocial(instaAppLink, instaWebLink);
    if (InstaClicked() == 0) {
        SetActive(_socInstaRoot, false);
        SetInstaClicked(1);
        PlayerManager::AddCoins(SOCIAL_COINS);
    }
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

void CongratScreen::RemapReferences(const engine::ObjectRemap& remap) {
    levelCompleteText.Remap(remap);
    levelCoinsCount.Remap(remap);
    claimBtnText.Remap(remap);
    _promo.Remap(remap);
    for (engine::ObjectId* o :
         {&claimWatchRoot, &noThxRoot, &coinTemplateLink, &coinTemplateFinish, &coinsTemplateStart, &bonusChestText,
          &chestRoot, &_socFbRoot, &_socInstaRoot, &chestObject})
        engine::Remap(remap, *o);
    for (auto& o : disableOnChest) engine::Remap(remap, o);
}

}  // namespace game
