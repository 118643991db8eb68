#pragma once
#include <optional>
#include <string>

#include "engine/render/SpriteAtlas.hpp"

namespace game {

// One skin of the catalogue; the name of its mesh identifies the skin everywhere.
struct SpongesUnlocks {
    std::string spongeMesh;
    std::optional<engine::Sprite> spongeSprite;  // the owned skin's picture
    std::optional<engine::Sprite> closeSprite;   // the picture while it is locked
};

}  // namespace game
