#pragma once
#include "engine/core/Component.hpp"

namespace game {

// The kit's cross-promotion box on the level-complete screen. Our kit has no promotion
// service yet, so no promotion is ever ready and the box stays hidden; Show and Hide keep
// the contract the screen relies on.
class CrossPromoBox : public engine::ComponentOf<CrossPromoBox> {
public:
    // Prepares the box on first use; shows it only when a promotion is ready.
    void Show();
    // Stops the promotion and hides the box.
    void Hide();

    bool IsShowing() const { return showing_; }
    bool IsPrepared() const { return prepared_; }
    // Whether the kit has a promotion to play.
    static bool PromotionReady() { return false; }

private:
    bool prepared_ = false;
    bool showing_ = false;
};

}  // namespace game
