/*
 * Each Show decides visibility afresh, while the prepared mark outlasts Hide.
 */
#include "game/publisher/CrossPromoBox.hpp"

namespace game {

void CrossPromoBox::Show() {
    prepared_ = true;
    showing_ = PromotionReady();
}

void CrossPromoBox::Hide() {
    showing_ = false;
}

}  // namespace game
