#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/ComponentHandle.hpp"
#include "engine/core/ObjectId.hpp"
#include "engine/render/Texture.hpp"

namespace engine {
class Image;
}

namespace game {

// One cell of the gallery: a won picture as its pixels, a picture not yet won as its
// closed silhouette under a lock.
class GalleryItem : public engine::ComponentOf<GalleryItem> {
public:
    // Texels are shown this many reference units wide, fitted into `maxSize`.
    static constexpr float CELL_TEXEL = 20.0f;

    engine::ComponentHandle<engine::Image> itemSprite;
    engine::ComponentHandle<engine::Image> itemSpriteLocked;
    engine::ObjectId itemLockedRoot;
    std::function<void()> onClick;
    float maxSize = 260.0f;

    // `texture` is the picture (none when its level has none: the closed look shows).
    void Init(bool opened, const engine::TexturePtr& texture, const std::string& pictureName);
    void OnClickImage();

    bool Locked() const;

protected:
    void RemapReferences(const engine::ObjectRemap& remap) override;
};

}  // namespace game
