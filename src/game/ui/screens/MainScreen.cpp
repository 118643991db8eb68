#include "game/ui/screens/MainScreen.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Text.hpp"
#include "game/board/BonusChunk.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "game/publisher/RewardedAnswer.hpp"
#include "game/sound/SoundManager.hpp"
#include "game/ui/framework/ExtensionMethods.hpp"
#include "game/ui/framework/GUIPopupManager.hpp"
#include "game/ui/framework/GUIScreenManager.hpp"

namespace game {

namespace {
void OpenPopup(PopupId id) {
    SoundManager::Click();
    if (auto* popups = GUIPopupManager::Instance()) popups->ShowPopupWithId(id);
}
}  // namespace

engine::GameObject* MainScreen::SkipRoot() const {
    return GetScene().Find(skipRoot);
}

void MainScreen::OnEnable() {
    levelToken_ = ChunkManager::OnLevelChanged().Subscribe([this] { OnLevelChanged(); });
    textsToken_ = PublisherKit::OnTextsChanged().Subscribe([this] { OnLevelChanged(); });
    // The level or the texts may have changed while the screen was hidden (English standing
    // in for a missing font pack while the loading screen showed).
    OnLevelChanged();
}

void MainScreen::OnDisable() {
    ChunkManager::OnLevelChanged().Unsubscribe(levelToken_);
    levelToken_ = 0;
    PublisherKit::OnTextsChanged().Unsubscribe(textsToken_);
    textsToken_ = 0;
}

void MainScreen::RemapReferences(const engine::ObjectRemap& remap) {
    currentLevel.Remap(remap);
    engine::Remap(remap, skipRoot);
}

void MainScreen::Show(bool immediately, Action action) {
    auto& tweens = engine::Engine::Get().GetTweens();
    if (engine::GameObject* root = SkipRoot()) {
        // Also drops a 10-second check still pending from an earlier show.
        tweens.Cancel(*root);
        root->SetActive(false);
    }
    // A new showing offers the skip afresh; an answer still owed no longer holds the button.
    skipPending_ = false;
    ++skipRequest_;
    engine::Engine::Get().GetRoutines().Stop(skipWait_);
    skipWait_ = {};
    GUIScreen::Show(immediately, std::move(action));
    OnLevelChanged();
    if (engine::GameObject* root = SkipRoot()) {
        engine::ComponentHandle<MainScreen> self(this);
        tweens.DelayedCall(root, SKIP_DELAY, [self] {
            if (MainScreen* screen = self.Get(); screen && !screen->CheckSkipBtn()) screen->CheckSkipWithRoutine();
        });
    }
}

void MainScreen::Hide(bool immediately, Action action) {
    GUIScreen::Hide(immediately, std::move(action));
    engine::Engine::Get().GetRoutines().Stop(checkSkipRoutine);
    checkSkipRoutine = {};
}

void MainScreen::OnLevelChanged() {
    engine::Text* label = currentLevel.Get();
    if (!label) return;
    auto* flow = ChunkManager::Instance();
    if (flow && dynamic_cast<BonusChunk*>(flow->CurrentChunk())) {
        label->text = ExtensionMethods::Translate("BONUS LEVEL!", "bonusLvlText");
    } else {
        label->text =
            ExtensionMethods::Translate("LEVEL", "lvlText") + " " + std::to_string(ChunkManager::CurrentPlayerLevel());
    }
}

bool MainScreen::CheckSkipBtn() {
    engine::GameObject* root = SkipRoot();
    if (!root) return false;
    auto& tweens = engine::Engine::Get().GetTweens();
    tweens.Cancel(*root);
    auto* flow = ChunkManager::Instance();
    Chunk* board = flow ? flow->CurrentChunk() : nullptr;
    const bool offer = !skipPending_ && board && !board->Completed() && PublisherKit::isRewardedAvailable(SKIP_PLACE);
    if (!offer) {
        root->SetActive(false);
        return false;
    }
    root->SetLocalScale(engine::Vec3(0.0f));
    root->SetActive(true);
    tweens.Scale(*root, engine::Vec3(1.0f), SKIP_POP_SECONDS).SetEase(engine::Ease::OutBack);
    return true;
}

void MainScreen::CheckSkipWithRoutine() {
    auto& routines = engine::Engine::Get().GetRoutines();
    routines.Stop(checkSkipRoutine);
    checkSkipRoutine = {};
    // A poll belongs to the screen: none starts while the screen is inactive.
    if (!IsActiveAndEnabled()) return;
    checkSkipRoutine = routines.Start(*this, [this, firstFrame = true, waited = 0.0f](float dt) mutable {
        if (firstFrame) {
            firstFrame = false;
        } else {
            waited += dt;
            if (waited < SKIP_POLL) return false;
        }
        waited = 0.0f;
        return CheckSkipBtn();
    });
}

void MainScreen::OnSkipClick() {
    SoundManager::Click();
    if (skipPending_) return;  // a double tap asks once
    auto* flow = ChunkManager::Instance();
    Chunk* board = flow ? flow->CurrentChunk() : nullptr;
    if (!board || board->Completed()) return;
    skipPending_ = true;
    const engine::ObjectId asked = board->OwnerId();
    const std::uint32_t request = ++skipRequest_;
    if (engine::GameObject* root = SkipRoot()) {
        engine::Engine::Get().GetTweens().Cancel(*root);
        root->SetActive(false);
    }
    auto& routines = engine::Engine::Get().GetRoutines();
    routines.Stop(checkSkipRoutine);
    checkSkipRoutine = {};
    // A network that never answers must not take the button away for good; the request
    // still counts if its answer comes later.
    routines.Stop(skipWait_);
    skipWait_ = routines.WaitSeconds(*this, SKIP_ANSWER_WAIT, [this] {
        skipWait_ = {};
        skipPending_ = false;
        if (!CheckSkipBtn()) CheckSkipWithRoutine();
    });
    ShowRewardedFor<MainScreen>(SKIP_PLACE, *this, [request, asked](MainScreen& screen, bool rewarded) {
        screen.OnSkipAnswer(request, asked, rewarded);
    });
}

void MainScreen::OnSkipAnswer(std::uint32_t request, engine::ObjectId askedOn, bool rewarded) {
    if (rewarded) {
        // Only for the board it was asked on, still unfinished, with this screen up.
        auto* flow = ChunkManager::Instance();
        Chunk* board = flow ? flow->CurrentChunk() : nullptr;
        const bool sameBoard = board && board->OwnerId() == askedOn && !board->Completed();
        const bool shown = IsActiveAndEnabled() && GUIScreenManager::CurrentScreenId == ScreenId::Main;
        if (sameBoard && shown) flow->CompleteLevelOnSkip();
    }
    if (request != skipRequest_ || !skipPending_) return;  // the button no longer waits for it
    skipPending_ = false;
    engine::Engine::Get().GetRoutines().Stop(skipWait_);
    skipWait_ = {};
    if (!rewarded && !CheckSkipBtn()) CheckSkipWithRoutine();
}

void MainScreen::OpenGallery() {
    OpenPopup(PopupId::CollectionPopup);
}

void MainScreen::OpenShop() {
    OpenPopup(PopupId::ShopPopup);
}

void MainScreen::ShowOptionsClicked() {
    OpenPopup(PopupId::SettingsPopup);
}

}  // namespace game
