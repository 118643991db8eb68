#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/ComponentHandle.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Texture.hpp"
#include "game/ui/framework/GUIPopup.hpp"
#include "game/ui/popups/GalleryItem.hpp"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

// The picture gallery: one cell per picture level of the picture flow (a level listed twice
// has two cells). A won picture zooms up over a darkening fade when touched; a touch on
// it or on the fade zooms it away. Every showing starts zoomed out.
class CollectionPopup : public engine::ComponentOf<CollectionPopup, GUIPopup> {
public:
    static constexpr float ZOOM_SECONDS = 0.3f;
    static constexpr float FADE_SECONDS = 0.15f;
    static constexpr float ZOOM_TEXEL = 50.0f;

    CollectionPopup() { id = PopupId::CollectionPopup; }

    // Raised on every write of the new-picture flag.
    static engine::Event<>& OnCollectionUpdated();
    // The new-picture flag ("NEW_COLLECTION_ITEM_OPENED"); writing it raises the event.
    static bool IsNewItemOpened();
    static void SetIsNewItemOpened(bool value);

    engine::Color zoomColor{0.0f, 0.0f, 0.0f, 0.7f};
    engine::Color startColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::ComponentHandle<GalleryItem> _itemLink;
    engine::ComponentHandle<engine::Image> backFade;
    engine::ComponentHandle<engine::Image> zoomImage;
    engine::ComponentHandle<engine::RectTransform> zoomRoot;
    std::vector<engine::ComponentHandle<GalleryItem>> _generatedItems;
    bool inTransition = false;
    // The zoomed picture fits in this much of the reference screen, whatever its size.
    engine::Vec2 zoomMaxSize{1000.0f, 1400.0f};

    void Show(const PopupArgsPtr& args, bool immediately = false, Action action = {}) override;
    void Hide(bool immediately = false, Action action = {}) override;

    void GenerateItems();
    void Zoom(bool zoomIn, const engine::TexturePtr& texture);
    void ClosePicture();
    void ClosePopup();

    float ZoomScale() const;
    // The picture of a picture level's template, made once from its colours; none when the
    // level has none.
    engine::TexturePtr PictureOf(engine::ObjectId level);

protected:
    void RemapReferences(const engine::ObjectRemap& remap) override;

private:
    void ResetZoom();
    void ClearItems();

    std::map<std::string, engine::TexturePtr> pictures_;
};

}  // namespace game
