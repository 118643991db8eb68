#pragma once
#include <array>
#include <limits>
#include <string>
#include <string_view>

namespace game {

enum class StoredType { Integer, String };

// One key of the player's settings store.
struct StoredKey {
    std::string_view name;
    StoredType type;
    int defaultInt;                  // integers
    std::string_view defaultString;  // strings; an empty list for the list keys
    bool flushed;                    // saved to disk at once after a write
    // The range an integer is read in: a stored value outside it is clamped into it (and
    // stored so, with one line); a text where a number belongs reads as the default.
    int minInt = std::numeric_limits<int>::min();
    int maxInt = std::numeric_limits<int>::max();
};

// The highest level number the game keeps: far beyond any player, and far enough below the
// int limit that the next level's number never overflows.
inline constexpr int MAX_PLAYER_LEVEL = 1'000'000;

// The one place where the names, types and defaults of the stored keys live.
namespace keys {
inline constexpr std::string_view DEFAULT_SPONGE = "sponge_default";

inline constexpr StoredKey CURRENT_PLAYER_LEVEL{"CURRENT_PLAYER_LEVEL", StoredType::Integer, 1, {}, false, 1,
                                                MAX_PLAYER_LEVEL};
inline constexpr StoredKey COINS{"coinsAmount", StoredType::Integer, 0, {}, true, 0};
inline constexpr StoredKey UNLOCKED_BONUSES{"UnlockedBonusesList", StoredType::String, 0, "", false};
inline constexpr StoredKey UNLOCKED_SPONGES{"UnlockedSponges", StoredType::String, 0, "", false};
inline constexpr StoredKey CURRENT_SPONGE_NAME{"CURRENT_SPONGE_NAME", StoredType::String, 0, DEFAULT_SPONGE, false};
inline constexpr StoredKey CHEST_OPENED_COUNT{"CHEST_OPENED_COUNT", StoredType::Integer, 0, {}, false};
inline constexpr StoredKey NEW_COLLECTION_ITEM_OPENED{"NEW_COLLECTION_ITEM_OPENED", StoredType::Integer, 0, {}, false};
inline constexpr StoredKey IS_VIBRO_ON{"IS_VIBRO_ON", StoredType::Integer, 1, {}, false};
inline constexpr StoredKey SOUND_ON{"soundOn", StoredType::Integer, 1, {}, true};
inline constexpr StoredKey SOC_FB_CLICKED{"SocFBClicked", StoredType::Integer, 0, {}, false};
inline constexpr StoredKey SOC_INSTA_CLICKED{"SocInstaClicked", StoredType::Integer, 0, {}, false};

inline constexpr std::array<StoredKey, 11> ALL{CURRENT_PLAYER_LEVEL,
                                               COINS,
                                               UNLOCKED_BONUSES,
                                               UNLOCKED_SPONGES,
                                               CURRENT_SPONGE_NAME,
                                               CHEST_OPENED_COUNT,
                                               NEW_COLLECTION_ITEM_OPENED,
                                               IS_VIBRO_ON,
                                               SOUND_ON,
                                               SOC_FB_CLICKED,
                                               SOC_INSTA_CLICKED};
// Our own key beside the design's: how many of the free hints were used. Saved at once,
// like the coins it stands in for.
inline constexpr StoredKey FREE_HINTS_USED{"FREE_HINTS_USED", StoredType::Integer, 0, {}, true};
// Not one of the player's settings: the last ordinary level whose coins were paid. Written
// with the coins, it lets a start after a kill move past a level that paid but had not
// moved on yet.
inline constexpr StoredKey PAID_LEVEL{"PAID_LEVEL", StoredType::Integer, 0, {}, false};
// Our own key: 1 once the player has gone past the levels that show the first-play hint, so
// it never shows again, whatever level a later start plays.
inline constexpr StoredKey TUTORIAL_DONE{"TUTORIAL_DONE", StoredType::Integer, 0, {}, false};
// Not one of the player's settings either: the won level whose screen has not paid yet
// (WonLevel), written when its board completes. Saved at once, like the coins it will pay.
inline constexpr StoredKey WON_LEVEL{"WON_LEVEL", StoredType::String, 0, "", true};
}  // namespace keys

// Reads and writes through the running engine's store, with each key's default; a
// flushed key is saved at once.
int ReadStoredInt(const StoredKey& key);
void WriteStoredInt(const StoredKey& key, int value);
std::string ReadStoredString(const StoredKey& key);
void WriteStoredString(const StoredKey& key, std::string_view value);

}  // namespace game
