#pragma once
// The frame every popup's layout shares; each popup's layout adds only its content.
#include <functional>
#include <string>

#include "app/scene/InterfaceWidgets.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "game/ui/framework/ShapeLayout.hpp"

namespace app::layout {

struct PopupFrame {
    GameObject& root;
    GameObject& panel;
    Vec2 size;
};

// The white panel in the middle of the popup; taps on the panel stay on it.
GameObject& PopupPanel(engine::Scene& scene, GameObject& root, Vec2 size);
// The round close button on the panel's top right corner.
GameObject& CloseButton(engine::Scene& scene, GameObject& root, Vec2 panelSize);
void PlaceClose(GameObject& close, Vec2 panelSize);
// The popup's title near the top of its panel.
GameObject& PopupTitle(engine::Scene& scene, GameObject& root, const std::string& text, const std::string& key,
                       float y);

template <class Popup>
using PopupContent = std::function<void(Popup&, const PopupFrame&)>;

// Scales a popup's root down (never up) so a panel of `size` keeps `POPUP_MARGIN` from the
// canvas's edges in the room `shape` gives.
void FitPopup(GameObject& root, Vec2 size, const game::LayoutShape& shape);
// A popup's frame at another panel size (a wide page's): fitted, the panel and its close button.
void ResizePanel(GameObject& root, GameObject& panel, Vec2 size, const game::LayoutShape& shape);
inline constexpr float POPUP_MARGIN = 40.0f;

// Builds the popup `name` on `canvas`: a root that fills the canvas and slides in from below as
// a whole, the panel of `size`, then `content`, then the close button bound to `close`, then
// `overClose` (what must lie over the close button). The popup starts hidden; on a canvas too
// small for it, it is scaled down to fit (its ShapeLayout; a popup may arrange itself anew).
template <class Popup>
Popup& BuildPopup(engine::Scene& scene, GameObject& canvas, const std::string& name, Vec2 size,
                  const std::string& closeName, void (Popup::*close)(), const PopupContent<Popup>& content,
                  const PopupContent<Popup>& overClose = {}) {
    GameObject& root = Element(scene, name, canvas);
    Rect(root).Stretch();
    root.AddComponent<engine::CanvasGroup>();
    auto& popup = root.AddComponent<Popup>();
    // A popup's own layout may wrap this one (content runs after it is set).
    root.AddComponent<game::ShapeLayout>().arrange = [&root, size](game::LayoutShape shape) {
        FitPopup(root, size, shape);
    };
    const PopupFrame frame{root, PopupPanel(scene, root, size), size};
    content(popup, frame);
    Bind(CloseButton(scene, root, size), closeName, popup, close);
    if (overClose) overClose(popup, frame);
    popup.transitions = {Slide(root, {0.0f, 1920.0f, 0.0f}, engine::Ease::OutCubic)};
    root.GetComponent<game::ShapeLayout>()->Refresh(true);
    root.SetActive(false);
    return popup;
}

}  // namespace app::layout
