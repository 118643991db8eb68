#pragma once
#include <string_view>

namespace game {

// Which way the sponge has turned; the names are also the face animations' triggers
// and the orientation markers' object names.
enum class CharacterStates { None = 0, Front = 1, Back = 2, Top = 3, Bottom = 4, Right = 5, Left = 6 };

constexpr std::string_view CharacterStateName(CharacterStates s) {
    switch (s) {
        case CharacterStates::Front:
            return "Front";
        case CharacterStates::Back:
            return "Back";
        case CharacterStates::Top:
            return "Top";
        case CharacterStates::Bottom:
            return "Bottom";
        case CharacterStates::Right:
            return "Right";
        case CharacterStates::Left:
            return "Left";
        case CharacterStates::None:
            break;
    }
    return "None";
}

}  // namespace game
