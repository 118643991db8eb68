/*
 * Turns a tap, or the tutorial, into an arrow that points at the next roll. OnHintClick() settles
 * the price, Ask() hands the worker a snapshot of the board, and Update() polls for the answer and
 * passes it to Show(). wanted_ marks a running search and shown_ an arrow that is up; a tap is
 * refused while either is set. Update() also compares the block with the snapshot, so an answer
 * for a place the block has left is dropped.
 */
#include "game/hint/HintManager.hpp"

#include <cmath>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "game/board/BaseTile.hpp"
#include "game/board/Chunk.hpp"
#include "game/progress/PlayerManager.hpp"
#include "game/progress/StoredKeys.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "game/publisher/RewardedAnswer.hpp"
#include "game/sound/SoundManager.hpp"
#include "game/ui/framework/ExtensionMethods.hpp"
#include "game/ui/framework/GUIScreenManager.hpp"

namespace game {

namespace {

Chunk* CurrentBoard() {
    auto* flow = ChunkManager::Instance();
    return flow ? flow->CurrentChunk() : nullptr;
}

// Unit step in world space: board up is +z, not +y. Show() uses it to place the arrow and Update()
// to push it, so both follow the same axes.
engine::Vec3 Step(MoveDirection d) {
    switch (d) {
        case MoveDirection::Right:
            return {1.0f, 0.0f, 0.0f};
        case MoveDirection::Left:
            return {-1.0f, 0.0f, 0.0f};
        case MoveDirection::Up:
            return {0.0f, 0.0f, 1.0f};
        case MoveDirection::Down:
            return {0.0f, 0.0f, -1.0f};
    }
    return {};
}

// The arrow is built pointing right (+x); a turn about the vertical axis points it.
float Heading(MoveDirection d) {
    switch (d) {
        case MoveDirection::Right:
            return 0.0f;
        case MoveDirection::Left:
            return 180.0f;
        case MoveDirection::Up:
            return 90.0f;
        case MoveDirection::Down:
            return -90.0f;
    }
    return 0.0f;
}

// The generation fills the upper 32 bits and the index the lower, so ids that share an index but
// differ in generation get different keys, and the worker does not keep a planner for the wrong
// board. Generation 2 with index 5 gives 2 * 2^32 + 5 = 8589934597.
std::uint64_t BoardKey(engine::ObjectId id) {
    return (static_cast<std::uint64_t>(id.generation) << 32) | static_cast<std::uint64_t>(id.index);
}

}  // namespace

HintManager::HintManager() {
    ReceiveUpdates();
}

void HintManager::RemapReferences(const engine::ObjectRemap& remap) {
    engine::Remap(remap, hintButton);
    engine::Remap(remap, arrow);
    priceLabel.Remap(remap);
}

void HintManager::OnEnable() {
    // The price label is written again in the new language on the next refresh.
    textsToken_ = PublisherKit::OnTextsChanged().Subscribe([this] { shownOffer_ = -1; });
    // The texts may have changed while it was hidden.
    shownOffer_ = -1;
}

// wanted_ is cleared before HideArrow(), which keeps the tutorial mark while a search is wanted.
void HintManager::OnDisable() {
    PublisherKit::OnTextsChanged().Unsubscribe(textsToken_);
    textsToken_ = 0;
    worker_.Get().Cancel();
    wanted_ = false;
    HideArrow();
}

// Stored is the number used, not the number left: 1 used leaves 2 of 3, and a count above 3 still
// gives 0.
int HintManager::FreeHintsLeft() const {
    return std::max(0, FREE_HINTS - ReadStoredInt(keys::FREE_HINTS_USED));
}

// The order is the rule: free hints go before coins, and a video is offered only when coins fall
// short. At a cost of 25, a player with 24 coins and no free hints gets the video if one is
// available.
HintManager::Offer HintManager::CurrentOffer() const {
    if (FreeHintsLeft() > 0) return Offer::Free;
    if (PlayerManager::Coins() >= hintCostCoins) return Offer::Pay;
    if (PublisherKit::isRewardedAvailable(HintManager::HINT_PLACE)) return Offer::Video;
    return Offer::None;
}

void HintManager::OnHintClick() {
    SoundManager::Click();
    Chunk* board = CurrentBoard();
    // One hint at a time: a tap while one searches or shows is not charged again.
    if (!board || board->Completed() || wanted_ || shown_ || videoPending_) return;
    const int level = ChunkManager::CurrentPlayerLevel();
    switch (CurrentOffer()) {
        case Offer::Free:
            WriteStoredInt(keys::FREE_HINTS_USED, ReadStoredInt(keys::FREE_HINTS_USED) + 1);
            PublisherKit::trackEvent(std::string(HINT_EVENT), level, 0);
            Ask(*board);
            break;
        case Offer::Pay:
            PlayerManager::AddCoins(-static_cast<std::int64_t>(hintCostCoins));
            PublisherKit::trackEvent(std::string(HINT_EVENT), level, hintCostCoins);
            Ask(*board);
            break;
        case Offer::Video: {
            // Set before the video is requested, so that a callback arriving during the call can
            // clear it without being overwritten afterwards.
            videoPending_ = true;
            const engine::ObjectId asked = board->OwnerId();
            ShowRewardedFor<HintManager>(HINT_PLACE, *this, [asked, level](HintManager& hints, bool rewarded) {
                // Cleared ahead of the checks below, or a video without a reward would block every
                // later tap.
                hints.videoPending_ = false;
                Chunk* now = CurrentBoard();
                // Only for the board it was asked on, still unfinished.
                if (!rewarded || !now || now->OwnerId() != asked || now->Completed()) return;
                PublisherKit::trackEvent(std::string(HINT_EVENT), level, 0);
                hints.Ask(*now);
            });
            break;
        }
        case Offer::None:
            break;
    }
    RefreshButton();
}

void HintManager::ShowTutorial() {
    Chunk* board = CurrentBoard();
    if (!board || board->Completed() || wanted_ || shown_ || videoPending_) return;
    Ask(*board);
    // Must follow Ask(), whose HideArrow() clears the mark because no search is wanted yet at that
    // point.
    tutorial_ = true;
}

void HintManager::EndTutorial() {
    if (!tutorial_) return;
    worker_.Get().Cancel();
    wanted_ = false;
    HideArrow();
}

void HintManager::Ask(Chunk& board) {
    HideArrow();
    const auto& config = board.Config();
    if (!config) return;
    HintWorker::Request request;
    request.board = BoardKey(board.OwnerId());
    request.config = *config;
    request.footprint = board.currentTiles;
    request.extents = board.tilesStart;
    // Row-major, as the worker expects: on a board with 5 columns, row 2, column 3 is entry 2 * 5
    // + 3 = 13.
    request.painted.assign(static_cast<std::size_t>(board.Rows() * board.Columns()), 0);
    for (int r = 0; r < board.Rows(); ++r)
        for (int c = 0; c < board.Columns(); ++c)
            if (BaseTile* t = board.TileAt(r, c); t && t->IsPainted)
                request.painted[static_cast<std::size_t>(r * board.Columns() + c)] = 1;
    // Remembers where the block stands for SameBlock(), which Update() checks each frame while a
    // search runs or an arrow is up.
    board_ = board.OwnerId();
    footprint_ = board.currentTiles;
    extents_ = board.tilesStart;
    wanted_ = true;
    worker_.Get().Start(std::move(request));
}

bool HintManager::SameBlock(const Chunk& board) const {
    return board.OwnerId() == board_ && board.currentTiles == footprint_ && board.tilesStart == extents_;
}

void HintManager::Update(float dt) {
    Chunk* board = CurrentBoard();
    if (wanted_ || shown_) {
        if (!board || board->Completed()) {
            worker_.Get().Cancel();
            wanted_ = false;
            HideArrow();
        } else if (!SameBlock(*board)) {
            // The block rolled: the search or the arrow is for a place it has left.
            const bool paidFor = wanted_ && !tutorial_;
            // paidFor is worked out before this point because the next lines clear both flags it
            // reads. Asking again goes straight to Ask(), so the player is not charged twice.
            worker_.Get().Cancel();
            wanted_ = false;
            HideArrow();
            if (paidFor) Ask(*board);
        }
    }
    // Polled after the roll check above, so the answer taken here belongs to the block's present
    // place. An answer without a direction ends the search and shows nothing.
    if (wanted_) {
        std::optional<MoveDirection> direction;
        if (worker_.Get().Poll(direction)) {
            wanted_ = false;
            if (direction) Show(*direction);
        }
    }
    if (shown_) {
        shownFor_ += dt;
        if (shownFor_ >= ARROW_SECONDS && !tutorial_) {
            HideArrow();
        } else if (engine::GameObject* a = GetScene().Find(arrow); a && board) {
            // A gentle push towards the roll.
            a->SetPosition(arrowBase_ + Step(*shown_) * (0.15f * std::sin(shownFor_ * 7.0f)));
        }
    }
    RefreshButton();
}

void HintManager::Show(MoveDirection direction) {
    Chunk* board = CurrentBoard();
    engine::GameObject* a = GetScene().Find(arrow);
    if (!board) return;
    // Recorded even if the arrow object is not found, so ShownHint() still reports the roll and
    // the time limit still runs.
    shown_ = direction;
    shownFor_ = 0.0f;
    if (auto* sounds = SoundManager::Instance(); sounds && !tutorial_)
        sounds->PlaySound(sounds->BtnClick(), HINT_SOUND, engine::Vec3(0.0f), false);
    if (!a) return;
    // Beside the block on the side it should roll to, just above the floor.
    engine::Vec3 centre(0.0f);
    for (const CurrentTile& t : board->currentTiles)
        if (BaseTile* tile = board->TileAt(t.x, t.y)) centre += tile->CachedTransform().Position();
    centre /= static_cast<float>(std::max<std::size_t>(1, board->currentTiles.size()));
    const bool horizontal = direction == MoveDirection::Right || direction == MoveDirection::Left;
    // Half the block's size along the roll, so the arrow clears its edge: a size of 2 gives 1 +
    // 0.75 = 1.75 units from the centre.
    const float half = static_cast<float>(horizontal ? board->tilesStart[1] : board->tilesStart[0]) * 0.5f;
    arrowBase_ = centre + Step(direction) * (half + 0.75f) + engine::Vec3(0.0f, 0.12f, 0.0f);
    a->SetPosition(arrowBase_);
    a->SetEulerAngles({0.0f, -Heading(direction), 0.0f});
    a->SetActive(true);
}

void HintManager::HideArrow() {
    tutorial_ = tutorial_ && wanted_;  // a search of its own keeps the tutorial's mark
    shown_.reset();
    shownFor_ = 0.0f;
    if (engine::GameObject* a = GetScene().Find(arrow)) a->SetActive(false);
}

void HintManager::RefreshButton() {
    engine::GameObject* button = GetScene().Find(hintButton);
    if (!button) return;
    Chunk* board = CurrentBoard();
    const bool show = board && ChunkManager::CurrentPlayerLevel() >= SHOW_FROM_LEVEL;
    // The object's own state is checked as well as the remembered flag, so a button switched
    // elsewhere is put right on the next frame.
    if (show != buttonShown_ || button->ActiveSelf() != show) {
        button->SetActive(show);
        buttonShown_ = show;
    }
    if (!show) return;
    const int offer = static_cast<int>(CurrentOffer());
    // The label is written only when the offer changes; -1 matches no offer and so forces a
    // rewrite.
    if (offer == shownOffer_) return;
    shownOffer_ = offer;
    if (engine::Text* label = priceLabel.Get()) {
        switch (static_cast<Offer>(offer)) {
            case Offer::Free:
                label->text = ExtensionMethods::Translate("FREE", "hintFreeText");
                break;
            case Offer::Video:
                label->text = ExtensionMethods::Translate("VIDEO", "hintVideoText");
                break;
            // Covers Pay and None, so the price stays visible when the player cannot afford it.
            default:
                label->text = std::to_string(hintCostCoins);
                break;
        }
    }
}

}  // namespace game
