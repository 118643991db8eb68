/*
 * Checks which single offer the level-complete screen makes, with no engine or interface running.
 * One test walks a table of inputs, calls ChooseOffer on each and compares the answer, with the
 * row's name in the failure message. Some rows meet the conditions of several offers, so the order
 * of the choices is tested as well as the conditions.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/ui/screens/CongratOffer.hpp"

using game::ChooseOffer;
using game::CongratOffer;
using game::CongratOfferInputs;

namespace {

struct OfferCase {
    std::string name;
    CongratOfferInputs in;
    CongratOffer expected;
};

// Leaves the four flags at their defaults; the rows pass the result through With, which sets them.
CongratOfferInputs Won(int level, int levelsCompleted, std::int64_t period) {
    CongratOfferInputs in;
    in.level = level;
    in.levelsCompleted = levelsCompleted;
    in.chestPeriod = period;
    return in;
}

// Changes and returns its own copy, so the calls nest: With(Won(6, 5, 5), false, false, true) is
// level 6, five levels completed, period 5, with only the chest's video ready.
CongratOfferInputs With(CongratOfferInputs in, bool bonus, bool coinsVideo, bool chestVideo, bool always = false) {
    in.bonusBoard = bonus;
    in.levelCoinsVideoReady = coinsVideo;
    in.openChestVideoReady = chestVideo;
    in.xcoinsAlways = always;
    return in;
}

TEST(CongratOfferTest, ChoosesTheChestThenTheFiveFoldVideoThenThePromotion) {
    // With period 5 the chest levels are 1, 6, 11: level 6 gives (6 - 1) % 5 = 0, level 7 leaves
    // 1. Level 10 with period 3 fits too, but its chest video is not ready, and as a multiple of
    // five it gets no promotion either.
    const OfferCase cases[] = {
        {"chest on a period's first level", With(Won(6, 5, 5), false, false, true), CongratOffer::Chest},
        {"chest before the five-fold video", With(Won(6, 1, 5), true, true, true), CongratOffer::Chest},
        {"chest on level one", With(Won(1, 1, 5), false, false, true), CongratOffer::Chest},
        {"a negative period counts as positive", With(Won(11, 3, -5), false, false, true), CongratOffer::Chest},
        {"no chest without its video", With(Won(6, 5, 5), false, false, false), CongratOffer::Promotion},
        {"no chest before a level is won since the last", With(Won(6, 0, 5), false, false, true),
         CongratOffer::Promotion},
        {"no chest off the period", With(Won(7, 6, 5), false, false, true), CongratOffer::Promotion},
        {"period zero: only level one", With(Won(6, 5, 0), false, false, true), CongratOffer::Promotion},
        {"no chest on level zero", With(Won(0, 5, 1), false, false, true), CongratOffer::Plain},
        {"five-fold on a picture board", With(Won(4, 1, 5), true, true, false), CongratOffer::FiveFold},
        {"five-fold everywhere when configured", With(Won(7, 1, 5), false, true, false, true), CongratOffer::FiveFold},
        {"no five-fold without its video", With(Won(7, 1, 5), true, false, false, true), CongratOffer::Promotion},
        {"no five-fold on an ordinary board", With(Won(7, 1, 5), false, true, false), CongratOffer::Promotion},
        {"the quiet levels: no five-fold", With(Won(3, 1, 5), true, true, false, true), CongratOffer::Plain},
        {"the quiet levels: no promotion", With(Won(2, 1, 5), false, false, false), CongratOffer::Plain},
        {"the first level past them", With(Won(4, 1, 5), false, false, false), CongratOffer::Promotion},
        {"every fifth level goes without the promotion", With(Won(10, 1, 3), false, false, false), CongratOffer::Plain},
    };
    for (const OfferCase& c : cases) EXPECT_EQ(ChooseOffer(c.in), c.expected) << c.name;
}

}  // namespace
