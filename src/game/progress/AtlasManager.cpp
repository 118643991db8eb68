/*
 * Looks pictures up by name in one of three atlases, where an atlas that is not set gives no
 * picture, just as an unknown name does.
 */
#include "game/progress/AtlasManager.hpp"

namespace game {

namespace {
std::optional<engine::Sprite> From(const std::shared_ptr<const engine::SpriteAtlas>& atlas, const std::string& name) {
    if (!atlas) return std::nullopt;
    return atlas->Find(name);
}
}  // namespace

std::optional<engine::Sprite> AtlasManager::GetUISprite(const std::string& spriteName) const {
    return From(uiAtlas, spriteName);
}

std::optional<engine::Sprite> AtlasManager::GetClosedSprite(const std::string& textureName) const {
    // The suffix is added here, so callers pass the plain name: "cat" looks up "cat_close".
    return From(closedAtlas, textureName + std::string(CLOSE_SUFFIX));
}

std::optional<engine::Sprite> AtlasManager::GetCloseSpongeSprite(const std::string& spongeName) const {
    return From(spongesAtlas, spongeName + std::string(CLOSE_SUFFIX));
}

}  // namespace game
