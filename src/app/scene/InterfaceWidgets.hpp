#pragma once
// The pieces the interface's layouts are built from: elements, labels, buttons, badges, the
// slide of a screen item, scroll grids; and the measures and colours they share.
#include <string>

#include "engine/core/ComponentHandle.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/framework/GUIScreen.hpp"

namespace app::layout {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Fractions of the screen's height kept free: the top safe area and the banner at the bottom.
// Elements hang from these lines, so the band holds on every screen height.
inline constexpr float SAFE_TOP = 0.08f;
inline constexpr float BANNER_TOP = 0.90f;
inline constexpr float MARGIN = 36.0f;
inline constexpr float TRANSITION_SECONDS = 0.3f;
inline constexpr float BUTTON_EDGE = 12.0f;

inline const Color INK{0.20f, 0.26f, 0.42f, 1.0f};
inline const Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline const Color PANEL{1.0f, 1.0f, 1.0f, 0.94f};
inline const Color ACCENT{0.30f, 0.62f, 0.98f, 1.0f};
inline const Color GOLD{1.0f, 0.76f, 0.20f, 1.0f};
inline const Color GREEN{0.33f, 0.78f, 0.45f, 1.0f};
inline const Color EDGE{0.74f, 0.81f, 0.92f, 1.0f};

GameObject& Element(engine::Scene& scene, const std::string& name, GameObject& parent);
engine::RectTransform& Rect(GameObject& o);
// Portrait phones: the layout keeps the reference width, the height follows the screen.
// On wider screens a portrait canvas keeps to a 9:16 column in the middle; the others (the
// popup fade, the loading screen's sky) cover the whole screen.
GameObject& Canvas(engine::Scene& scene, const std::string& name, int sortOrder, bool portrait = true);
engine::Image& AddImage(GameObject& o, const std::string& sprite, const Color& color, bool raycast);
engine::Text& AddText(GameObject& o, const std::string& value, float size, const Color& color);
// A label on its own element; with a key it is localised each time it shows.
GameObject& Label(engine::Scene& scene, const std::string& name, GameObject& parent, const std::string& value,
                  float size, const Color& color, const std::string& key = {});
Color Darker(const Color& c, float f);
// A button's face sits on a darker edge that shows below it, so it reads as raised.
GameObject& Face(engine::Scene& scene, GameObject& button, const std::string& sprite, const Color& color);
// A round button: a white disc with a tinted icon over it.
GameObject& RoundButton(engine::Scene& scene, const std::string& name, GameObject& parent, const std::string& icon,
                        const Color& iconColor, float size);
// A wide panel button with a caption.
GameObject& TextButton(engine::Scene& scene, const std::string& name, GameObject& parent, const std::string& caption,
                       const Color& color, Vec2 size, const std::string& key);
// A raised button whose face carries an icon and a number (the price, the video's coins).
GameObject& AmountButton(engine::Scene& scene, const std::string& name, GameObject& root, const std::string& caption,
                         const std::string& key, const std::string& icon, const Color& color, Vec2 size, float y,
                         engine::Text*& amount, engine::Image*& face);
// A move between a hidden place (`offset` away) and the element's laid-out place.
game::ScreenItemTransition Slide(GameObject& o, Vec3 offset, engine::Ease ease = engine::Ease::OutCubic);
// A red dot with an exclamation mark; hidden until its notifier shows it.
GameObject& Badge(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 position);
// An icon of the interface icons atlas; a plain tinted quad when the atlas is not there.
GameObject& Icon(engine::Scene& scene, const std::string& name, GameObject& parent, const std::string& sprite,
                 const Color& fallback);
// A padlock drawn from the interface's shapes, in the bottom right corner of a cell.
GameObject& Lock(engine::Scene& scene, GameObject& cell);
// A scroll view under `root`: an unnamed viewport that clips and drags, over the content
// "cell" whose cells a grid places.
GameObject& ScrollGrid(engine::Scene& scene, GameObject& root, Vec2 size, float top, Vec2 cell, Vec2 spacing,
                       engine::Vec4 padding);

template <class Component>
void Bind(GameObject& button, const std::string& name, Component& owner, void (Component::*handler)()) {
    engine::ComponentHandle<Component> target(&owner);
    button.GetComponent<engine::Button>()->AddListener(name, [target, handler] {
        if (Component* c = target.Get()) (c->*handler)();
    });
}

}  // namespace app::layout
