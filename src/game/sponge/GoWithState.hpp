#pragma once
#include "engine/core/ObjectId.hpp"
#include "game/sponge/CharacterStates.hpp"

namespace game {

// An orientation marker of the sponge.
struct GoWithState {
    CharacterStates state = CharacterStates::None;
    engine::ObjectId go;
};

}  // namespace game
