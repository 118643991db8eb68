#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/SceneSingleton.hpp"
#include "engine/render/SpriteAtlas.hpp"

namespace game {

// Hands out interface pictures by name from the three atlases; a name the atlas does
// not hold gives no picture.
class AtlasManager : public engine::Manager<AtlasManager> {
public:
    static constexpr std::string_view TYPE_NAME = "AtlasManager";
    static constexpr std::string_view CLOSE_SUFFIX = "_close";

    std::shared_ptr<const engine::SpriteAtlas> closedAtlas;   // locked gallery pictures
    std::shared_ptr<const engine::SpriteAtlas> spongesAtlas;  // skin pictures
    std::shared_ptr<const engine::SpriteAtlas> uiAtlas;       // interface icons

    std::optional<engine::Sprite> GetUISprite(const std::string& spriteName) const;
    std::optional<engine::Sprite> GetClosedSprite(const std::string& textureName) const;
    std::optional<engine::Sprite> GetCloseSpongeSprite(const std::string& spongeName) const;
};

}  // namespace game
