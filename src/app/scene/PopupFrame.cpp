#include "app/scene/PopupFrame.hpp"

namespace app::layout {

GameObject& PopupPanel(engine::Scene& scene, GameObject& root, Vec2 size) {
    GameObject& panel = Element(scene, "panel", root);
    Rect(panel).sizeDelta = size;
    AddImage(panel, "panel", WHITE, true);
    return panel;
}

GameObject& CloseButton(engine::Scene& scene, GameObject& root, Vec2 panelSize) {
    GameObject& close = RoundButton(scene, "closeButton", root, "close", INK, 130.0f);
    Rect(close).anchoredPosition = {panelSize.x * 0.5f - 40.0f, -panelSize.y * 0.5f + 40.0f, 0.0f};
    return close;
}

GameObject& PopupTitle(engine::Scene& scene, GameObject& root, const std::string& text, const std::string& key,
                       float y) {
    GameObject& title = Label(scene, "title", root, text, 84.0f, INK, key);
    Rect(title).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, y, 0.0f}, {640.0f, 120.0f});
    return title;
}

}  // namespace app::layout
