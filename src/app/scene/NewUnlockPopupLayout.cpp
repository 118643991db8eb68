/*
 * Fills a popup with a title, a picture, a name line and one button, and gives the popup handles
 * to the parts that start blank. The title, picture and name are children of the panel, while the
 * button hangs on the root. BuildPopup runs this content before it adds the close button and hides
 * the popup.
 */
#include "app/scene/InterfaceLayouts.hpp"
#include "app/scene/PopupFrame.hpp"
#include "game/ui/popups/NewUnlockPopup.hpp"

namespace app::layout {

game::NewUnlockPopup& BuildNewUnlockPopup(engine::Scene& scene, GameObject& canvas) {
    return BuildPopup<game::NewUnlockPopup>(
        scene, canvas, "NewUnlockPopup", {860.0f, 880.0f}, "OnClosePopupClicked",
        &game::NewUnlockPopup::OnClosePopupClicked, [&scene](game::NewUnlockPopup& popup, const PopupFrame& frame) {
            GameObject& panel = frame.panel;
            popup.frame = panel.Id();
            GameObject& title = Label(scene, "title", panel, "NEW SKIN!", 90.0f, INK, "newSkinText");
            // Anchor and pivot are both at the panel's top edge, so the title starts 60 units
            // below it; y grows downward.
            Rect(title).Set({0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 60.0f, 0.0f}, {700.0f, 120.0f});
            GameObject& picture = Element(scene, "spongeSprite", panel);
            Rect(picture).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -50.0f, 0.0f}, {360.0f, 360.0f});
            popup.spongeSprite = &AddImage(picture, "white", WHITE, false);
            GameObject& name = Label(scene, "spongeName", panel, "", 48.0f, ACCENT);
            Rect(name).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 170.0f, 0.0f}, {700.0f, 70.0f});
            popup.spongeName = name.GetComponent<engine::Text>();
            GameObject& select =
                TextButton(scene, "selectButton", frame.root, "WEAR IT", GREEN, {520.0f, 150.0f}, "selectBtn");
            // Measured from the root's centre: 880 / 2 - 120 = 320, which is 120 above the panel's
            // bottom edge.
            Rect(select).anchoredPosition = {0.0f, frame.size.y * 0.5f - 120.0f, 0.0f};
            Bind(select, "OnSelectClicked", popup, &game::NewUnlockPopup::OnSelectClicked);
        });
}

}  // namespace app::layout
