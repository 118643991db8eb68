/*
 * Picks the level-complete offer from its inputs alone, taking the first rule that fits and
 * keeping no state.
 */
#include "game/ui/screens/CongratOffer.hpp"

#include "game/progression/IsMultipleOf.hpp"

namespace game {

CongratOffer ChooseOffer(const CongratOfferInputs& in) {
    // Levels are counted from 1 here: with a chestPeriod of 5, levels 6 and 11 fit.
    if (in.openChestVideoReady && in.levelsCompleted > 0 && in.level > 0 &&
        IsMultipleOf(static_cast<std::int64_t>(in.level) - 1, in.chestPeriod))
        return CongratOffer::Chest;
    const bool past = PastQuietLevels(in.level);
    if ((in.xcoinsAlways || in.bonusBoard) && in.levelCoinsVideoReady && past) return CongratOffer::FiveFold;
    // Level 10 falls through to Plain, while level 11 gets the promotion box.
    if (past && in.level % PROMO_BREAK_EVERY != 0) return CongratOffer::Promotion;
    return CongratOffer::Plain;
}

}  // namespace game
