/*
 * Builds the gallery popup by handing BuildPopup two callbacks. The first makes the title, the
 * scrolling grid and one hidden template cell, then sets how they are arranged for tall and wide
 * shapes. The second makes the backdrop and the enlarged picture used for zooming. Both leave
 * pointers to what they made in the popup, and taps are bound to methods of the popup and of the
 * cell's GalleryItem.
 */
#include "app/scene/InterfaceLayouts.hpp"
#include "app/scene/PopupFrame.hpp"
#include "game/ui/framework/ShapeLayout.hpp"
#include "game/ui/popups/CollectionPopup.hpp"
#include "game/ui/popups/GalleryItem.hpp"

namespace app::layout {

game::CollectionPopup& BuildCollectionPopup(engine::Scene& scene, GameObject& canvas) {
    return BuildPopup<game::CollectionPopup>(
        scene, canvas, "CollectionPopup", {980.0f, 1560.0f}, "ClosePopup", &game::CollectionPopup::ClosePopup,
        [&scene](game::CollectionPopup& popup, const PopupFrame& frame) {
            GameObject& root = frame.root;
            GameObject& title = PopupTitle(scene, root, "GALLERY", "galleryText", -frame.size.y * 0.5f + 110.0f);
            // Three cells and two gaps fill the width exactly: 3 x 270 + 2 x 45 = 900. The -600
            // equals the tall arrangement's top + 180 (-780 + 180), so change both together.
            GameObject& content = ScrollGrid(scene, root, {900.0f, 1300.0f}, -600.0f, {270.0f, 270.0f}, {45.0f, 45.0f},
                                             {0.0f, 30.0f, 0.0f, 30.0f});

            GameObject& cell = Element(scene, "cellTemplate", content);
            AddImage(cell, "panel", Color(0.90f, 0.93f, 0.98f, 1.0f), true);
            cell.AddComponent<engine::Button>();
            auto& item = cell.AddComponent<game::GalleryItem>();
            // Same as the 230 sides given to the picture and closed elements below.
            item.maxSize = 230.0f;
            GameObject& picture = Element(scene, "picture", cell);
            Rect(picture).sizeDelta = {230.0f, 230.0f};
            item.itemSprite = &AddImage(picture, "white", WHITE, false);
            GameObject& closed = Element(scene, "closed", cell);
            Rect(closed).sizeDelta = {230.0f, 230.0f};
            item.itemSpriteLocked = &AddImage(closed, "white", WHITE, false);
            item.itemLockedRoot = Lock(scene, cell).Id();
            Bind(cell, "OnClickImage", item, &game::GalleryItem::OnClickImage);
            cell.SetActive(false);
            popup._itemLink = &item;

            // Wide: a lower panel whose grid shows two rows.
            GameObject& panel = frame.panel;
            // The grid's parent is what gets moved and resized below, so ScrollGrid must return
            // content that already has one.
            GameObject& view = *content.Parent();
            const Vec2 tall = frame.size, wide{980.0f, 860.0f};
            // The sizes are captured by value because they are locals of this callback; the
            // elements are captured by reference and must outlive the layout. The root must
            // already carry a ShapeLayout here.
            root.GetComponent<game::ShapeLayout>()->arrange = [&root, &panel, &title, &view, tall,
                                                               wide](game::LayoutShape shape) {
                const Vec2 size = shape.wide ? wide : tall;
                ResizePanel(root, panel, size, shape);
                // Wide gives -430, so the title goes to -320 and the view to -250. Two rows with
                // their gap take 2 x 270 + 45 = 585 of the 640 height.
                const float top = -size.y * 0.5f;
                Rect(title).anchoredPosition = {0.0f, top + 110.0f, 0.0f};
                Rect(view).anchoredPosition = {0.0f, top + 180.0f, 0.0f};
                Rect(view).sizeDelta = {900.0f, shape.wide ? 640.0f : 1300.0f};
            };
        },
        // Over everything while a picture is zoomed: a touch anywhere zooms it away.
        [&scene](game::CollectionPopup& popup, const PopupFrame& frame) {
            GameObject& root = frame.root;
            GameObject& fade = Element(scene, "backFade", root);
            // A positive stretch makes the backdrop larger than the root.
            Rect(fade).Stretch({400.0f, 400.0f});
            popup.backFade = &AddImage(fade, "white", popup.startColor, true);
            fade.AddComponent<engine::Button>();
            Bind(fade, "ClosePicture", popup, &game::CollectionPopup::ClosePicture);
            fade.SetActive(false);
            GameObject& zoom = Element(scene, "zoomRoot", root);
            Rect(zoom).sizeDelta = {640.0f, 640.0f};
            AddImage(zoom, "panel", WHITE, true);
            zoom.AddComponent<engine::Button>();
            // Bound to the same method as the backdrop, so a tap on the picture closes it too.
            Bind(zoom, "ClosePicture", popup, &game::CollectionPopup::ClosePicture);
            // Unlike the backdrop, this element stays active and is hidden by its zero scale.
            zoom.SetLocalScale(Vec3(0.0f));
            popup.zoomRoot = zoom.GetComponent<engine::RectTransform>();
            GameObject& zoomed = Element(scene, "zoomImage", zoom);
            Rect(zoomed).sizeDelta = {600.0f, 600.0f};
            popup.zoomImage = &AddImage(zoomed, "white", WHITE, false);
        });
}

}  // namespace app::layout
