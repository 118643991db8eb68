/*
 * Fills one gallery cell and passes its touches on. Init chooses between the picture and the
 * locked look and gives both images the same size; later touches go through OnClickImage to the
 * onClick that the gallery set.
 */
#include "game/ui/popups/GalleryItem.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/progress/AtlasManager.hpp"
#include "game/ui/popups/SpongeItem.hpp"

namespace game {

namespace {
void SizeTo(engine::Image& image, engine::Vec2 size) {
    if (auto* rect = image.Owner().GetComponent<engine::RectTransform>()) rect->sizeDelta = size;
}
}  // namespace

// Without a texture both images take the full maxSize square. With one, 10 by 16 texels ask for
// 200 by 320, and fit = 260 / 320 = 0.8125 brings that to 162.5 by 260 at the default maxSize. A
// smaller picture is not enlarged.
void GalleryItem::Init(bool opened, const engine::TexturePtr& texture, const std::string& pictureName) {
    // A won picture whose pixels are missing shows its closed look rather than nothing.
    const bool shown = opened && texture;
    engine::Vec2 size{maxSize, maxSize};
    if (texture) {
        size = {static_cast<float>(texture->Width()) * CELL_TEXEL, static_cast<float>(texture->Height()) * CELL_TEXEL};
        const float fit = std::min(1.0f, maxSize / std::max(size.x, size.y));
        size *= fit;
    }
    if (engine::Image* image = itemSprite.Get()) {
        image->texture = texture;
        image->uvRect = {0.0f, 0.0f, 1.0f, 1.0f};
        image->Owner().SetActive(shown);
        SizeTo(*image, size);
    }
    if (engine::Image* locked = itemSpriteLocked.Get()) {
        locked->Owner().SetActive(!shown);
        auto* atlases = AtlasManager::Instance();
        ShowAtlasPicture(*locked, atlases ? atlases->GetClosedSprite(pictureName) : std::nullopt,
                         atlases ? atlases->closedAtlas.get() : nullptr, "picture " + pictureName + " (locked)");
        SizeTo(*locked, size);
    }
    if (engine::GameObject* lock = GetScene().Find(itemLockedRoot)) lock->SetActive(!shown);
}

void GalleryItem::OnClickImage() {
    if (onClick) onClick();
}

// Reads the state back from the lock object Init switches; a cell with no lock object reports
// unlocked.
bool GalleryItem::Locked() const {
    const engine::GameObject* lock = GetScene().Find(itemLockedRoot);
    return lock && lock->ActiveSelf();
}

void GalleryItem::RemapReferences(const engine::ObjectRemap& remap) {
    itemSprite.Remap(remap);
    itemSpriteLocked.Remap(remap);
    engine::Remap(remap, itemLockedRoot);
}

}  // namespace game
