#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/ComponentHandle.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/ObjectId.hpp"
#include "engine/core/SceneSingleton.hpp"
#include "engine/ui/Text.hpp"
#include "game/board/CurrentTile.hpp"
#include "game/board/MoveDirection.hpp"
#include "game/hint/HintWorker.hpp"

namespace game {

class Chunk;

// The hint: a tap on the main screen's hint button pays (or spends a free hint, or watches
// a rewarded video when coins are short), asks the worker for the next roll from where the
// block stands, and shows the arrow on the board with a soft sound. A roll of the block
// cancels a search and hides the arrow; a paid hint still searching starts again from the
// new place, so a paid hint is never lost.
class HintManager : public engine::Manager<HintManager> {
public:
    static constexpr std::string_view TYPE_NAME = "HintManager";
    static constexpr std::string_view HINT_PLACE = "ad_rewarded_hint";
    static constexpr std::string_view HINT_EVENT = "hint_used";
    static constexpr std::string_view HINT_SOUND = "PtHint";
    static constexpr int FREE_HINTS = 3;
    static constexpr int SHOW_FROM_LEVEL = 3;
    static constexpr float ARROW_SECONDS = 2.5f;

    // Scene settings.
    int hintCostCoins = 25;
    engine::ObjectId hintButton;  // shown from SHOW_FROM_LEVEL on
    engine::ComponentHandle<engine::Text> priceLabel;
    engine::ObjectId arrow;  // the arrow on the board (a HintArrow)

    HintManager();

    // The button's handler.
    void OnHintClick();
    // The first-play hint: the arrow for the next roll, free and silent, up until the block
    // rolls (or EndTutorial).
    void ShowTutorial();
    void EndTutorial();

    // The roll the arrow shows now, none while no arrow is up.
    std::optional<MoveDirection> ShownHint() const { return shown_; }
    bool Searching() const { return wanted_; }
    int FreeHintsLeft() const;
    // What a tap does now.
    enum class Offer { Free, Pay, Video, None };
    Offer CurrentOffer() const;

protected:
    void Update(float dt) override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::ObjectRemap& remap) override;

private:
    void Ask(Chunk& board);
    void Show(MoveDirection direction);
    void HideArrow();
    void RefreshButton();
    bool SameBlock(const Chunk& board) const;

    // Made on first use; a copy of the component starts with no worker of its own.
    struct WorkerSlot {
        std::unique_ptr<HintWorker> worker;
        WorkerSlot() = default;
        WorkerSlot(const WorkerSlot&) {}
        WorkerSlot& operator=(const WorkerSlot&) = delete;
        HintWorker& Get() {
            if (!worker) worker = std::make_unique<HintWorker>();
            return *worker;
        }
    };

    WorkerSlot worker_;
    bool wanted_ = false;  // a paid hint waits for its answer
    std::optional<MoveDirection> shown_;
    float shownFor_ = 0.0f;
    engine::Vec3 arrowBase_{0.0f};
    bool videoPending_ = false;
    bool tutorial_ = false;  // the arrow is the first-play hint's: no sound, no time limit
    // Where the block stood when the last search began or the arrow was shown.
    engine::ObjectId board_;
    std::vector<CurrentTile> footprint_;
    Extents extents_{};
    int shownOffer_ = -1;
    engine::Event<>::Token textsToken_ = 0;
    bool buttonShown_ = false;
};

}  // namespace game
