#pragma once
#include <optional>

#include "engine/core/Event.hpp"
#include "engine/gesture/Gesture.hpp"
#include "engine/routine/Routines.hpp"
#include "game/board/BaseComponent.hpp"
#include "game/board/MoveDirection.hpp"

namespace game {

// Turns swipes into rolls, with a short cooldown after every handled swipe.
class Game : public BaseComponent<Game> {
public:
    engine::RoutineHandle swipeCd;
    bool canSwipe = true;

    bool CanSwipe() const { return canSwipe; }
    void SetCanSwipe(bool value);

    void OnSwipe(const engine::Gesture& gesture);
    void RecreateNeededTile(bool overUi, MoveDirection gesture);

    // What the last handled swipe did, for the headless replay's report.
    struct LastSwipe {
        MoveDirection direction;
        bool accepted;
        float cooldown;
    };
    const std::optional<LastSwipe>& LastHandled() const { return lastHandled; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void SwipeCooldown();

    engine::Event<const engine::Gesture&>::Token swipeToken = 0;
    std::optional<LastSwipe> lastHandled;
    float lastCooldown = 0.0f;
};

std::optional<MoveDirection> BoardDirection(engine::SwipeDirection swipe);
// The swipe that rolls the block in a board direction.
engine::SwipeDirection SwipeDirectionOf(MoveDirection direction);

}  // namespace game
