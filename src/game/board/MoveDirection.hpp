#pragma once
#include <array>
#include <optional>

namespace game {

// Directions as the player sees the board: Right = increasing column,
// Left = decreasing column, Up = towards row 0, Down = increasing row.
enum class MoveDirection { Right, Left, Up, Down };

inline constexpr std::array<MoveDirection, 4> ALL_DIRECTIONS{MoveDirection::Right, MoveDirection::Left,
                                                             MoveDirection::Up, MoveDirection::Down};

// [rows covered, columns covered, height]
using Extents = std::array<int, 3>;

inline constexpr Extents STANDING_EXTENTS{1, 1, 2};

// Rolling swaps the height with the extent along the roll axis.
constexpr Extents NextExtents(const Extents& s, MoveDirection d) {
    return (d == MoveDirection::Right || d == MoveDirection::Left) ? Extents{s[0], s[2], s[1]}
                                                                   : Extents{s[2], s[1], s[0]};
}

constexpr char DirectionLetter(MoveDirection d) {
    switch (d) {
        case MoveDirection::Right:
            return 'R';
        case MoveDirection::Left:
            return 'L';
        case MoveDirection::Up:
            return 'U';
        case MoveDirection::Down:
            return 'D';
    }
    return '?';
}

constexpr std::optional<MoveDirection> DirectionFromLetter(char c) {
    switch (c) {
        case 'R':
        case 'r':
            return MoveDirection::Right;
        case 'L':
        case 'l':
            return MoveDirection::Left;
        case 'U':
        case 'u':
            return MoveDirection::Up;
        case 'D':
        case 'd':
            return MoveDirection::Down;
        default:
            return std::nullopt;
    }
}

}  // namespace game
