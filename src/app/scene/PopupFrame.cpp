/*
 * Makes and places the pieces shared by popups: panel, title, close button and the scale that fits
 * them on the canvas. Positions are taken from the root's centre with y growing downward, so a
 * negative y is in the upper half.
 */
#include "app/scene/PopupFrame.hpp"

#include <algorithm>

namespace app::layout {

GameObject& PopupPanel(engine::Scene& scene, GameObject& root, Vec2 size) {
    GameObject& panel = Element(scene, "panel", root);
    Rect(panel).sizeDelta = size;
    AddImage(panel, "panel", WHITE, true);
    return panel;
}

GameObject& CloseButton(engine::Scene& scene, GameObject& root, Vec2 panelSize) {
    GameObject& close = RoundButton(scene, "closeButton", root, "close", INK, THUMB);
    PlaceClose(close, panelSize);
    return close;
}

void PlaceClose(GameObject& close, Vec2 panelSize) {
    // The button sits 40 units in from the corner: a panel of 860 by 600 gives (390, -260).
    Rect(close).anchoredPosition = {panelSize.x * 0.5f - 40.0f, -panelSize.y * 0.5f + 40.0f, 0.0f};
}

void FitPopup(GameObject& root, Vec2 size, const game::LayoutShape& shape) {
    float fit = 1.0f;
    // Without a known canvas size the scale stays 1. Otherwise the tighter side decides: a 980 by
    // 1560 panel on a 1000 by 700 canvas gets min(920 / 980, 620 / 1560), about 0.4.
    if (shape.size.x > 0 && shape.size.y > 0)
        fit =
            std::clamp(std::min((shape.size.x - 2 * POPUP_MARGIN) / size.x, (shape.size.y - 2 * POPUP_MARGIN) / size.y),
                       0.1f, 1.0f);
    root.SetLocalScale({fit, fit, 1.0f});
}

GameObject& PopupTitle(engine::Scene& scene, GameObject& root, const std::string& text, const std::string& key,
                       float y) {
    GameObject& title = Label(scene, "title", root, text, 84.0f, INK, key);
    Rect(title).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, y, 0.0f}, {640.0f, 120.0f});
    return title;
}

}  // namespace app::layout

namespace app::layout {

void ResizePanel(GameObject& root, GameObject& panel, Vec2 size, const game::LayoutShape& shape) {
    FitPopup(root, size, shape);
    Rect(panel).sizeDelta = size;
    // The close button is looked up by the name CloseButton gives it, and is skipped while it does
    // not exist yet.
    if (GameObject* close = root.FindChild("closeButton")) PlaceClose(*close, size);
}

}  // namespace app::layout
