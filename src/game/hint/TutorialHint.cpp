/*
 * Decides on each update whether the first-play hint is on screen, and moves its hand while it is.
 * Update compares the current board's id and tiles with the remembered ones, so a new board or a
 * roll is noticed by polling. Show and Hide switch the scene elements and start or end the
 * tutorial in HintManager, whose shown hint in turn gives the hand its direction.
 */
#include "game/hint/TutorialHint.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/board/Chunk.hpp"
#include "game/hint/HintManager.hpp"
#include "game/progress/StoredKeys.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/ui/framework/ExtensionMethods.hpp"
#include "game/ui/framework/GUIPopupManager.hpp"
#include "game/ui/framework/GUIScreenManager.hpp"

namespace game {

namespace {

// A stroke on the screen (x right, y down) for a roll.
engine::Vec3 ScreenStep(MoveDirection d) {
    switch (d) {
        case MoveDirection::Right:
            return {1.0f, 0.0f, 0.0f};
        case MoveDirection::Left:
            return {-1.0f, 0.0f, 0.0f};
        case MoveDirection::Up:
            return {0.0f, -1.0f, 0.0f};
        case MoveDirection::Down:
            return {0.0f, 1.0f, 0.0f};
    }
    return {0.0f, 0.0f, 0.0f};
}

}  // namespace

TutorialHint::TutorialHint() {
    ReceiveUpdates();
}

void TutorialHint::Update(float dt) {
    auto* flow = ChunkManager::Instance();
    Chunk* board = flow ? flow->CurrentChunk() : nullptr;
    const int level = ChunkManager::CurrentPlayerLevel();
    // Runs ahead of the checks below, so the mark is stored even when there is no board. Reading
    // first keeps it to one write instead of one a frame.
    if (level > LAST_LEVEL && ReadStoredInt(keys::TUTORIAL_DONE) == 0) WriteStoredInt(keys::TUTORIAL_DONE, 1);
    auto* screens = GUIScreenManager::Instance();
    const bool onMain = screens && GUIScreenManager::CurrentScreenId == ScreenId::Main && !screens->IsInTransition();
    if (!board || board->Completed() || level > LAST_LEVEL || ReadStoredInt(keys::TUTORIAL_DONE) != 0) {
        Hide();
        return;
    }
    if (board->OwnerId() != board_) {
        board_ = board->OwnerId();
        footprint_ = board->currentTiles;
        idle_ = 0.0f;
        // Level 1 skips the wait, so the hint can show in this same update; a new level 2 board
        // waits the full 5 seconds.
        firstShowDue_ = level == 1;
        Hide();
    }
    if (board->currentTiles != footprint_) {
        // An accepted roll: the hint has done its job until the player stops again.
        footprint_ = board->currentTiles;
        idle_ = 0.0f;
        firstShowDue_ = false;
        Hide();
        return;
    }
    // idle_ and firstShowDue_ are kept here: time behind a popup does not count, and a hint
    // already due appears as soon as this check passes.
    if (!onMain || !GUIPopupManager::AllowMove()) {
        Hide();
        return;
    }
    idle_ += dt;
    if (!shown_ && (firstShowDue_ || idle_ >= COMEBACK_SECONDS)) Show();
    if (!shown_) return;

    // The hand strokes along the roll the arrow shows, once it is known.
    auto* hints = HintManager::Instance();
    const auto direction = hints ? hints->ShownHint() : std::nullopt;
    engine::GameObject* h = GetScene().Find(hand);
    if (!h) return;
    h->SetActive(direction.has_value());
    if (!direction) return;
    stroke_ = std::fmod(stroke_ + dt, STROKE_SECONDS);
    // The stroke ends at three quarters of the cycle, 0.825 of 1.1 seconds, and the hand rests at
    // the far end until fmod wraps the clock. Subtracting 0.5 below centres the path: -90 to +90
    // pixels.
    const float t = std::min(1.0f, stroke_ / (STROKE_SECONDS * 0.75f));
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    if (auto* rect = h->GetComponent<engine::RectTransform>())
        rect->anchoredPosition = ScreenStep(*direction) * ((eased - 0.5f) * STROKE_LENGTH);
}

void TutorialHint::Show() {
    shown_ = true;
    stroke_ = 0.0f;
    if (engine::Text* text = label.Get())
        text->text = touchScreen ? ExtensionMethods::Translate("Swipe to roll the block", "tutorialTouchText")
                                 : ExtensionMethods::Translate("Arrow keys or drag to roll", "tutorialDeskText");
    if (engine::GameObject* r = GetScene().Find(root)) r->SetActive(true);
    if (engine::GameObject* h = GetScene().Find(hand)) h->SetActive(false);
    if (auto* hints = HintManager::Instance()) hints->ShowTutorial();
}

void TutorialHint::Hide() {
    // Update calls this on every frame that rules the hint out, so the guard keeps EndTutorial to
    // one call for each Show.
    if (!shown_) return;
    shown_ = false;
    if (engine::GameObject* r = GetScene().Find(root)) r->SetActive(false);
    if (auto* hints = HintManager::Instance()) hints->EndTutorial();
}

void TutorialHint::OnDisable() {
    Hide();
}

void TutorialHint::RemapReferences(const engine::ObjectRemap& remap) {
    engine::Remap(remap, root);
    engine::Remap(remap, hand);
    label.Remap(remap);
}

}  // namespace game
