#include "app/scene/InterfaceLayouts.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "game/hint/HintManager.hpp"
#include "game/ui/popups/GalleryBounce.hpp"
#include "game/ui/popups/ShopBounce.hpp"
#include "game/ui/screens/MainScreen.hpp"

namespace app::layout {

namespace {

// The hint between the gallery and the shop, with its price under it; the hint manager
// handles its taps and shows it from the third level on.
GameObject& BuildHintButton(engine::Scene& scene, GameObject& root) {
    GameObject& hint = RoundButton(scene, "hintButton", root, "hint", GOLD, 170.0f);
    Rect(hint).Set({0.5f, BANNER_TOP}, {0.5f, BANNER_TOP}, {0.5f, 1.0f}, {0.0f, -MARGIN, 0.0f}, {170.0f, 170.0f});
    GameObject& tag = Element(scene, "priceTag", hint);
    Rect(tag).Set({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -4.0f, 0.0f}, {170.0f, 58.0f});
    AddImage(tag, "panel", INK, false);
    GameObject& price = Label(scene, "price", tag, "FREE", 40.0f, WHITE);
    Rect(price).Stretch({-16.0f, -8.0f});
    hint.GetComponent<engine::Button>()->AddListener("OnHintClick", [] {
        if (auto* hints = game::HintManager::Instance()) hints->OnHintClick();
    });
    if (auto* hints = game::HintManager::Instance()) {
        hints->hintButton = hint.Id();
        hints->priceLabel = price.GetComponent<engine::Text>();
    }
    hint.SetActive(false);
    return hint;
}

}  // namespace

game::MainScreen& BuildMainScreen(engine::Scene& scene, GameObject& canvas) {
    GameObject& root = Element(scene, "MainScreen", canvas);
    Rect(root).Stretch();
    root.AddComponent<engine::CanvasGroup>();
    auto& screen = root.AddComponent<game::MainScreen>();

    // The level label, centred at the top under the safe area.
    GameObject& panel = Element(scene, "levelPanel", root);
    Rect(panel).Set({0.5f, SAFE_TOP}, {0.5f, SAFE_TOP}, {0.5f, 0.0f}, {0.0f, MARGIN, 0.0f}, {520.0f, 140.0f});
    AddImage(panel, "panel", PANEL, false);
    GameObject& level = Label(scene, "currentLevel", root, "LEVEL 1", 72.0f, INK);
    Rect(level).Set({0.5f, SAFE_TOP}, {0.5f, SAFE_TOP}, {0.5f, 0.0f}, {0.0f, MARGIN + 15.0f, 0.0f}, {480.0f, 110.0f});
    screen.currentLevel = level.GetComponent<engine::Text>();

    // Settings at the top right, the skip offer at the top left.
    GameObject& settings = RoundButton(scene, "settingsButton", root, "gear", INK, 150.0f);
    Rect(settings).Set({1.0f, SAFE_TOP}, {1.0f, SAFE_TOP}, {1.0f, 0.0f}, {-MARGIN, MARGIN, 0.0f}, {150.0f, 150.0f});
    Bind(settings, "ShowOptionsClicked", screen, &game::MainScreen::ShowOptionsClicked);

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
    Rect(skipLabel).Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -6.0f, 0.0f}, {-20.0f, 50.0f});
    Bind(skip, "OnSkipClick", screen, &game::MainScreen::OnSkipClick);
    skip.SetActive(false);
    screen.skipRoot = skip.Id();

    // The gallery and the shop at the bottom corners, over the banner.
    GameObject& gallery = RoundButton(scene, "galleryButton", root, "gallery", ACCENT, 170.0f);
    Rect(gallery).Set({0.0f, BANNER_TOP}, {0.0f, BANNER_TOP}, {0.0f, 1.0f}, {MARGIN, -MARGIN, 0.0f}, {170.0f, 170.0f});
    Bind(gallery, "OpenGallery", screen, &game::MainScreen::OpenGallery);
    GameObject& shop = RoundButton(scene, "shopButton", root, "shop", ACCENT, 170.0f);
    Rect(shop).Set({1.0f, BANNER_TOP}, {1.0f, BANNER_TOP}, {1.0f, 1.0f}, {-MARGIN, -MARGIN, 0.0f}, {170.0f, 170.0f});
    Bind(shop, "OpenShop", screen, &game::MainScreen::OpenShop);
    GameObject& hint = BuildHintButton(scene, root);

    // Badges on the openers' top corners: a new picture to see, a skin the coins can buy.
    GameObject& galleryBadge = Badge(scene, "galleryBadge", root, {0.0f, BANNER_TOP}, {MARGIN + 150.0f, -186.0f});
    gallery.AddComponent<game::GalleryBounce>().notifyRoot = galleryBadge.Id();
    GameObject& shopBadge = Badge(scene, "shopBadge", root, {1.0f, BANNER_TOP}, {-MARGIN - 20.0f, -186.0f});
    shop.AddComponent<game::ShopBounce>().notifyRoot = shopBadge.Id();

    const float up = -600.0f, down = 600.0f;  // off the screen
    screen.transitions = {Slide(panel, {0.0f, up, 0.0f}),       Slide(level, {0.0f, up, 0.0f}),
                          Slide(settings, {0.0f, up, 0.0f}),    Slide(gallery, {0.0f, down, 0.0f}),
                          Slide(shop, {0.0f, down, 0.0f}),      Slide(galleryBadge, {0.0f, down, 0.0f}),
                          Slide(shopBadge, {0.0f, down, 0.0f}), Slide(hint, {0.0f, down, 0.0f})};
    root.SetActive(false);
    return screen;
}

}  // namespace app::layout
