#pragma once
// What the level-complete screen offers, decided from plain inputs so it is tested without a
// scene.
#include <cstdint>

namespace game {

// The first levels teach the game: no banner, no interstitial, no five-fold video and no
// promotion box until a level above this one is won.
inline constexpr int QUIET_LEVELS = 3;
// Every this many levels the plain screen goes without the promotion box.
inline constexpr int PROMO_BREAK_EVERY = 5;

constexpr bool PastQuietLevels(int level) {
    return level > QUIET_LEVELS;
}

enum class CongratOffer {
    Chest,      // the reward chest, opened by a video
    FiveFold,   // the level's coins times five for a video
    Plain,      // the level's coins
    Promotion,  // the level's coins, with the promotion box beside them
};

struct CongratOfferInputs {
    int level = 0;                 // the level just won
    int levelsCompleted = 0;       // levels won since the last chest
    std::int64_t chestPeriod = 0;  // a chest every this many levels
    bool bonusBoard = false;       // a picture board
    bool levelCoinsVideoReady = false;
    bool openChestVideoReady = false;
    bool xcoinsAlways = false;  // the configuration offers the five-fold video on every level
};

// The chest comes first, then the five-fold video, then the promotion box.
CongratOffer ChooseOffer(const CongratOfferInputs& in);

}  // namespace game
