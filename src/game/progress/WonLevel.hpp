#pragma once
// The won level whose level-complete screen has not paid yet: written the moment the board
// completes, so a game closed on that screen finds it again at the next start.
#include <optional>
#include <string>

namespace game {

struct WonLevel {
    int level = 0;        // the level number the board was won at
    int coins = 0;        // what the screen pays for the plain claim
    std::string offer;    // the screen's offer, by name ("Plain", "FiveFold", "Chest", "Promotion")
    std::string picture;  // the picture's name for a picture board, else empty

    // The record in the store; none when there is none or it cannot be read (logged).
    static std::optional<WonLevel> Read();
    // Stored (in the frame's one store write, with anything else written beside it).
    void Write() const;
    // The screen paid or moved on: nothing is pending any more.
    static void Clear();
};

}  // namespace game
