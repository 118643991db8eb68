/*
 * Fills the shop's grid from the skin catalogue, keeps the buy button's colour in step with the
 * balance, offers a rewarded video when one is loaded and plays the roll after a purchase. Show
 * ends any old roll before GenerateItems builds _generatedItems, the list that touches, scrolling
 * and the roll all work from. OnUnlockRandomClicked buys first, then sets timers that lead through
 * Landing to FinishRoll, with rolling_ and rollWon_ carrying the result between them. Callbacks
 * hold handles to cells and not pointers, because a cell can be destroyed before its callback
 * runs.
 */
#include "game/ui/popups/ShopPopup.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiTweens.hpp"
#include "game/progress/PlayerManager.hpp"
#include "game/progress/UnlocksManager.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "game/publisher/RewardedAnswer.hpp"
#include "game/sound/SoundManager.hpp"
#include "game/sponge/CharacterManager.hpp"
#include "game/ui/framework/GUIPopupManager.hpp"

namespace game {

void ShopPopup::OnEnable() {
    coinsToken_ =
        PlayerManager::OnCoinsChanged().Subscribe([this](std::int32_t p, std::int32_t c) { OnCoinsChanged(p, c); });
}

void ShopPopup::OnDisable() {
    // The subscribed lambda holds a bare `this`, so the subscription must not outlive the enabled
    // state.
    PlayerManager::OnCoinsChanged().Unsubscribe(coinsToken_);
    coinsToken_ = 0;
}

void ShopPopup::RemapReferences(const engine::ObjectRemap& remap) {
    // The base class remaps its own references first. _generatedItems and lastClicked have no line
    // here because GenerateItems fills them at run time; a new reference field set up in the scene
    // would need one.
    GUIPopup::RemapReferences(remap);
    unlockBtnImage.Remap(remap);
    _spongeItemLink.Remap(remap);
    _fakeItemLink.Remap(remap);
    for (auto& root : videoAvailableRoots) engine::Remap(remap, root);
    charCost.Remap(remap);
    videoCoins.Remap(remap);
    scrollSize.Remap(remap);
    conterRect.Remap(remap);
    for (auto& button : lockButtons) button.Remap(remap);
}

void ShopPopup::Show(const PopupArgsPtr& args, bool immediately, Action action) {
    // A roll left running (the popup switched off under it) ends before the cells are made,
    // so they show the won skin as owned and current.
    FinishRoll(false);
    LockButtons(true);
    lastClicked.Reset();
    auto* unlocks = UnlocksManager::Instance();
    // With no unlocks manager both labels read 0.
    if (engine::Text* cost = charCost.Get()) cost->text = std::to_string(unlocks ? unlocks->SpongeCostCoins() : 0);
    if (engine::Text* video = videoCoins.Get()) video->text = std::to_string(unlocks ? unlocks->ShopVideoCoins() : 0);
    GUIPopup::Show(args, immediately, std::move(action));
    GenerateItems();
    // The poll starts only on an active and enabled popup, so it is asked for after the base Show,
    // and only when no video is ready now.
    if (!CheckCoinsWatchButton()) CheckCoinsWithRoutine();
    OnCoinsChanged(0, 0);
}

void ShopPopup::Hide(bool immediately, Action action) {
    GUIPopup::Hide(immediately, std::move(action));
    // Runs before ClearItems, while the won cell can still be found and its own click action can
    // select it. After ClearItems the roll would end through the branch for missing cells.
    FinishRoll(false);
    ClearItems();
    engine::Engine::Get().GetRoutines().Stop(checkCoinsRoutine);
    checkCoinsRoutine = {};
    // Also drops the FinishRoll(true) that Landing has waiting on the popup's own object.
    engine::Engine::Get().GetTweens().Cancel(Owner());
}

// Empties the grid and forgets the selection. Each cell's tweens are cancelled first, so no
// pending flash or punch runs on an object that is about to go. Handles whose cell is already gone
// are skipped, and an empty list does no harm, so both Hide and GenerateItems can call it freely.
void ShopPopup::ClearItems() {
    auto& tweens = engine::Engine::Get().GetTweens();
    for (std::size_t i = _generatedItems.size(); i-- > 0;) {
        SpongeItem* cell = _generatedItems[i].Get();
        if (!cell) continue;
        tweens.Cancel(cell->Owner());
        // Out of the grid at once; the object itself goes at the end of the frame.
        cell->Owner().SetActive(false);
        GetScene().Destroy(cell->Owner());
    }
    _generatedItems.clear();
    lastClicked.Reset();
}

// Both arguments are ignored: the balance, the price and the skins left are read afresh, which is
// why other methods call this with zeros just to refresh the colour.
void ShopPopup::OnCoinsChanged(std::int32_t /*prev*/, std::int32_t /*coins*/) {
    engine::Image* image = unlockBtnImage.Get();
    if (!image) return;
    auto* unlocks = UnlocksManager::Instance();
    // Having exactly the price is enough: with a price of 100, 100 coins light the button and 99
    // do not. The drawn skin is thrown away; it only tells whether a locked one is left.
    const bool can =
        unlocks && PlayerManager::Coins() >= unlocks->SpongeCostCoins() && unlocks->GetNewRandomSponge().has_value();
    image->color = can ? canClickUnlock : cantClickUnlock;
}

// Shows or hides the video roots and returns whether the offer stands, which the poll uses as its
// signal to stop. A video still waiting for its answer counts as unavailable.
bool ShopPopup::CheckCoinsWatchButton() {
    const bool available = !videoPending_ && PublisherKit::isRewardedAvailable(VIDEO_PLACE);
    for (engine::ObjectId rootId : videoAvailableRoots)
        if (engine::GameObject* root = GetScene().Find(rootId)) root->SetActive(available);
    return available;
}

void ShopPopup::CheckCoinsWithRoutine() {
    auto& routines = engine::Engine::Get().GetRoutines();
    // Stops an earlier poll first, so two never run side by side.
    routines.Stop(checkCoinsRoutine);
    checkCoinsRoutine = {};
    if (!IsActiveAndEnabled()) return;  // an inactive popup runs no routine
    // A step that returns true ends the routine. The first step is skipped and its dt not counted;
    // with steps of 0.25 s the second brings `waited` to 0.25 and the third to 0.5, when the check
    // runs. The poll goes on until a video is available or Hide stops it.
    checkCoinsRoutine = routines.Start(*this, [this, firstFrame = true, waited = 0.0f](float dt) mutable {
        if (firstFrame) {
            firstFrame = false;
            return false;
        }
        waited += dt;
        if (waited < CHECK_COINS_POLL) return false;
        waited = 0.0f;
        return CheckCoinsWatchButton();
    });
}

void ShopPopup::OnVideoWatchForCoinsClicked() {
    SoundManager::Click();
    if (videoPending_) return;  // one video at a time, however fast the taps
    // Set before the check below, so that check hides the offer at once.
    videoPending_ = true;
    CheckCoinsWatchButton();
    ShowRewardedFor<ShopPopup>(
        VIDEO_PLACE, *this,
        [](ShopPopup& shop, bool) {
            // Cleared before the check, which would otherwise report no video and start the poll
            // for nothing.
            shop.videoPending_ = false;
            if (!shop.CheckCoinsWatchButton()) shop.CheckCoinsWithRoutine();
        },
        {},
        // The reward is the player's even when the shop has been closed meanwhile.
        [](bool rewarded) {
            // The amount is read when the answer arrives, and this callback takes no shop, so it
            // does not depend on the popup.
            if (rewarded)
                if (auto* unlocks = UnlocksManager::Instance()) PlayerManager::AddCoins(unlocks->ShopVideoCoins());
        });
}

void ShopPopup::ClosePopup() {
    SoundManager::Click();
    if (auto* popups = GUIPopupManager::Instance()) popups->CloseCurrentPopup();
}

// Rebuilds the grid in catalogue order, with the placeholder last. A cell's place in
// _generatedItems is the index ScrollTargetFor turns into a row, so the order of the list has to
// match the order on screen.
void ShopPopup::GenerateItems() {
    ClearItems();
    auto* unlocks = UnlocksManager::Instance();
    engine::Scene& scene = GetScene();
    // Clones a template beside itself, under the same parent. The copy is switched on and its
    // scale set to 1 whatever the template's state was.
    auto copy = [&](SpongeItem& link, const std::string& name) -> SpongeItem* {
        engine::GameObject& o = scene.Instantiate(link.Owner(), link.Owner().Parent());
        o.SetName(name);
        o.SetActive(true);
        o.SetLocalScale(engine::Vec3(1.0f));
        auto* cell = o.GetComponent<SpongeItem>();
        // The copy's button calls its own cell, not the template's.
        if (auto* button = o.GetComponent<engine::Button>(); button && cell) {
            engine::ComponentHandle<SpongeItem> handle(cell);
            button->AddListener("OnItemClicked", [handle] {
                if (SpongeItem* c = handle.Get()) c->OnItemClicked();
            });
        }
        return cell;
    };
    if (SpongeItem* link = _spongeItemLink.Get(); link && unlocks) {
        const std::string current = unlocks->CurrentSpongeName();
        for (const auto& entry : unlocks->SpongesUnlocks()) {
            SpongeItem* cell = copy(*link, entry.spongeMesh);
            if (!cell) continue;
            const auto& owned = unlocks->UnlockedSponges();
            cell->Init(std::find(owned.begin(), owned.end(), entry.spongeMesh) != owned.end(), entry);
            // Remembers the worn skin's cell, so the next touch can deselect it and the scroll
            // below has a target. If the worn skin is not in the catalogue, lastClicked stays
            // empty and nothing scrolls.
            if (entry.spongeMesh == current) lastClicked = cell;
            engine::ComponentHandle<SpongeItem> handle(cell);
            cell->OnClickAction = [this, handle] {
                if (SpongeItem* c = handle.Get()) CellTouched(*c);
            };
            _generatedItems.emplace_back(cell);
        }
    }
    if (SpongeItem* fake = _fakeItemLink.Get()) {
        if (SpongeItem* cell = copy(*fake, "placeholder")) {
            // The placeholder gets an empty action and no Init call. It still joins the list, so
            // ClearItems removes it with the rest.
            cell->OnClickAction = [] {};
            _generatedItems.emplace_back(cell);
        }
    }
    ScrollToCurrentSponge(lastClicked.Get(), true);
}

void ShopPopup::CellTouched(SpongeItem& cell) {
    if (rolling_ || !cell.IsUnlocked()) return;  // the roll chooses the selection while it runs
    // Deselecting comes before selecting, so touching the selected cell again leaves it selected.
    if (SpongeItem* last = lastClicked.Get()) last->SelectItem(false);
    cell.SelectItem(true);
    cell.TryChangeMesh();
    lastClicked = &cell;
}

// Returns how far the content must move for the bottom of the cell's row to reach the bottom of
// the view, with three cells to a row. With the default sizes, index 7 is in row 2, whose bottom
// is 3 * 240 + 3 * 40 = 840; a view 600 high gives 240. Index 0 ends at 280, which already fits,
// so the result is 0. With no view the visible height counts as 0.
float ShopPopup::ScrollTargetFor(int index) const {
    const int row = index / 3;
    const float bottom = static_cast<float>((row + 1) * gridSize + (row + 1) * gridSpaceY);
    const engine::RectTransform* view = scrollSize.Get();
    const float visible = view ? view->sizeDelta.y : 0.0f;
    return bottom > visible ? bottom - visible : 0.0f;
}

// Does nothing for a null cell, a cell that is not in the grid or a missing content rect.
// `instant` jumps, for a grid just built; otherwise the content glides for half a second, for the
// roll.
void ShopPopup::ScrollToCurrentSponge(SpongeItem* spongeItem, bool instant) {
    if (!spongeItem) return;
    const auto it = std::find_if(_generatedItems.begin(), _generatedItems.end(),
                                 [&](const engine::ComponentHandle<SpongeItem>& h) { return h.Get() == spongeItem; });
    engine::RectTransform* content = conterRect.Get();
    if (it == _generatedItems.end() || !content) return;
    const float target = ScrollTargetFor(static_cast<int>(it - _generatedItems.begin()));
    // Our layout runs y down: content scrolled up by `target` sits at -target.
    const engine::Vec3 to{content->anchoredPosition.x, -target, content->anchoredPosition.z};
    auto& tweens = engine::Engine::Get().GetTweens();
    if (instant) {
        tweens.Cancel(content->Owner());
        content->anchoredPosition = to;
        return;
    }
    // The roll asks for a new glide while the last may still run; without this both would move the
    // content.
    tweens.Cancel(content->Owner());
    engine::ComponentHandle<engine::RectTransform> handle(content);
    engine::UiTweens::MoveAnchored(*content, to, 0.5f).SetEase(engine::Ease::OutBack).SetOnComplete([handle, to] {
        engine::RectTransform* c = handle.Get();
        if (!c) return;
        engine::Engine::Get().GetTweens().Cancel(c->Owner());
        // A glide back to the top ends on exactly 0.
        if (to.y == 0.0f) c->anchoredPosition.y = 0.0f;
    });
}

// `active` is the interactable state: true frees the buttons and false locks them.
void ShopPopup::LockButtons(bool active) {
    for (auto& handle : lockButtons)
        if (engine::Button* button = handle.Get()) button->interactable = active;
}

// Finds a cell by its skin's mesh name. Returns null when that skin has no live cell, and callers
// rely on this to handle a grid that is already cleared.
SpongeItem* ShopPopup::CellFor(const std::string& mesh) const {
    for (const auto& handle : _generatedItems)
        if (SpongeItem* cell = handle.Get(); cell && cell->CurrentUnlock() && cell->CurrentUnlock()->spongeMesh == mesh)
            return cell;
    return nullptr;
}

// Buys a random skin and then stages the roll. All checks come before the purchase, and once
// BuyRandomSponge returns a skin the result is fixed: the code below only decides what is shown.
void ShopPopup::OnUnlockRandomClicked() {
    SoundManager::Click();
    if (rolling_) return;  // a second tap while the roll runs buys nothing
    auto* unlocks = UnlocksManager::Instance();
    if (!unlocks || PlayerManager::Coins() < unlocks->SpongeCostCoins()) return;
    if (unlocks->UnlockedSponges().size() >= unlocks->SpongesUnlocks().size()) return;
    // The roll flashes cells of the skins locked before the purchase, the won one among them.
    const auto locked = unlocks->GetAllLockedSponges();
    if (!locked) return;
    // The winner is not known until the purchase returns, so every cell holds its locked look
    // across it. Afterwards only the won cell stays held, or none when the purchase gave nothing.
    for (auto& handle : _generatedItems)
        if (SpongeItem* cell = handle.Get()) cell->holdReveal = true;
    const auto won = unlocks->BuyRandomSponge();
    for (auto& handle : _generatedItems)
        if (SpongeItem* cell = handle.Get())
            cell->holdReveal = won && cell->CurrentUnlock() && cell->CurrentUnlock()->spongeMesh == won->spongeMesh;
    if (!won) return;
    rolling_ = true;
    rollWon_ = won->spongeMesh;
    LockButtons(false);
    OnCoinsChanged(0, 0);  // the colour follows the new balance and the skins left

    std::vector<SpongeItem*> candidates;
    for (const auto& entry : *locked)
        if (SpongeItem* cell = CellFor(entry.spongeMesh)) candidates.push_back(cell);
    std::vector<SpongeItem*> roll;
    auto& random = engine::Engine::Get().GetRandom();
    // Draws up to ROLL_CELLS different cells: each pick leaves the candidates, so 4 locked skins
    // give a roll of 4 and 10 give a roll of 6. The draw takes no account of which skin won, since
    // Landing finds that cell through rollWon_.
    for (int pass = 0; pass < ROLL_CELLS && !candidates.empty(); ++pass) {
        const int pick = random.Range(0, static_cast<int>(candidates.size()));
        roll.push_back(candidates[static_cast<std::size_t>(pick)]);
        candidates.erase(candidates.begin() + pick);
    }
    if (SpongeItem* last = lastClicked.Get()) last->SelectItem(false);

    auto& tweens = engine::Engine::Get().GetTweens();
    const std::size_t k = roll.size();
    // Timers sit on each cell's object, so cancelling that object's tweens stops them. With 6
    // cells, cell 0 lights at 0 s, is scrolled to at 0.1 s and goes dark at 0.6 s, while cell 1
    // lights at 0.5 s. The last entry does not flash: it only starts Landing, at 2.6 s.
    for (std::size_t j = 0; j < k; ++j) {
        SpongeItem* cell = roll[j];
        engine::ComponentHandle<SpongeItem> handle(cell);
        const float start = ROLL_STEP * static_cast<float>(j);
        if (j + 1 < k) {
            tweens.DelayedCall(&cell->Owner(), start, [handle] {
                if (SpongeItem* c = handle.Get()) c->RollSelect(true);
            });
            tweens.DelayedCall(&cell->Owner(), start + ROLL_LIGHT, [this, handle] {
                if (SpongeItem* c = handle.Get()) ScrollToCurrentSponge(c, false);
            });
            tweens.DelayedCall(&cell->Owner(), start + ROLL_LIGHT + ROLL_STEP, [handle] {
                if (SpongeItem* c = handle.Get()) c->SelectItem(false);
            });
        } else {
            tweens.DelayedCall(&cell->Owner(), start + ROLL_LIGHT, [this] { Landing(); });
        }
    }
    // With no locked cell in the grid there is nothing to flash, so the roll lands at once.
    if (k == 0) Landing();
}

// Lights the won cell, scrolls to it and lets it stand for ROLL_STEP before the roll ends with a
// punch. With no such cell the roll ends straight away, without one.
void ShopPopup::Landing() {
    SpongeItem* cell = CellFor(rollWon_);
    if (!cell) {
        FinishRoll(false);
        return;
    }
    cell->RollSelect(true);
    engine::Engine::Get().GetTweens().DelayedCall(&Owner(), ROLL_STEP, [this] { FinishRoll(true); });
    ScrollToCurrentSponge(cell, false);
}

// Ends the roll once; later calls find rolling_ false and return, so Show, Hide and the landing
// timer can all call it. `punch` marks the normal end; without it the roll is being cut short and
// every cell is first cancelled and deselected.
void ShopPopup::FinishRoll(bool punch) {
    if (!rolling_) return;
    // Must be cleared before the click action below: that action is CellTouched, which refuses
    // touches while rolling_ is set, and the won skin would then be neither selected nor worn.
    rolling_ = false;
    const std::string won = std::exchange(rollWon_, {});
    LockButtons(true);
    auto& tweens = engine::Engine::Get().GetTweens();
    // Flashes still pending stop here; the won cell's look is settled below.
    if (!punch)
        for (auto& handle : _generatedItems)
            if (SpongeItem* c = handle.Get()) {
                tweens.Cancel(c->Owner());
                c->SelectItem(false);
            }
    if (SpongeItem* cell = CellFor(won)) {
        cell->Reveal();
        if (cell->OnClickAction) cell->OnClickAction();
        if (punch) {
            engine::GameObject& o = cell->Owner();
            // The scale is set to 1 before the punch and again after it, so the cell neither
            // starts nor ends at a size left over from another tween.
            o.SetLocalScale(engine::Vec3(1.0f));
            engine::ComponentHandle<SpongeItem> handle(cell);
            tweens.Scale(o, engine::Vec3(PUNCH), 0.5f).SetEase(engine::Ease::Punch).SetOnComplete([handle] {
                if (SpongeItem* c = handle.Get()) c->Owner().SetLocalScale(engine::Vec3(1.0f));
            });
        }
    } else if (auto* unlocks = UnlocksManager::Instance()) {
        // No cell to touch (the cells are gone): the won skin is worn all the same.
        unlocks->SetCurrentSpongeName(won);
        if (auto* sponge = CharacterManager::Instance()) sponge->ChangeMesh(won);
    }
    OnCoinsChanged(0, 0);
}

}  // namespace game
