/*
 * Puts one large, initially empty text on a popup frame and hands that text to the popup as
 * mainMessage.
 */
#include "app/scene/InterfaceLayouts.hpp"
#include "app/scene/PopupFrame.hpp"
#include "game/ui/popups/MessagePopup.hpp"

namespace app::layout {

game::MessagePopup& BuildMessagePopup(engine::Scene& scene, GameObject& canvas) {
    return BuildPopup<game::MessagePopup>(
        scene, canvas, "MessagePopup", {860.0f, 600.0f}, "OnCloseClick", &game::MessagePopup::OnCloseClick,
        [&scene](game::MessagePopup& popup, const PopupFrame& frame) {
            GameObject& message = Label(scene, "mainMessage", frame.root, "", 64.0f, INK);
            // The 860 by 600 panel keeps 160 units of width and 240 of height clear around the
            // text.
            Rect(message).sizeDelta = {700.0f, 360.0f};
            popup.mainMessage = message.GetComponent<engine::Text>();
        });
}

}  // namespace app::layout
