/*
 * Builds interface pieces by stacking small helpers: Element makes an object with a RectTransform,
 * AddImage and AddText give it something to draw, and the button, badge, lock and balance builders
 * combine these under a parent. Positions grow rightward and downward, so a pivot of {1, 0} is a
 * top right corner. Slide records an element's laid-out place and moves it to its hidden one; from
 * then on Place has to move the element and its slide together, or the next transition would
 * return it to the old place.
 */
#include "app/scene/InterfaceWidgets.hpp"

#include <algorithm>

#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/UiCanvas.hpp"
#include "game/progress/AtlasManager.hpp"
#include "game/ui/framework/LocalizeWhenEnabled.hpp"
#include "game/ui/screens/CoinsSetter.hpp"

namespace app::layout {

GameObject& Element(engine::Scene& scene, const std::string& name, GameObject& parent) {
    GameObject& o = scene.CreateObject(name, &parent);
    o.AddComponent<engine::RectTransform>();
    return o;
}

// The object must already have a RectTransform, as those from Element do, since the pointer is
// dereferenced unchecked.
engine::RectTransform& Rect(GameObject& o) {
    return *o.GetComponent<engine::RectTransform>();
}

GameObject& Canvas(engine::Scene& scene, const std::string& name, int sortOrder, bool portrait) {
    GameObject& o = scene.CreateObject(name);
    auto& canvas = o.AddComponent<engine::UiCanvas>();
    canvas.sortOrder = sortOrder;
    // Without portrait the scale follows the reference width alone; with it, the two fields below
    // bring in the shorter side and the cap on large screens.
    canvas.match = 0.0f;
    if (portrait) {
        canvas.shortSide = 1080.0f;
        canvas.maxDpPerUnit = 0.5f;
    }
    return o;
}

engine::Image& AddImage(GameObject& o, const std::string& sprite, const Color& color, bool raycast) {
    auto& image = o.AddComponent<engine::Image>(sprite, color);
    image.raycastTarget = raycast;
    // Only the panel sprite is sliced, which keeps its corners from stretching when the panel is
    // wide or tall; other sprites scale as a whole.
    if (sprite == "panel") image.type = engine::ImageType::Sliced;
    return image;
}

engine::Text& AddText(GameObject& o, const std::string& value, float size, const Color& color) {
    auto& text = o.AddComponent<engine::Text>(value, size, color);
    // Longer wording, for instance after translation, is made smaller to fit the element's box.
    text.style.shrinkToFit = true;
    return text;
}

GameObject& Label(engine::Scene& scene, const std::string& name, GameObject& parent, const std::string& value,
                  float size, const Color& color, const std::string& key) {
    GameObject& o = Element(scene, name, parent);
    AddText(o, value, size, color);
    if (!key.empty()) o.AddComponent<game::LocalizeWhenEnabled>().key = key;
    return o;
}

// Scales the three colour channels and keeps alpha; nothing is clamped, so an f above 1 brightens
// instead.
Color Darker(const Color& c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// The edge under a raised face: a shade of what lies behind, so it suits any colour the face
// takes (a disabled button's grey face keeps no green edge).
const Color RAISED_EDGE{0.08f, 0.12f, 0.25f, 0.32f};

// The face is a child of the button and ignores taps, so the button's own image beneath it, which
// shows as the edge, receives them.
GameObject& Face(engine::Scene& scene, GameObject& button, const std::string& sprite, const Color& color) {
    GameObject& face = Element(scene, "face", button);
    Rect(face).Stretch({0.0f, -BUTTON_EDGE * 0.5f});
    Rect(face).anchoredPosition = {0.0f, -BUTTON_EDGE * 0.5f, 0.0f};
    AddImage(face, sprite, color, false);
    return face;
}

GameObject& RoundButton(engine::Scene& scene, const std::string& name, GameObject& parent, const std::string& icon,
                        const Color& iconColor, float size) {
    GameObject& o = Element(scene, name, parent);
    Rect(o).sizeDelta = {size, size};
    AddImage(o, "circle", EDGE, true);
    o.AddComponent<engine::Button>();
    GameObject& face = Face(scene, o, "circle", WHITE);
    GameObject& glyph = Element(scene, "icon", face);
    Rect(glyph).Stretch({-size * 0.21f, -size * 0.21f});
    AddImage(glyph, icon, iconColor, false);
    return o;
}

GameObject& TextButton(engine::Scene& scene, const std::string& name, GameObject& parent, const std::string& caption,
                       const Color& color, Vec2 size, const std::string& key) {
    GameObject& o = Element(scene, name, parent);
    Rect(o).sizeDelta = size;
    AddImage(o, "panel", RAISED_EDGE, true);
    o.AddComponent<engine::Button>();
    GameObject& face = Face(scene, o, "panel", color);
    GameObject& label = Element(scene, "label", face);
    Rect(label).Stretch({-24.0f, -10.0f});
    // The caption grows with the button's height up to 58: a height of 100 gives 48, while 140
    // would give 67.2 and is capped.
    AddText(label, caption, std::min(size.y * 0.48f, 58.0f), WHITE);
    if (!key.empty()) label.AddComponent<game::LocalizeWhenEnabled>().key = key;
    return o;
}

// Anchor and pivot are fractions, so they flip around the middle, while the offset changes sign:
// anchor 1, pivot 1, x -36 becomes anchor 0, pivot 0, x 36. Vertical values and size stay, and
// mirroring twice gives the first spot back.
Spot Mirrored(const Spot& spot) {
    return {{1.0f - spot.anchor.x, spot.anchor.y},
            {1.0f - spot.pivot.x, spot.pivot.y},
            {-spot.position.x, spot.position.y},
            spot.size};
}

// Searches the slides for the one that moves this element and shifts both its ends by the same
// amount. With an end at x -36 and a start at 400 the offset is 436, so a new place at x 50 puts
// the start at 486. Only the first matching slide is updated; an element without one is simply
// placed.
void Place(GameObject& o, const Spot& spot, std::vector<game::ScreenItemTransition>& slides) {
    engine::RectTransform& rect = Rect(o);
    const Vec3 place{spot.position.x, spot.position.y, rect.anchoredPosition.z};
    for (game::ScreenItemTransition& t : slides) {
        if (t.transform.Get() != &rect) continue;
        const Vec3 offset = t.startPosition - t.endPosition;
        // Must be read before startPosition changes below. The comparison is exact, so an element
        // caught in mid-slide counts as shown and lands on its new end position.
        const bool hidden = rect.anchoredPosition == t.startPosition;
        t.endPosition = place;
        t.startPosition = place + offset;
        rect.Set(spot.anchor, spot.anchor, spot.pivot, hidden ? t.startPosition : t.endPosition, spot.size);
        return;
    }
    rect.Set(spot.anchor, spot.anchor, spot.pivot, place, spot.size);
}

// Between stretched anchors the size is relative to the anchored area, so the insets are
// subtracted from it and half their difference shifts the centre. Left 10 and right 30 give a
// width of -40 and a shift of -10, which leaves exactly 10 free on the left and 30 on the right.
void Inset(GameObject& o, Vec2 anchorMin, Vec2 anchorMax, float left, float top, float right, float bottom) {
    Rect(o).Set(anchorMin, anchorMax, {0.5f, 0.5f}, {(left - right) * 0.5f, (top - bottom) * 0.5f, 0.0f},
                {-(left + right), -(top + bottom)});
}

// Call this after the element has been laid out: its current position becomes the shown end, and
// the offset is added to that for the hidden start.
game::ScreenItemTransition Slide(GameObject& o, Vec3 offset, engine::Ease ease) {
    game::ScreenItemTransition t;
    engine::RectTransform& rect = Rect(o);
    t.transform = &rect;
    t.easeConfig.easeType = ease;
    t.endPosition = rect.anchoredPosition;
    t.startPosition = rect.anchoredPosition + offset;
    t.time = TRANSITION_SECONDS;
    rect.anchoredPosition = t.startPosition;  // screens start hidden
    return t;
}

GameObject& Badge(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 position) {
    GameObject& o = Element(scene, name, parent);
    Rect(o).Set(anchor, anchor, {0.5f, 0.5f}, {position.x, position.y, 0.0f}, {76.0f, 76.0f});
    AddImage(o, "circle", Color(0.93f, 0.27f, 0.27f, 1.0f), false);
    AddText(o, "!", 56.0f, WHITE);
    o.SetActive(false);
    return o;
}

// The atlas is looked up once, while the icon is built, so it has to be in the AtlasManager with
// its texture before then; otherwise the tinted circle stays.
GameObject& Icon(engine::Scene& scene, const std::string& name, GameObject& parent, const std::string& sprite,
                 const Color& fallback) {
    GameObject& o = Element(scene, name, parent);
    auto& image = AddImage(o, "circle", fallback, false);
    auto* atlases = game::AtlasManager::Instance();
    if (atlases && atlases->uiAtlas && atlases->uiAtlas->texture)
        if (auto found = atlases->uiAtlas->Find(sprite)) {
            image.texture = atlases->uiAtlas->texture;
            image.uvRect = found->uv;
            // White leaves the picture's own colours untinted, in place of the fallback colour.
            image.color = WHITE;
        }
    return o;
}

CoinsBalance BuildCoinsBalance(engine::Scene& scene, GameObject& parent, Vec2 anchor, Vec2 position) {
    const Vec2 size{330.0f, 120.0f};
    GameObject& panel = Element(scene, "coinsPanel", parent);
    Rect(panel).Set(anchor, anchor, {1.0f, 0.0f}, {position.x, position.y, 0.0f}, size);
    AddImage(panel, "panel", PANEL, false);
    GameObject& icon = Element(scene, "coinIcon", panel);
    Rect(icon).Set({0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {64.0f, 0.0f, 0.0f}, {84.0f, 84.0f});
    AddImage(icon, "coin", GOLD, false);
    // The label lies over the panel's right part, a sibling so its path is the parent's own.
    GameObject& label = Label(scene, "coinsBalance", parent, "0", 64.0f, INK);
    // The label is 130 units narrower than the panel to clear the coin. On the 330 wide panel it
    // is 200 wide and ends 10 from the right, so it begins at 120, past the coin's right edge at
    // 64 + 42 = 106.
    Rect(label).Set(anchor, anchor, {1.0f, 0.0f}, {position.x - 10.0f, position.y + 10.0f, 0.0f},
                    {size.x - 130.0f, size.y - 20.0f});
    label.AddComponent<game::CoinsSetter>();
    return {panel, icon, label};
}

void PlaceCoinsBalance(const CoinsBalance& balance, const Spot& spot, std::vector<game::ScreenItemTransition>& slides) {
    Place(balance.panel, spot, slides);
    // The coin icon stays at the panel's left; the count fills the rest, 10 units inside.
    const float right = spot.position.x + (1.0f - spot.pivot.x) * spot.size.x;
    // Right and top are the panel's edges measured from the anchor, whatever pivot the spot uses.
    // For a 330 x 120 panel with a centred pivot at {0, 100}, right is 165 and top is 40, so the
    // label's top right corner goes to {155, 50}. The label is placed separately because it is not
    // a child of the panel and may have its own slide.
    const float top = spot.position.y - spot.pivot.y * spot.size.y;
    Place(balance.label,
          {spot.anchor, {1.0f, 0.0f}, {right - 10.0f, top + 10.0f}, {spot.size.x - 130.0f, spot.size.y - 20.0f}},
          slides);
}

GameObject& Lock(engine::Scene& scene, GameObject& cell) {
    GameObject& lock = Element(scene, "lock", cell);
    Rect(lock).Set({1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-14.0f, -14.0f, 0.0f}, {84.0f, 84.0f});
    AddImage(lock, "circle", Color(0.16f, 0.2f, 0.33f, 0.85f), false);
    GameObject& shackle = Element(scene, "shackle", lock);
    Rect(shackle).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -10.0f, 0.0f}, {34.0f, 38.0f});
    AddImage(shackle, "circle", WHITE, false);
    // The hole repeats the disc's colour, but opaque, so the white shackle cannot show through it
    // and looks like a ring.
    GameObject& hole = Element(scene, "hole", shackle);
    Rect(hole).Stretch({-14.0f, -14.0f});
    AddImage(hole, "circle", Color(0.16f, 0.2f, 0.33f, 1.0f), false);
    GameObject& body = Element(scene, "body", lock);
    // The body reaches from 5 units above the lock's centre to 29 below, overlapping the shackle's
    // lower end, which stops at 9 below; it is added last to lie over it.
    Rect(body).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 12.0f, 0.0f}, {46.0f, 34.0f});
    AddImage(body, "panel", WHITE, false);
    return lock;
}

// Returns the content, not the viewport, because the cells are to be added under the grid.
GameObject& ScrollGrid(engine::Scene& scene, GameObject& root, Vec2 size, float top, Vec2 cell, Vec2 spacing,
                       engine::Vec4 padding) {
    GameObject& view = Element(scene, "", root);
    Rect(view).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.0f}, {0.0f, top, 0.0f}, size);
    view.AddComponent<engine::RectMask>();
    GameObject& content = Element(scene, "cell", view);
    // The content spans the viewport's width, hangs from its top edge and starts at the same
    // height.
    Rect(content).Set({0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, size.y});
    auto& grid = content.AddComponent<engine::GridLayoutGroup>();
    grid.columns = 3;
    grid.cellSize = cell;
    grid.spacing = spacing;
    grid.padding = padding;
    // The scroll view keeps the content's id, not a pointer to it.
    view.AddComponent<engine::ScrollRect>().content = content.Id();
    return content;
}

// Hands back the number's text and the face's image through the last two parameters, so that the
// caller can change them later; both belong to the scene's objects.
GameObject& AmountButton(engine::Scene& scene, const std::string& name, GameObject& root, const std::string& caption,
                         const std::string& key, const std::string& icon, const Color& color, Vec2 size, float y,
                         engine::Text*& amount, engine::Image*& face) {
    GameObject& o = Element(scene, name, root);
    Rect(o).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, y, 0.0f}, size);
    AddImage(o, "panel", RAISED_EDGE, true);
    o.AddComponent<engine::Button>();
    GameObject& faceObject = Face(scene, o, "panel", color);
    face = faceObject.GetComponent<engine::Image>();
    GameObject& label = Label(scene, "label", faceObject, caption, 54.0f, WHITE, key);
    Rect(label).Set({0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {36.0f, 0.0f, 0.0f}, {size.x * 0.55f, 80.0f});
    label.GetComponent<engine::Text>()->style.align = engine::TextAlign::Left;
    GameObject& iconObject = Icon(scene, "icon", faceObject, icon, GOLD);
    Rect(iconObject).Set({1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {-28.0f, 0.0f, 0.0f}, {84.0f, 84.0f});
    GameObject& value = Label(scene, "amount", faceObject, "0", 60.0f, WHITE);
    // Measured from the face's right edge, the icon covers 28 to 112, so the number ends at 122,
    // 10 units clear of it.
    Rect(value).Set({1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {-122.0f, 0.0f, 0.0f}, {size.x * 0.3f, 80.0f});
    value.GetComponent<engine::Text>()->style.align = engine::TextAlign::Right;
    amount = value.GetComponent<engine::Text>();
    return o;
}

}  // namespace app::layout
