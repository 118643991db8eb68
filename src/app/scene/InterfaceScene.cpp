/*
 * Builds the game's whole interface in code: a tree of elements per screen and popup, whose parts
 * are then handed to the component that drives them. BuildInterface finds or creates the two
 * managers, makes the canvases and gives the managers the finished screens and popups. Each
 * builder follows the same order: root, children with their final layout, tap listeners, and last
 * the transitions, because Slide reads the laid-out position and then moves the element to its
 * hidden one. Roots are left inactive. BuildLoadingScene makes the separate loading view without
 * managers, and InterfaceState reports the managers' current state as JSON.
 */
#include "app/scene/InterfaceScene.hpp"

#include <string>

#include "engine/core/ComponentHandle.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiCanvas.hpp"
#include "game/hint/HintManager.hpp"
#include "game/progress/AtlasManager.hpp"
#include "game/publisher/CrossPromoBox.hpp"
#include "game/ui/framework/GUIPopupManager.hpp"
#include "game/ui/framework/GUIScreenManager.hpp"
#include "game/ui/framework/LocalizeWhenEnabled.hpp"
#include "game/ui/popups/CollectionPopup.hpp"
#include "game/ui/popups/GalleryBounce.hpp"
#include "game/ui/popups/GalleryItem.hpp"
#include "game/ui/popups/MessagePopup.hpp"
#include "game/ui/popups/NewUnlockPopup.hpp"
#include "game/ui/popups/RateUsPopup.hpp"
#include "game/ui/popups/SettingsPopup.hpp"
#include "game/ui/popups/ShopBounce.hpp"
#include "game/ui/popups/ShopPopup.hpp"
#include "game/ui/popups/SoundsController.hpp"
#include "game/ui/popups/SpongeItem.hpp"
#include "game/ui/popups/VibroController.hpp"
#include "game/ui/screens/CoinsSetter.hpp"
#include "game/ui/screens/CongratScreen.hpp"
#include "game/ui/screens/LoadingScreen.hpp"
#include "game/ui/screens/MainScreen.hpp"

namespace app {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Fractions of the screen's height kept free: the top safe area and the banner at the bottom.
// Elements hang from these lines, so the band holds on every screen height.
constexpr float SAFE_TOP = 0.08f;
// Vertical fractions count from the top and y grows downwards. An element with pivot y 0 hangs
// below its line with a positive offset; one with pivot y 1 stands above it with a negative
// offset.
constexpr float BANNER_TOP = 0.90f;
constexpr float MARGIN = 36.0f;
// Shared by every transition made by Slide, so parts of a screen that start together also arrive
// together.
constexpr float TRANSITION_SECONDS = 0.3f;
// Used by Face for both the shortening and the upward shift of a button's front; changing it
// alters every raised button.
constexpr float BUTTON_EDGE = 12.0f;

const Color INK{0.20f, 0.26f, 0.42f, 1.0f};
// As a tint, white leaves a picture's own colours unchanged, which is why Icon switches to it once
// it has a real picture.
const Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
const Color PANEL{1.0f, 1.0f, 1.0f, 0.94f};
const Color ACCENT{0.30f, 0.62f, 0.98f, 1.0f};
const Color GOLD{1.0f, 0.76f, 0.20f, 1.0f};
const Color GREEN{0.33f, 0.78f, 0.45f, 1.0f};
const Color EDGE{0.74f, 0.81f, 0.92f, 1.0f};

// Every interface element is made here, so that it has its RectTransform before anything asks for
// it; Rect dereferences that component without a check.
GameObject& Element(engine::Scene& scene, const std::string& name, GameObject& parent) {
    GameObject& o = scene.CreateObject(name, &parent);
    o.AddComponent<engine::RectTransform>();
    return o;
}

// Only for objects made by Element or otherwise given a RectTransform; on another object this
// would dereference null.
engine::RectTransform& Rect(GameObject& o) {
    return *o.GetComponent<engine::RectTransform>();
}

// Portrait phones: the layout keeps the reference width, the height follows the screen.
// On wider screens a portrait canvas keeps to a 9:16 column in the middle; the others (the
// popup fade, the loading screen's sky) cover the whole screen.
GameObject& Canvas(engine::Scene& scene, const std::string& name, int sortOrder, bool portrait = true) {
    GameObject& o = scene.CreateObject(name);
    auto& canvas = o.AddComponent<engine::UiCanvas>();
    // The sort order decides which canvas lies on top, so popups and their fade get canvases of
    // their own instead of places in the screens' tree.
    canvas.sortOrder = sortOrder;
    canvas.match = 0.0f;
    // Width over height, 0.5625 for a portrait canvas; 0 sets no limit.
    canvas.maxAspect = portrait ? 9.0f / 16.0f : 0.0f;
    return o;
}

engine::Image& AddImage(GameObject& o, const std::string& sprite, const Color& color, bool raycast) {
    auto& image = o.AddComponent<engine::Image>(sprite, color);
    // Decorative images pass false so that they do not take the tap meant for the button under
    // them; button backs and popup panels pass true.
    image.raycastTarget = raycast;
    // Sliced drawing keeps the rounded corners in shape when one sprite serves for both a 58 high
    // price tag and a 1560 high popup.
    if (sprite == "panel") image.type = engine::ImageType::Sliced;
    return image;
}

engine::Text& AddText(GameObject& o, const std::string& value, float size, const Color& color) {
    auto& text = o.AddComponent<engine::Text>(value, size, color);
    // Translations can be longer than the caption the box was sized for, so text gets smaller
    // instead of running out of it.
    text.style.shrinkToFit = true;
    return text;
}

// A label on its own element; with a key it is localised each time it shows.
GameObject& Label(engine::Scene& scene, const std::string& name, GameObject& parent, const std::string& value,
                  float size, const Color& color, const std::string& key = {}) {
    // Without a key the given value stays until other code writes the text, as suits level numbers
    // and coin counts; a localised caption would overwrite them.
    GameObject& o = Element(scene, name, parent);
    AddText(o, value, size, color);
    if (!key.empty()) o.AddComponent<game::LocalizeWhenEnabled>().key = key;
    return o;
}

Color Darker(const Color& c, float f) {
    // Alpha is left alone, so a darker edge is as opaque as the face it belongs to.
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// A button's face sits on a darker edge that shows below it, so it reads as raised.
GameObject& Face(engine::Scene& scene, GameObject& button, const std::string& sprite, const Color& color) {
    // The child's name matters: the claim and rate buttons are later searched for "face", and the
    // result is used without a null check.
    GameObject& face = Element(scene, "face", button);
    // With an edge of 12 the face is 6 shorter than the button, and the next line moves it up by
    // 6, which uncovers the darker image at the bottom. The face takes no taps; the button's own
    // image does.
    Rect(face).Stretch({0.0f, -BUTTON_EDGE * 0.5f});
    Rect(face).anchoredPosition = {0.0f, -BUTTON_EDGE * 0.5f, 0.0f};
    AddImage(face, sprite, color, false);
    return face;
}

// A round button: a white disc with a tinted icon over it.
GameObject& RoundButton(engine::Scene& scene, const std::string& name, GameObject& parent, const std::string& icon,
                        const Color& iconColor, float size) {
    GameObject& o = Element(scene, name, parent);
    Rect(o).sizeDelta = {size, size};
    // This edge disc is the only part of the button that takes taps; the face and the icon above
    // it are drawn only.
    AddImage(o, "circle", EDGE, true);
    o.AddComponent<engine::Button>();
    GameObject& face = Face(scene, o, "circle", WHITE);
    GameObject& glyph = Element(scene, "icon", face);
    // The inset scales with the button: at size 170 the icon is 35.7 smaller than the face in each
    // direction, about 134 across.
    Rect(glyph).Stretch({-size * 0.21f, -size * 0.21f});
    AddImage(glyph, icon, iconColor, false);
    return o;
}

// A wide panel button with a caption.
GameObject& TextButton(engine::Scene& scene, const std::string& name, GameObject& parent, const std::string& caption,
                       const Color& color, Vec2 size, const std::string& key) {
    GameObject& o = Element(scene, name, parent);
    Rect(o).sizeDelta = size;
    // The tap target and the visible lower edge at once, in the button's colour at 78 percent
    // brightness.
    AddImage(o, "panel", Darker(color, 0.78f), true);
    o.AddComponent<engine::Button>();
    GameObject& face = Face(scene, o, "panel", color);
    // Named "label" because BuildCongratScreen looks it up under "face" to hide it.
    GameObject& label = Element(scene, "label", face);
    Rect(label).Stretch({-24.0f, -10.0f});
    // The caption's size follows the button's height: a button 150 high starts from 72, which
    // shrinkToFit may reduce.
    AddText(label, caption, size.y * 0.48f, WHITE);
    if (!key.empty()) label.AddComponent<game::LocalizeWhenEnabled>().key = key;
    return o;
}

template <class Screen>
void Bind(GameObject& button, const std::string& name, Screen& owner, void (Screen::*handler)()) {
    // The listener holds a handle and not a raw pointer, so a tap after the owner is destroyed
    // finds null and does nothing. The button must already have its Button component, which is
    // dereferenced unchecked.
    engine::ComponentHandle<Screen> target(&owner);
    button.GetComponent<engine::Button>()->AddListener(name, [target, handler] {
        if (Screen* s = target.Get()) (s->*handler)();
    });
}

// A move between a hidden place (`offset` away) and the element's laid-out place.
game::ScreenItemTransition Slide(GameObject& o, Vec3 offset, engine::Ease ease = engine::Ease::OutCubic) {
    // Call once per element and only after its final layout. The settings button, for example, is
    // laid out at y 36; with an offset of -600 it ends at 36 and starts at -564. A second call
    // would take the hidden place for the laid-out one, and a later Set would undo the hiding.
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

// A red dot with an exclamation mark; hidden until its notifier shows it.
GameObject& Badge(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 position) {
    GameObject& o = Element(scene, name, parent);
    // The pivot is the middle, so `position` is the badge's centre measured from the anchor, not
    // one of its corners.
    Rect(o).Set(anchor, anchor, {0.5f, 0.5f}, {position.x, position.y, 0.0f}, {76.0f, 76.0f});
    AddImage(o, "circle", Color(0.93f, 0.27f, 0.27f, 1.0f), false);
    AddText(o, "!", 56.0f, WHITE);
    o.SetActive(false);
    return o;
}

// The hint between the gallery and the shop, with its price under it; the hint manager
// handles its taps and shows it from the third level on.
GameObject& BuildHintButton(engine::Scene& scene, GameObject& root) {
    GameObject& hint = RoundButton(scene, "hintButton", root, "hint", GOLD, 170.0f);
    // Bottom centre, standing 36 above the banner line, level with the gallery and shop buttons
    // that are placed with the same margin.
    Rect(hint).Set({0.5f, BANNER_TOP}, {0.5f, BANNER_TOP}, {0.5f, 1.0f}, {0.0f, -MARGIN, 0.0f}, {170.0f, 170.0f});
    GameObject& tag = Element(scene, "priceTag", hint);
    // Anchored to the button's bottom edge by its own middle, so the tag straddles the edge, a
    // little above centre.
    Rect(tag).Set({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -4.0f, 0.0f}, {170.0f, 58.0f});
    AddImage(tag, "panel", INK, false);
    GameObject& price = Label(scene, "price", tag, "FREE", 40.0f, WHITE);
    Rect(price).Stretch({-16.0f, -8.0f});
    // The manager is looked up at each tap instead of being captured, so the listener holds no
    // pointer that could go stale.
    hint.GetComponent<engine::Button>()->AddListener("OnHintClick", [] {
        if (auto* hints = game::HintManager::Instance()) hints->OnHintClick();
    });
    // The links are made only here, so the hint manager has to exist before the interface is
    // built. Without one the button is still made, and it stays hidden.
    if (auto* hints = game::HintManager::Instance()) {
        hints->hintButton = hint.Id();
        hints->priceLabel = price.GetComponent<engine::Text>();
    }
    hint.SetActive(false);
    return hint;
}

// Most parts are direct children of the root rather than of each other, so each needs its own
// entry in the transitions; a part left out of that list does not slide with the rest.
game::MainScreen& BuildMainScreen(engine::Scene& scene, GameObject& canvas) {
    GameObject& root = Element(scene, "MainScreen", canvas);
    Rect(root).Stretch();
    root.AddComponent<engine::CanvasGroup>();
    auto& screen = root.AddComponent<game::MainScreen>();

    // The level label, centred at the top under the safe area.
    GameObject& panel = Element(scene, "levelPanel", root);
    // The panel's top edge hangs 36 below the safe line, which leaves the area above it free on
    // any screen height.
    Rect(panel).Set({0.5f, SAFE_TOP}, {0.5f, SAFE_TOP}, {0.5f, 0.0f}, {0.0f, MARGIN, 0.0f}, {520.0f, 140.0f});
    AddImage(panel, "panel", PANEL, false);
    GameObject& level = Label(scene, "currentLevel", root, "LEVEL 1", 72.0f, INK);
    // The text is a sibling of the panel, not its child. It is 110 high in a panel of 140, so
    // starting 15 lower centres it: 15 + 110 + 15.
    Rect(level).Set({0.5f, SAFE_TOP}, {0.5f, SAFE_TOP}, {0.5f, 0.0f}, {0.0f, MARGIN + 15.0f, 0.0f}, {480.0f, 110.0f});
    screen.currentLevel = level.GetComponent<engine::Text>();

    // Settings at the top right, the skip offer at the top left.
    GameObject& settings = RoundButton(scene, "settingsButton", root, "gear", INK, 150.0f);
    Rect(settings).Set({1.0f, SAFE_TOP}, {1.0f, SAFE_TOP}, {1.0f, 0.0f}, {-MARGIN, MARGIN, 0.0f}, {150.0f, 150.0f});
    Bind(settings, "ShowOptionsClicked", screen, &game::MainScreen::ShowOptionsClicked);

    // Because the pivot is the middle, half the size is added to the margins: x 36 + 110 and y 36
    // + 75 put the left and top edges 36 from the screen's side and the safe line.
    GameObject& skip = Element(scene, "skipRoot", root);
    // Its pivot is its middle: it pops in from there.
    Rect(skip).Set({0.0f, SAFE_TOP}, {0.0f, SAFE_TOP}, {0.5f, 0.5f}, {MARGIN + 110.0f, MARGIN + 75.0f, 0.0f},
                   {220.0f, 150.0f});
    AddImage(skip, "panel", Darker(GOLD, 0.8f), true);
    skip.AddComponent<engine::Button>();
    GameObject& skipFace = Face(scene, skip, "panel", GOLD);
    GameObject& skipIcon = Element(scene, "icon", skipFace);
    Rect(skipIcon).Set({0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 10.0f, 0.0f}, {76.0f, 76.0f});
    AddImage(skipIcon, "skip", WHITE, false);
    GameObject& skipLabel = Label(scene, "label", skipFace, "SKIP", 50.0f, WHITE, "skipBtn");
    // Stretched across the face's lower edge: the width is the face's less 20 and the height is
    // fixed at 50, under the icon that hangs from the top.
    Rect(skipLabel).Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -6.0f, 0.0f}, {-20.0f, 50.0f});
    Bind(skip, "OnSkipClick", screen, &game::MainScreen::OnSkipClick);
    // The offer is off until it is made. It has no entry in the transitions either, as it pops in
    // where it stands.
    skip.SetActive(false);
    screen.skipRoot = skip.Id();

    // The gallery and the shop at the bottom corners, over the banner.
    GameObject& gallery = RoundButton(scene, "galleryButton", root, "gallery", ACCENT, 170.0f);
    // The bottom left corner of the button lies 36 in from the side and 36 above the banner line;
    // the shop mirrors it on the right.
    Rect(gallery).Set({0.0f, BANNER_TOP}, {0.0f, BANNER_TOP}, {0.0f, 1.0f}, {MARGIN, -MARGIN, 0.0f}, {170.0f, 170.0f});
    Bind(gallery, "OpenGallery", screen, &game::MainScreen::OpenGallery);
    GameObject& shop = RoundButton(scene, "shopButton", root, "shop", ACCENT, 170.0f);
    Rect(shop).Set({1.0f, BANNER_TOP}, {1.0f, BANNER_TOP}, {1.0f, 1.0f}, {-MARGIN, -MARGIN, 0.0f}, {170.0f, 170.0f});
    Bind(shop, "OpenShop", screen, &game::MainScreen::OpenShop);
    GameObject& hint = BuildHintButton(scene, root);

    // Badges on the openers' top corners: a new picture to see, a skin the coins can buy.
    GameObject& galleryBadge = Badge(scene, "galleryBadge", root, {0.0f, BANNER_TOP}, {MARGIN + 150.0f, -186.0f});
    // The gallery button spans x 36 to 206 and y -206 to -36 from this anchor, so a centre at
    // (186, -186) is 20 inside its top right corner. The shop's badge is placed on its own top
    // right corner by the same rule.
    gallery.AddComponent<game::GalleryBounce>().notifyRoot = galleryBadge.Id();
    GameObject& shopBadge = Badge(scene, "shopBadge", root, {1.0f, BANNER_TOP}, {-MARGIN - 20.0f, -186.0f});
    shop.AddComponent<game::ShopBounce>().notifyRoot = shopBadge.Id();

    // Negative is up because y grows downwards. Top elements leave upwards and bottom ones
    // downwards, each by the nearer side.
    const float up = -600.0f, down = 600.0f;  // off the screen
    // Built last, since each Slide call stores the final place and moves the element away. The
    // level text has the panel's offset, and the badges have their buttons', so the separate
    // siblings travel as one.
    screen.transitions = {Slide(panel, {0.0f, up, 0.0f}),       Slide(level, {0.0f, up, 0.0f}),
                          Slide(settings, {0.0f, up, 0.0f}),    Slide(gallery, {0.0f, down, 0.0f}),
                          Slide(shop, {0.0f, down, 0.0f}),      Slide(galleryBadge, {0.0f, down, 0.0f}),
                          Slide(shopBadge, {0.0f, down, 0.0f}), Slide(hint, {0.0f, down, 0.0f})};
    // Switched off only after everything is linked; children keep their own active flags, so the
    // skip offer and the badges stay hidden when the root is turned on.
    root.SetActive(false);
    return screen;
}

// Builds the level-complete screen, where several groups share one place and are shown in turn:
// the coin reward and the chest caption both sit at 36 percent of the height. The screen gets ids
// for what it turns on and off and text components for what it writes.
game::CongratScreen& BuildCongratScreen(engine::Scene& scene, GameObject& canvas, const InterfaceOptions& options) {
    GameObject& root = Element(scene, "CongratScreen", canvas);
    Rect(root).Stretch();
    root.AddComponent<engine::CanvasGroup>();
    auto& screen = root.AddComponent<game::CongratScreen>();
    // The timing and the links come from the options, so this builder holds no addresses of its
    // own.
    screen.autoClaimAfter = options.congratAutoClaim;
    screen.fbAppLink = options.links.fbAppLink;
    screen.fbWebLink = options.links.fbWebLink;
    screen.instaAppLink = options.links.instaAppLink;
    screen.instaWebLink = options.links.instaWebLink;

    // The balance at the top right, where the flying coins land; it counts up on its own.
    GameObject& balance = Element(scene, "coinsPanel", root);
    Rect(balance).Set({1.0f, SAFE_TOP}, {1.0f, SAFE_TOP}, {1.0f, 0.0f}, {-MARGIN, MARGIN, 0.0f}, {330.0f, 120.0f});
    AddImage(balance, "panel", PANEL, false);
    GameObject& balanceIcon = Element(scene, "coinIcon", balance);
    Rect(balanceIcon).Set({0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {64.0f, 0.0f, 0.0f}, {84.0f, 84.0f});
    AddImage(balanceIcon, "coin", GOLD, false);
    GameObject& balanceText = Label(scene, "coinsBalance", balance, "0", 64.0f, INK);
    // Leaves room for the coin: in a panel 330 wide the text is 200 wide with its middle moved 56
    // right, so it spans 121 to 321, clear of the icon's 22 to 106.
    Rect(balanceText).Set({0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {56.0f, 0.0f, 0.0f}, {-130.0f, -20.0f});
    // The balance is written by its own component, so the screen is given no link to this text.
    balanceText.AddComponent<game::CoinsSetter>();

    GameObject& title = Label(scene, "levelCompleteText", root, "LEVEL 1\nCOMPLETE!", 110.0f, WHITE);
    Rect(title).Set({0.5f, SAFE_TOP}, {0.5f, SAFE_TOP}, {0.5f, 0.0f}, {0.0f, 200.0f, 0.0f}, {960.0f, 300.0f});
    screen.levelCompleteText = title.GetComponent<engine::Text>();

    // The level's coins, hidden while an unopened chest is offered.
    GameObject& reward = Element(scene, "rewardPanel", root);
    Rect(reward).Set({0.5f, 0.36f}, {0.5f, 0.36f}, {0.5f, 0.5f}, {0.0f, 0.0f, 0.0f}, {460.0f, 170.0f});
    AddImage(reward, "panel", PANEL, false);
    GameObject& rewardIcon = Element(scene, "coinIcon", reward);
    Rect(rewardIcon).Set({0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {95.0f, 0.0f, 0.0f}, {120.0f, 120.0f});
    AddImage(rewardIcon, "coin", GOLD, false);
    GameObject& coins = Label(scene, "levelCoinsCount", root, "0", 110.0f, INK);
    // The number sits on the root at the panel's anchor, moved 60 right to make room for the icon.
    // As a sibling of the panel it can serve as the place the flying coins start from.
    Rect(coins).Set({0.5f, 0.36f}, {0.5f, 0.36f}, {0.5f, 0.5f}, {60.0f, 0.0f, 0.0f}, {280.0f, 140.0f});
    screen.levelCoinsCount = coins.GetComponent<engine::Text>();
    // Both ids are needed: hiding the panel alone would leave the number, which is not its child,
    // on the screen.
    screen.disableOnChest = {reward.Id(), coins.Id()};

    // The gold caption sits on a dark plate, so it reads over any board or picture.
    GameObject& chestText = Element(scene, "bonusChestText", root);
    // The same anchor as the reward panel, whose place the caption takes during a chest offer.
    Rect(chestText).Set({0.5f, 0.36f}, {0.5f, 0.36f}, {0.5f, 0.5f}, {0.0f, 0.0f, 0.0f}, {760.0f, 160.0f});
    AddImage(chestText, "panel", Color(INK.r, INK.g, INK.b, 0.88f), false);
    GameObject& chestCaption = Label(scene, "label", chestText, "BONUS CHEST!", 96.0f, GOLD, "bonusChestText");
    Rect(chestCaption).Stretch({-40.0f, -16.0f});
    chestText.SetActive(false);
    screen.bonusChestText = chestText.Id();

    // The chest offer: the chest itself takes the tap (the chest stands in this place).
    GameObject& chestOffer = Element(scene, "chestRoot", root);
    Rect(chestOffer).Set({0.5f, 0.62f}, {0.5f, 0.62f}, {0.5f, 0.5f}, {0.0f, 0.0f, 0.0f}, {640.0f, 520.0f});
    // Fully transparent but a raycast target: the button needs an area to be tapped, while the
    // chest itself is what the player sees.
    AddImage(chestOffer, "white", Color(1.0f, 1.0f, 1.0f, 0.0f), true);
    chestOffer.AddComponent<engine::Button>();
    GameObject& chestHint = Label(scene, "label", chestOffer, "TAP TO OPEN", 60.0f, WHITE, "openChestText");
    // Both anchor and pivot are at the bottom middle, so the hint lies along the lower edge of the
    // tap area, under the chest.
    Rect(chestHint).Set({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f, 0.0f}, {600.0f, 80.0f});
    Bind(chestOffer, "OnOpenChestClicked", screen, &game::CongratScreen::OnOpenChestClicked);
    // Inactive also means that it takes no taps, so the invisible area cannot swallow touches
    // while no chest is offered.
    chestOffer.SetActive(false);
    screen.chestRoot = chestOffer.Id();

    // The two social buttons, each paying once.
    auto social = [&](const std::string& name, const std::string& caption, const std::string& key, float x,
                      void (game::CongratScreen::*handler)()) -> GameObject& {
        GameObject& b = TextButton(scene, name, root, caption, ACCENT, {420.0f, 120.0f}, key);
        // Placed again after TextButton because only the size was set there. With x at -220 and
        // 220 and a width of 420, the inner edges lie at -10 and 10, a gap of 20.
        Rect(b).Set({0.5f, BANNER_TOP}, {0.5f, BANNER_TOP}, {0.5f, 1.0f}, {x, -560.0f, 0.0f}, {420.0f, 120.0f});
        Bind(b, name, screen, handler);
        return b;
    };
    screen._socFbRoot =
        social("_socFbRoot", "FOLLOW +50", "socFollowBtn", -220.0f, &game::CongratScreen::PublisherFacebookClicked)
            .Id();
    screen._socInstaRoot =
        social("_socInstaRoot", "LIKE +50", "socLikeBtn", 220.0f, &game::CongratScreen::PublisherInstagramClicked).Id();

    // The empty key leaves the button's caption without a localiser; that caption is switched off
    // below in favour of the screen's own text.
    GameObject& claim = TextButton(scene, "claimButton", root, "CLAIM", GREEN, {620.0f, 170.0f}, {});
    Rect(claim).Set({0.5f, BANNER_TOP}, {0.5f, BANNER_TOP}, {0.5f, 1.0f}, {0.0f, -220.0f, 0.0f}, {620.0f, 170.0f});
    Bind(claim, "ClaimButtonClicked", screen, &game::CongratScreen::ClaimButtonClicked);
    // The caption is the screen's own element over the button (the screen writes it).
    claim.FindChild("face")->FindChild("label")->SetActive(false);
    // A child of the root made after the button, so it is drawn over it, and it needs a transition
    // of its own to follow it.
    GameObject& claimLabel = Label(scene, "claimBtnText", root, "CLAIM", 80.0f, WHITE);
    Rect(claimLabel)
        .Set({0.5f, BANNER_TOP}, {0.5f, BANNER_TOP}, {0.5f, 1.0f}, {40.0f, -236.0f, 0.0f}, {480.0f, 130.0f});
    // The text lies over the button without being its child, so a tap that it took would not reach
    // the button.
    claimLabel.GetComponent<engine::Text>()->raycastTarget = false;
    screen.claimBtnText = claimLabel.GetComponent<engine::Text>();
    // A child of the button's face, so the video icon moves with the button and needs no
    // transition. It stands at the left, where the caption's shift of 40 to the right leaves room.
    GameObject& watch = Element(scene, "claimWatchRoot", *claim.FindChild("face"));
    Rect(watch).Set({0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {70.0f, 0.0f, 0.0f}, {90.0f, 90.0f});
    AddImage(watch, "video", WHITE, false);
    watch.SetActive(false);
    screen.claimWatchRoot = watch.Id();

    GameObject& noThx = Element(scene, "noThxRoot", root);
    Rect(noThx).Set({0.5f, BANNER_TOP}, {0.5f, BANNER_TOP}, {0.5f, 1.0f}, {0.0f, -80.0f, 0.0f}, {460.0f, 110.0f});
    // Invisible tap area again: only the words are seen, but the whole 460 by 110 box can be hit.
    AddImage(noThx, "white", Color(1.0f, 1.0f, 1.0f, 0.0f), true);
    noThx.AddComponent<engine::Button>();
    GameObject& noThxLabel = Label(scene, "label", noThx, "NO, THANKS", 58.0f, WHITE, "noThanksBtn");
    Rect(noThxLabel).Stretch();
    Bind(noThx, "NoThxClicked", screen, &game::CongratScreen::NoThxClicked);
    // The refusal starts hidden, and the screen holds its id to show it.
    noThx.SetActive(false);
    screen.noThxRoot = noThx.Id();

    GameObject& promo = Element(scene, "promo", root);
    Rect(promo).Set({0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {MARGIN, 0.0f, 0.0f}, {200.0f, 200.0f});
    // The screen keeps a pointer to the component itself, not an id, since it has to call it
    // rather than only switch it.
    screen._promo = &promo.AddComponent<game::CrossPromoBox>();

    // The flying coin: copies of it burst from the level's coins and fly to the balance.
    GameObject& coinTemplate = Element(scene, "coinTemplate", root);
    Rect(coinTemplate).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f, 0.0f}, {96.0f, 96.0f});
    AddImage(coinTemplate, "coin", GOLD, false);
    // The template stays off, so only its copies are ever seen.
    coinTemplate.SetActive(false);
    screen.coinTemplateLink = coinTemplate.Id();
    // Start and finish are ids of laid-out elements rather than fixed coordinates, so the flight
    // follows the layout on any screen height. It ends at the balance's icon, not at its number.
    screen.coinsTemplateStart = coins.Id();
    screen.coinTemplateFinish = balanceIcon.Id();

    // The chest is a 3D object under the camera, not part of this tree, so the camera and the
    // chest must exist before the interface is built. If either is missing, chestObject keeps its
    // default.
    if (engine::GameObject* camera = scene.FindRoot("MainCamera"))
        if (engine::GameObject* chest = camera->FindChild("Chest")) screen.chestObject = chest->Id();

    // Pairs that look like one thing get equal offsets and easing: button and caption from below,
    // panel and number from the left. A different curve on one of them would pull them apart on
    // the way. OutBack runs slightly past the end and returns.
    screen.transitions = {Slide(title, {0.0f, -900.0f, 0.0f}, engine::Ease::OutBack),
                          Slide(claim, {0.0f, 800.0f, 0.0f}, engine::Ease::OutBack),
                          Slide(claimLabel, {0.0f, 800.0f, 0.0f}, engine::Ease::OutBack),
                          Slide(balance, {0.0f, -600.0f, 0.0f}),
                          Slide(reward, {-1200.0f, 0.0f, 0.0f}),
                          Slide(coins, {-1200.0f, 0.0f, 0.0f})};
    root.SetActive(false);
    return screen;
}

// A popup's root fills the canvas and slides in from below as a whole.
GameObject& PopupRoot(engine::Scene& scene, GameObject& canvas, const std::string& name) {
    GameObject& root = Element(scene, name, canvas);
    Rect(root).Stretch();
    // Every screen and popup root carries a CanvasGroup, so the tree under it can be treated as a
    // whole.
    root.AddComponent<engine::CanvasGroup>();
    return root;
}

// Call at the end of a popup's builder. The single transition moves the root and its children with
// it, so parts of a popup need no Slide; a root laid out at y 0 starts 1920 below.
void FinishPopup(game::GUIPopup& popup, GameObject& root) {
    popup.transitions = {Slide(root, {0.0f, 1920.0f, 0.0f}, engine::Ease::OutCubic)};
    root.SetActive(false);
}

GameObject& PopupPanel(engine::Scene& scene, GameObject& root, Vec2 size) {
    GameObject& panel = Element(scene, "panel", root);
    // Only the size is set; position and anchors keep their defaults, and CloseButton and the
    // titles count their offsets from the same middle. The panel is made before the other parts so
    // that it lies behind them.
    Rect(panel).sizeDelta = size;
    AddImage(panel, "panel", WHITE, true);  // taps on the panel stay on it
    return panel;
}

GameObject& CloseButton(engine::Scene& scene, GameObject& root, Vec2 panelSize) {
    GameObject& close = RoundButton(scene, "closeButton", root, "close", INK, 130.0f);
    // Counted from the popup's middle: a panel of 860 by 820 gives (390, -370), 40 inside the top
    // right corner. The button's radius is 65, so it stands out 25 beyond the panel's edges.
    Rect(close).anchoredPosition = {panelSize.x * 0.5f - 40.0f, -panelSize.y * 0.5f + 40.0f, 0.0f};
    return close;
}

// Three rows at y -120, 40 and 200, an even step of 160, each with a label at the left and its
// control at the right. The sound and vibration toggles are driven by their own controllers; the
// popup handles privacy and closing.
game::SettingsPopup& BuildSettingsPopup(engine::Scene& scene, GameObject& canvas) {
    GameObject& root = PopupRoot(scene, canvas, "SettingsPopup");
    auto& popup = root.AddComponent<game::SettingsPopup>();
    const Vec2 size{860.0f, 820.0f};
    PopupPanel(scene, root, size);
    GameObject& title = Label(scene, "title", root, "SETTINGS", 84.0f, INK, "settingsText");
    Rect(title).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -size.y * 0.5f + 110.0f, 0.0f}, {600.0f, 110.0f});

    // Labels grow rightwards from x -360, that is half the panel width less 70, and the controls
    // end at 360, so both margins are equal. The pointer it returns is needed only for the privacy
    // row.
    auto row = [&](const std::string& labelName, const std::string& caption, const std::string& key, float y) {
        GameObject& label = Label(scene, labelName, root, caption, 60.0f, INK, key);
        label.GetComponent<engine::Text>()->style.align = engine::TextAlign::Left;
        Rect(label).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.5f}, {-size.x * 0.5f + 70.0f, y, 0.0f}, {420.0f, 100.0f});
        return &label;
    };
    // Makes the element and its Button only. The caller adds the controller and binds the tap, as
    // the two toggles have different controller types.
    auto toggle = [&](const std::string& name, float y) -> GameObject& {
        GameObject& o = Element(scene, name, root);
        Rect(o).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {1.0f, 0.5f}, {size.x * 0.5f - 70.0f, y, 0.0f}, {220.0f, 120.0f});
        AddImage(o, "UiTogglerOn", ACCENT, true);
        o.AddComponent<engine::Button>();
        return o;
    };
    row("soundLabel", "SOUND", "soundText", -120.0f);
    GameObject& sound = toggle("soundToggle", -120.0f);
    // The controller lives on the toggle itself and is given the toggle's image, so it can change
    // what the switch shows.
    auto& sounds = sound.AddComponent<game::SoundsController>();
    sounds._image = sound.GetComponent<engine::Image>();
    Bind(sound, "SoundChangeClicked", sounds, &game::SoundsController::SoundChangeClicked);

    row("vibroLabel", "VIBRATION", "vibroText", 40.0f);
    GameObject& vibro = toggle("vibroToggle", 40.0f);
    auto& vibros = vibro.AddComponent<game::VibroController>();
    vibros._image = vibro.GetComponent<engine::Image>();
    Bind(vibro, "OnVibroChangeClick", vibros, &game::VibroController::OnVibroChangeClick);

    GameObject* privacyLabel = row("privacyLabel", "PRIVACY", "privacyText", 200.0f);
    GameObject& privacy = TextButton(scene, "privacyButton", root, "MANAGE", ACCENT, {290.0f, 110.0f}, "privacyBtn");
    Rect(privacy).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {1.0f, 0.5f}, {size.x * 0.5f - 70.0f, 200.0f, 0.0f},
                      {290.0f, 110.0f});
    Bind(privacy, "ShowGDRP", popup, &game::SettingsPopup::ShowGDRP);
    // The label and the button are separate children of the root, so both ids are handed over;
    // with only one of them, half of the row would be left behind when it is hidden.
    popup._gdprRoots = {privacyLabel->Id(), privacy.Id()};

    GameObject& close = CloseButton(scene, root, size);
    Bind(close, "CloseClicked", popup, &game::SettingsPopup::CloseClicked);
    FinishPopup(popup, root);
    return popup;
}

// An icon of the interface icons atlas; a plain tinted quad when the atlas is not there.
GameObject& Icon(engine::Scene& scene, const std::string& name, GameObject& parent, const std::string& sprite,
                 const Color& fallback) {
    GameObject& o = Element(scene, name, parent);
    auto& image = AddImage(o, "circle", fallback, false);
    auto* atlases = game::AtlasManager::Instance();
    // The atlas may be present without its image, so the texture is tested as well. The lookup
    // happens once, while the interface is built: an atlas that arrives later does not change
    // icons already made.
    if (atlases && atlases->uiAtlas && atlases->uiAtlas->texture)
        if (auto found = atlases->uiAtlas->Find(sprite)) {
            image.texture = atlases->uiAtlas->texture;
            image.uvRect = found->uv;
            // The fallback colour would tint the picture, so it is replaced along with the
            // texture. When the sprite is not found, none of the three is changed and the tinted
            // shape remains.
            image.color = WHITE;
        }
    return o;
}

// A padlock drawn from the interface's shapes, in the bottom right corner of a cell.
GameObject& Lock(engine::Scene& scene, GameObject& cell) {
    GameObject& lock = Element(scene, "lock", cell);
    // Anchor and pivot are both the bottom right corner, so the lock stays 14 inside it whatever
    // the cell's size.
    Rect(lock).Set({1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-14.0f, -14.0f, 0.0f}, {84.0f, 84.0f});
    AddImage(lock, "circle", Color(0.16f, 0.2f, 0.33f, 0.85f), false);
    // A white disc with a dark one 14 smaller on top leaves a ring 7 thick. The body is added last
    // and covers the ring's lower part (it spans y -5 to 29, the ring -29 to 9), which leaves the
    // arch of a shackle.
    GameObject& shackle = Element(scene, "shackle", lock);
    Rect(shackle).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -10.0f, 0.0f}, {34.0f, 38.0f});
    AddImage(shackle, "circle", WHITE, false);
    GameObject& hole = Element(scene, "hole", shackle);
    Rect(hole).Stretch({-14.0f, -14.0f});
    AddImage(hole, "circle", Color(0.16f, 0.2f, 0.33f, 1.0f), false);
    GameObject& body = Element(scene, "body", lock);
    Rect(body).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 12.0f, 0.0f}, {46.0f, 34.0f});
    AddImage(body, "panel", WHITE, false);
    return lock;
}

// A scroll view under `root`: an unnamed viewport that clips and drags, over the content
// "cell" whose cells a grid places.
GameObject& ScrollGrid(engine::Scene& scene, GameObject& root, Vec2 size, float top, Vec2 cell, Vec2 spacing,
                       engine::Vec4 padding) {
    GameObject& view = Element(scene, "", root);
    // The pivot is the top middle, so `top` is where the view's upper edge lies from the popup's
    // middle: -600 is 600 above it, and the view grows downwards from there.
    Rect(view).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.0f}, {0.0f, top, 0.0f}, size);
    // Cells outside the view are clipped here; without the mask, rows scrolled away would be drawn
    // over the title and the buttons.
    view.AddComponent<engine::RectMask>();
    GameObject& content = Element(scene, "cell", view);
    // Pinned to the view's top edge and as wide as the view. Its height starts as the view's own.
    Rect(content).Set({0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, size.y});
    auto& grid = content.AddComponent<engine::GridLayoutGroup>();
    // The widths passed in fill the 900 wide view exactly with three columns: the shop has 3 x 260
    // + 2 x 40 + 2 x 20, the gallery 3 x 270 + 2 x 45 with no side padding.
    grid.columns = 3;
    grid.cellSize = cell;
    grid.spacing = spacing;
    grid.padding = padding;
    view.AddComponent<engine::ScrollRect>().content = content.Id();
    // Callers get the content, where cells belong; the viewport is its parent, which is how the
    // shop reaches it.
    return content;
}

GameObject& PopupTitle(engine::Scene& scene, GameObject& root, const std::string& text, const std::string& key,
                       float y) {
    GameObject& title = Label(scene, "title", root, text, 84.0f, INK, key);
    // `y` is the title's middle from the popup's middle; the shop and the gallery pass minus half
    // the panel height plus 110, which keeps it 110 below the top edge.
    Rect(title).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, y, 0.0f}, {640.0f, 120.0f});
    return title;
}

// A raised button whose face carries an icon and a number (the price, the video's coins).
GameObject& AmountButton(engine::Scene& scene, const std::string& name, GameObject& root, const std::string& caption,
                         const std::string& key, const std::string& icon, const Color& color, Vec2 size, float y,
                         engine::Text*& amount, engine::Image*& face) {
    // `amount` and `face` are output parameters: both are set before the return, so callers may
    // pass null pointers and use them straight afterwards.
    GameObject& o = Element(scene, name, root);
    Rect(o).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, y, 0.0f}, size);
    AddImage(o, "panel", Darker(color, 0.78f), true);
    o.AddComponent<engine::Button>();
    GameObject& faceObject = Face(scene, o, "panel", color);
    // The face is handed back so that its colour can be changed later; the darker edge keeps the
    // colour derived here.
    face = faceObject.GetComponent<engine::Image>();
    GameObject& label = Label(scene, "label", faceObject, caption, 54.0f, WHITE, key);
    // The box takes 55 percent of the button's width: 396 for the unlock button of 720. Its text
    // is aligned left, towards its fixed edge.
    Rect(label).Set({0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {36.0f, 0.0f, 0.0f}, {size.x * 0.55f, 80.0f});
    label.GetComponent<engine::Text>()->style.align = engine::TextAlign::Left;
    GameObject& iconObject = Icon(scene, "icon", faceObject, icon, GOLD);
    Rect(iconObject).Set({1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {-28.0f, 0.0f, 0.0f}, {84.0f, 84.0f});
    GameObject& value = Label(scene, "amount", faceObject, "0", 60.0f, WHITE);
    // Ends 122 from the right: the icon's margin of 28, its width of 84 and a gap of 10. The text
    // is right-aligned, so longer numbers grow away from the icon.
    Rect(value).Set({1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {-122.0f, 0.0f, 0.0f}, {size.x * 0.3f, 80.0f});
    value.GetComponent<engine::Text>()->style.align = engine::TextAlign::Right;
    amount = value.GetComponent<engine::Text>();
    return o;
}

// Builds the skin shop: a scrolling grid with two cell templates, and under it the unlock and
// video buttons. The popup gets pointers to the templates, the price texts and the grid's
// rectangles, so this function makes no real shop cells.
game::ShopPopup& BuildShopPopup(engine::Scene& scene, GameObject& canvas) {
    GameObject& root = PopupRoot(scene, canvas, "ShopPopup");
    auto& popup = root.AddComponent<game::ShopPopup>();
    const Vec2 size{980.0f, 1560.0f};
    PopupPanel(scene, root, size);
    PopupTitle(scene, root, "SHOP", "shopText", -size.y * 0.5f + 110.0f);

    // Three cells a row, each 240 high with 40 between rows: the scroll rule counts on it.
    const Vec2 viewSize{900.0f, 900.0f};
    // The cell height and the row gap are read from the popup instead of repeated here, so what is
    // laid out and what the popup calculates with cannot drift apart.
    GameObject& content = ScrollGrid(scene, root, viewSize, -600.0f, {260.0f, static_cast<float>(popup.gridSize)},
                                     {40.0f, static_cast<float>(popup.gridSpaceY)}, {20.0f, 40.0f, 20.0f, 40.0f});
    popup.conterRect = content.GetComponent<engine::RectTransform>();
    // The viewport, which is the content's parent; together with the content's rectangle it gives
    // the popup both sizes needed for scrolling.
    popup.scrollSize = content.Parent()->GetComponent<engine::RectTransform>();

    const Color frame{0.90f, 0.93f, 0.98f, 1.0f}, selected{1.0f, 0.93f, 0.68f, 1.0f};
    GameObject& cell = Element(scene, "cellTemplate", content);
    // The cell's own image is transparent and only takes the tap, because the selection highlight
    // has to be drawn behind the visible frame, and a child cannot lie behind its parent's image.
    AddImage(cell, "white", Color(1.0f, 1.0f, 1.0f, 0.0f), true);
    cell.AddComponent<engine::Button>();
    auto& item = cell.AddComponent<game::SpongeItem>();
    item.frameColor = frame;
    item.selectedFrameColor = selected;
    GameObject& highlight = Element(scene, "selectedFrame", cell);
    // 12 larger than the cell, so 6 show on each side. It is created before the frame, which
    // covers its middle and leaves a golden border.
    Rect(highlight).Stretch({12.0f, 12.0f});
    AddImage(highlight, "panel", GOLD, false);
    GameObject& frameObject = Element(scene, "frame", cell);
    Rect(frameObject).Stretch();
    // The item keeps the frame's image as well as the two colours set above, so it can tint the
    // frame for its selected and normal states.
    item.frame = &AddImage(frameObject, "panel", frame, false);
    GameObject& picture = Element(scene, "picture", cell);
    Rect(picture).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f, 0.0f}, {200.0f, 200.0f});
    item.itemSprite = &AddImage(picture, "white", WHITE, false);
    item.itemLockedRoot = Lock(scene, cell).Id();
    item.selectedFrame = highlight.Id();
    highlight.SetActive(false);
    Bind(cell, "OnItemClicked", item, &game::SpongeItem::OnItemClicked);
    // The template stays hidden; the link on the next line still reaches its component.
    cell.SetActive(false);
    popup._spongeItemLink = &item;

    // The last cell: more skins to come. It takes taps (so a drag can start on it) and
    // does nothing with them.
    GameObject& fake = Element(scene, "placeholderTemplate", content);
    AddImage(fake, "panel", Color(0.90f, 0.93f, 0.98f, 0.6f), true);
    auto& fakeItem = fake.AddComponent<game::SpongeItem>();
    GameObject& more = Label(scene, "more", fake, "?", 110.0f, EDGE);
    Rect(more).Stretch();
    fake.SetActive(false);
    popup._fakeItemLink = &fakeItem;

    // Filled in by AmountButton through its reference parameters.
    engine::Text* cost = nullptr;
    engine::Image* unlockFace = nullptr;
    GameObject& unlock = AmountButton(scene, "unlockButton", root, "UNLOCK", "unlockRandomBtn", "UiCoin", GREEN,
                                      {720.0f, 170.0f}, 440.0f, cost, unlockFace);
    Bind(unlock, "OnUnlockRandomClicked", popup, &game::ShopPopup::OnUnlockRandomClicked);
    popup.charCost = cost;
    // The face's image, with its two colours below: the green it was built with and a grey for
    // when unlocking is not possible.
    popup.unlockBtnImage = unlockFace;
    popup.canClickUnlock = GREEN;
    popup.cantClickUnlock = Color(0.62f, 0.66f, 0.74f, 1.0f);

    engine::Text* coins = nullptr;
    engine::Image* videoFace = nullptr;
    GameObject& video = AmountButton(scene, "videoButton", root, "FREE", "freeCoinsBtn", "UiVideo", ACCENT,
                                     {560.0f, 150.0f}, 640.0f, coins, videoFace);
    Bind(video, "OnVideoWatchForCoinsClicked", popup, &game::ShopPopup::OnVideoWatchForCoinsClicked);
    popup.videoCoins = coins;
    // A list of roots, so the whole video offer can be hidden by switching off the one object that
    // holds it.
    popup.videoAvailableRoots = {video.Id()};
    // Both ways to spend or earn coins are in the list, so that they can be blocked together.
    popup.lockButtons = {unlock.GetComponent<engine::Button>(), video.GetComponent<engine::Button>()};

    GameObject& close = CloseButton(scene, root, size);
    Bind(close, "ClosePopup", popup, &game::ShopPopup::ClosePopup);
    FinishPopup(popup, root);
    return popup;
}

// Builds the gallery in two layers: the grid of pictures, and over it a fade and an enlarged
// picture. The order of creation is the order of drawing here, so the zoom parts come after the
// grid and the close button.
game::CollectionPopup& BuildCollectionPopup(engine::Scene& scene, GameObject& canvas) {
    GameObject& root = PopupRoot(scene, canvas, "CollectionPopup");
    auto& popup = root.AddComponent<game::CollectionPopup>();
    const Vec2 size{980.0f, 1560.0f};
    PopupPanel(scene, root, size);
    PopupTitle(scene, root, "GALLERY", "galleryText", -size.y * 0.5f + 110.0f);
    GameObject& content = ScrollGrid(scene, root, {900.0f, 1300.0f}, -600.0f, {270.0f, 270.0f}, {45.0f, 45.0f},
                                     {0.0f, 30.0f, 0.0f, 30.0f});

    GameObject& cell = Element(scene, "cellTemplate", content);
    AddImage(cell, "panel", Color(0.90f, 0.93f, 0.98f, 1.0f), true);
    cell.AddComponent<engine::Button>();
    auto& item = cell.AddComponent<game::GalleryItem>();
    // The same 230 as the two picture boxes below; in a cell of 270 that leaves 20 on every side.
    // Change them together.
    item.maxSize = 230.0f;
    GameObject& picture = Element(scene, "picture", cell);
    Rect(picture).sizeDelta = {230.0f, 230.0f};
    item.itemSprite = &AddImage(picture, "white", WHITE, false);
    // The locked picture has its own element of the same size over the open one, so the two states
    // can be switched without loading one image in place of the other.
    GameObject& closed = Element(scene, "closed", cell);
    Rect(closed).sizeDelta = {230.0f, 230.0f};
    item.itemSpriteLocked = &AddImage(closed, "white", WHITE, false);
    item.itemLockedRoot = Lock(scene, cell).Id();
    Bind(cell, "OnClickImage", item, &game::GalleryItem::OnClickImage);
    // Only a template for the cells, so it must not show as an extra one.
    cell.SetActive(false);
    popup._itemLink = &item;

    GameObject& close = CloseButton(scene, root, size);
    Bind(close, "ClosePopup", popup, &game::CollectionPopup::ClosePopup);

    // Over everything while a picture is zoomed: a touch anywhere zooms it away.
    GameObject& fade = Element(scene, "backFade", root);
    // Larger than the popup by 400 in each direction, 200 beyond every side, so that it also
    // reaches past the edges of the popup's column.
    Rect(fade).Stretch({400.0f, 400.0f});
    // Begins in the popup's own start colour, so its fade can start without a jump.
    popup.backFade = &AddImage(fade, "white", popup.startColor, true);
    fade.AddComponent<engine::Button>();
    Bind(fade, "ClosePicture", popup, &game::CollectionPopup::ClosePicture);
    // While active it covers the whole popup and takes every touch, so it has to be off until a
    // picture is opened.
    fade.SetActive(false);
    GameObject& zoom = Element(scene, "zoomRoot", root);
    Rect(zoom).sizeDelta = {640.0f, 640.0f};
    AddImage(zoom, "panel", WHITE, true);
    zoom.AddComponent<engine::Button>();
    // The enlarged picture lies over the fade and takes taps itself, so it needs the same handler;
    // without it only a touch beside the picture would close it.
    Bind(zoom, "ClosePicture", popup, &game::CollectionPopup::ClosePicture);
    // Hidden by a zero scale, not by being switched off, so the picture can grow from nothing and
    // shrink back.
    zoom.SetLocalScale(Vec3(0.0f));
    popup.zoomRoot = zoom.GetComponent<engine::RectTransform>();
    GameObject& zoomed = Element(scene, "zoomImage", zoom);
    // 40 less than the white panel behind it, which leaves a border of 20 all round.
    Rect(zoomed).sizeDelta = {600.0f, 600.0f};
    popup.zoomImage = &AddImage(zoomed, "white", WHITE, false);

    FinishPopup(popup, root);
    return popup;
}

// The title, picture and name are children of the frame panel and move with it; the two buttons
// hang on the root, so what is done to the frame alone does not affect them.
game::NewUnlockPopup& BuildNewUnlockPopup(engine::Scene& scene, GameObject& canvas) {
    GameObject& root = PopupRoot(scene, canvas, "NewUnlockPopup");
    auto& popup = root.AddComponent<game::NewUnlockPopup>();
    const Vec2 size{860.0f, 1000.0f};
    GameObject& frame = PopupPanel(scene, root, size);
    popup.frame = frame.Id();
    GameObject& title = Label(scene, "title", frame, "NEW SKIN!", 90.0f, INK, "newSkinText");
    Rect(title).Set({0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 60.0f, 0.0f}, {700.0f, 120.0f});
    GameObject& picture = Element(scene, "spongeSprite", frame);
    Rect(picture).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -40.0f, 0.0f}, {420.0f, 420.0f});
    popup.spongeSprite = &AddImage(picture, "white", WHITE, false);
    // Empty and without a key: the name depends on the skin, so the popup writes it through the
    // link below.
    GameObject& name = Label(scene, "spongeName", frame, "", 48.0f, ACCENT);
    Rect(name).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 210.0f, 0.0f}, {700.0f, 70.0f});
    popup.spongeName = name.GetComponent<engine::Text>();
    GameObject& select = TextButton(scene, "selectButton", root, "WEAR IT", GREEN, {520.0f, 150.0f}, "selectBtn");
    // Counted from the middle: 500 - 130 puts the button's centre at 370, so its lower edge at 445
    // is still inside the panel's 500.
    Rect(select).anchoredPosition = {0.0f, size.y * 0.5f - 130.0f, 0.0f};
    Bind(select, "OnSelectClicked", popup, &game::NewUnlockPopup::OnSelectClicked);
    GameObject& close = CloseButton(scene, root, size);
    Bind(close, "OnClosePopupClicked", popup, &game::NewUnlockPopup::OnClosePopupClicked);
    FinishPopup(popup, root);
    return popup;
}

// The five stars are plain buttons given to the popup in a list; this function binds no listener
// to them, only to the rate and close buttons.
game::RateUsPopup& BuildRateUsPopup(engine::Scene& scene, GameObject& canvas, const InterfaceOptions& options) {
    GameObject& root = PopupRoot(scene, canvas, "RateUsPopup");
    auto& popup = root.AddComponent<game::RateUsPopup>();
    popup.storeLink = options.links.storeLink;
    const Vec2 size{900.0f, 760.0f};
    PopupPanel(scene, root, size);
    GameObject& title = Label(scene, "title", root, "DO YOU LIKE\nTHE GAME?", 76.0f, INK, "rateUsText");
    Rect(title).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -220.0f, 0.0f}, {700.0f, 200.0f});
    for (int i = 0; i < 5; ++i) {
        GameObject& star = Element(scene, "star" + std::to_string(i), root);
        // i - 2 centres the row: x runs -300, -150, 0, 150, 300. Stars 140 wide at a step of 150
        // leave a gap of 10.
        Rect(star).anchoredPosition = {static_cast<float>(i - 2) * 150.0f, -10.0f, 0.0f};
        Rect(star).sizeDelta = {140.0f, 140.0f};
        auto& image = AddImage(star, "UiStarEmpty", GOLD, true);
        auto& button = star.AddComponent<engine::Button>();
        // Pushed from left to right, so the index in the list is the star's position counted from
        // 0. The image goes along with the button so that its sprite can be changed.
        popup._buttons.push_back({&button, &image});
    }
    GameObject& rate = TextButton(scene, "rateButton", root, "RATE", GREEN, {460.0f, 150.0f}, "rateBtn");
    Rect(rate).anchoredPosition = {0.0f, 220.0f, 0.0f};
    popup.rateClick = rate.FindChild("face")->GetComponent<engine::Image>();
    // Overrides the green the button was built with: it starts in the inactive colour, as no star
    // has been chosen yet.
    popup.rateClick->color = popup.notActive;
    Bind(rate, "RateClicked", popup, &game::RateUsPopup::RateClicked);
    GameObject& close = CloseButton(scene, root, size);
    Bind(close, "CloseClicked", popup, &game::RateUsPopup::CloseClicked);
    FinishPopup(popup, root);
    return popup;
}

game::MessagePopup& BuildMessagePopup(engine::Scene& scene, GameObject& canvas) {
    GameObject& root = PopupRoot(scene, canvas, "MessagePopup");
    auto& popup = root.AddComponent<game::MessagePopup>();
    const Vec2 size{860.0f, 600.0f};
    PopupPanel(scene, root, size);
    // One text for every message; it has no key, since a localiser would replace whatever the
    // popup writes into it.
    GameObject& message = Label(scene, "mainMessage", root, "", 64.0f, INK);
    Rect(message).sizeDelta = {700.0f, 360.0f};
    popup.mainMessage = message.GetComponent<engine::Text>();
    GameObject& close = CloseButton(scene, root, size);
    Bind(close, "OnCloseClick", popup, &game::MessagePopup::OnCloseClick);
    FinishPopup(popup, root);
    return popup;
}

}  // namespace

// The managers come first, because the builders' results go into their lists. The options are
// passed only to the two builders that use them.
void BuildInterface(engine::Scene& scene, const InterfaceOptions& options) {
    // An existing manager is reused and a second one is never created, so calling this again for
    // another scene keeps the manager and replaces its lists.
    auto* screens = game::GUIScreenManager::Instance();
    if (!screens) screens = &scene.CreateObject("GUIScreenManager").AddComponent<game::GUIScreenManager>();
    auto* popups = game::GUIPopupManager::Instance();
    if (!popups) popups = &scene.CreateObject("GUIPopupManager").AddComponent<game::GUIPopupManager>();

    GameObject& screensCanvas = Canvas(scene, "ScreensCanvas", engine::UiLayer::SCREENS);
    // The braces are evaluated from left to right, so the main screen's tree is created before the
    // congratulation screen's on the shared canvas.
    screens->screens = {&BuildMainScreen(scene, screensCanvas), &BuildCongratScreen(scene, screensCanvas, options)};

    // A layer of its own between the screens and the popups: it darkens the first and leaves the
    // second bright. It is not held to the portrait column, since a fade that stopped at the
    // column would show its edges on a wide screen.
    GameObject& fadeCanvas = Canvas(scene, "PopupFadeCanvas", engine::UiLayer::POPUP_FADE, false);
    GameObject& fade = Element(scene, "PopupFade", fadeCanvas);
    Rect(fade).Stretch();
    // Takes no taps, so the fade itself does not block what lies under it; it only changes the
    // picture.
    auto& fadeImage = AddImage(fade, "white", popups->fadeColorFrom, false);
    fade.SetActive(false);
    popups->fade = &fadeImage;

    GameObject& popupsCanvas = Canvas(scene, "PopupsCanvas", engine::UiLayer::POPUPS);
    // Assigned as a whole, so popups from an earlier call do not stay in the list. All six share
    // one canvas and are created in this order.
    popups->popups = {
        &BuildSettingsPopup(scene, popupsCanvas),
        &BuildCollectionPopup(scene, popupsCanvas),
        &BuildShopPopup(scene, popupsCanvas),
        &BuildNewUnlockPopup(scene, popupsCanvas),
        &BuildRateUsPopup(scene, popupsCanvas, options),
        &BuildMessagePopup(scene, popupsCanvas),
    };
}

void BuildLoadingScene(engine::Scene& scene) {
    // Not limited to the portrait column, so the sky colour reaches the sides of a wide screen.
    GameObject& canvas = Canvas(scene, "LoadingCanvas", engine::UiLayer::SCREENS, false);
    GameObject& root = Element(scene, "LoadingScreen", canvas);
    Rect(root).Stretch();
    AddImage(root, "white", Color(0.47f, 0.74f, 0.97f, 1.0f), false);
    GameObject& title = Label(scene, "title", root, "TUMBLETILE", 120.0f, WHITE);
    Rect(title).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -220.0f, 0.0f}, {900.0f, 180.0f});
    GameObject& track = Element(scene, "track", root);
    Rect(track).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 160.0f, 0.0f}, {720.0f, 64.0f});
    AddImage(track, "panel", Color(1.0f, 1.0f, 1.0f, 0.35f), false);
    GameObject& bar = Element(scene, "loading", root);
    // The bar has the track's centre and is 16 smaller in both directions, 704 by 48 in 720 by 64,
    // so the track shows as an even rim of 8.
    Rect(bar).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 160.0f, 0.0f}, {704.0f, 48.0f});
    auto& fill = AddImage(bar, "white", WHITE, false);
    // The fill amount applies to the Filled type, so the type is set first. The bar then starts
    // empty and LoadingScreen moves it through the pointer it is given.
    fill.type = engine::ImageType::Filled;
    fill.SetFillAmount(0.0f);
    root.AddComponent<game::LoadingScreen>().loading = &fill;
}

// Only reads. Every manager may be missing, for example while the loading scene runs; the same
// keys are then still written, with "None", false, 0, null or an empty list, so a reader need not
// test for them.
nlohmann::json InterfaceState(const engine::Scene& scene) {
    nlohmann::json ui;
    ui["scene"] = scene.Name();
    auto* screens = game::GUIScreenManager::Instance();
    ui["screen"] = screens ? game::ScreenIdName(game::GUIScreenManager::CurrentScreenId) : "None";
    ui["inTransition"] = screens && screens->IsInTransition();
    // Made as an array explicitly: a default JSON value is null, and an empty queue must come out
    // as [] and not as null.
    auto screenQueue = nlohmann::json::array();
    if (screens)
        for (game::ScreenId id : screens->ScreensQueue()) screenQueue.push_back(game::ScreenIdName(id));
    ui["screenQueue"] = screenQueue;
    auto* popups = game::GUIPopupManager::Instance();
    // No manager and no open popup give the same null here, which the next line turns into a JSON
    // null rather than a name.
    game::GUIPopup* current = popups ? popups->CurrentPopup() : nullptr;
    ui["popup"] = current ? nlohmann::json(game::PopupIdName(current->Id())) : nlohmann::json();
    auto popupQueue = nlohmann::json::array();
    if (popups)
        for (const auto& entry : popups->PopupsQueue()) popupQueue.push_back(game::PopupIdName(entry.popupId));
    ui["popupQueue"] = popupQueue;
    // Static, so it is asked even when there is no popup manager.
    ui["allowMove"] = game::GUIPopupManager::AllowMove();
    ui["fadeActive"] = popups && popups->FadeActive();
    ui["popupInTransition"] = popups && popups->IsInTransition();
    // The screens are held by base type, so the cast picks out the congratulation screen. A handle
    // whose screen is gone gives null, which the cast passes on, and the count stays 0.
    int coinCopies = 0;
    if (screens)
        for (const auto& handle : screens->screens)
            if (auto* congrat = dynamic_cast<game::CongratScreen*>(handle.Get())) coinCopies = congrat->CoinCopies();
    ui["coinCopies"] = coinCopies;
    return ui;
}

}  // namespace app
