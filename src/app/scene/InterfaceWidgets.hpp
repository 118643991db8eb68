#pragma once
// The pieces the interface's layouts are built from: elements, labels, buttons, badges, the
// slide of a screen item, scroll grids; and the measures and colours they share.
#include <string>
#include <vector>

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

// The fraction of the screen's height kept free at the top (a phone's notch). The kit's
// banner strip is kept free by the canvases themselves (UiCanvas::SetBottomInset), so the
// bottom line is the canvas's own bottom.
inline constexpr float SAFE_TOP = 0.08f;
inline constexpr float BANNER_TOP = 1.0f;
inline constexpr float MARGIN = 36.0f;
// The least short side of a tappable element: 44 CSS px on a 360 px wide phone is 132.
inline constexpr float THUMB = 140.0f;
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
// The screens and popups: scaled by the screen's shorter side (1080 units across a phone
// either way round, at most half a dp per unit on large screens), over the whole screen; their
// layouts arrange themselves for wide and tall shapes (game::ShapeLayout). The others (the
// popup fade, the loading screen's sky) keep the reference width over the whole screen.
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
// Where an element stands in one shape's layout: its anchors at one point, its pivot, the
// pivot's offset from the anchor and its size.
struct Spot {
    Vec2 anchor;
    Vec2 pivot;
    Vec2 position;
    Vec2 size;
};
// The same spot seen in a mirror: left for right (a right-to-left language).
Spot Mirrored(const Spot& spot);
// Puts an element at `spot`; its slide in `slides`, if it has one, follows (the hidden place
// keeps its offset) and the element stays where it was: shown or hidden.
void Place(GameObject& o, const Spot& spot, std::vector<game::ScreenItemTransition>& slides);
// Stretches an element between anchors, inset by the given reference units on each side.
void Inset(GameObject& o, Vec2 anchorMin, Vec2 anchorMax, float left, float top, float right, float bottom);

// A move between a hidden place (`offset` away) and the element's laid-out place.
game::ScreenItemTransition Slide(GameObject& o, Vec3 offset, engine::Ease ease = engine::Ease::OutCubic);
// A red dot with an exclamation mark; hidden until its notifier shows it.
GameObject& Badge(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 position);
// An icon of the interface icons atlas; a plain tinted quad when the atlas is not there.
GameObject& Icon(engine::Scene& scene, const std::string& name, GameObject& parent, const std::string& sprite,
                 const Color& fallback);
// A padlock drawn from the interface's shapes, in the bottom right corner of a cell.
GameObject& Lock(engine::Scene& scene, GameObject& cell);

// The coin balance: a panel with the coin ("coinsPanel", its icon "coinIcon") and over it the
// label "coinsBalance", beside the panel under `parent`, which counts up to a new balance.
// `position` places the panel's top right corner from `anchor`. The icon is where flying
// coins land.
struct CoinsBalance {
    GameObject& panel;
    GameObject& icon;
    GameObject& label;
};
CoinsBalance BuildCoinsBalance(engine::Scene& scene, GameObject& parent, Vec2 anchor, Vec2 position);
// Puts the balance's panel at `spot` (as `Place` does) and its label over the panel's right part.
void PlaceCoinsBalance(const CoinsBalance& balance, const Spot& spot, std::vector<game::ScreenItemTransition>& slides);
// Where the balance sits on the main and level-complete screens (top right, under the
// settings button), so the coins fly to the same place on both.
inline constexpr Vec2 BALANCE_ANCHOR{1.0f, SAFE_TOP};
inline constexpr Vec2 BALANCE_POSITION{-MARGIN, MARGIN + 170.0f};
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
