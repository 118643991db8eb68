#include "app/scene/InterfaceLayouts.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "game/hint/HintManager.hpp"
#include "game/hint/TutorialHint.hpp"
#include "game/ui/framework/ShapeLayout.hpp"
#include "game/ui/popups/GalleryBounce.hpp"
#include "game/ui/popups/ShopBounce.hpp"
#include "game/ui/screens/MainScreen.hpp"

namespace app::layout {

namespace {

// The hint between the gallery and the shop, with its price under it; the hint manager
// handles its taps and shows it from the third level on.
GameObject& BuildHintButton(engine::Scene& scene, GameObject& root) {
    GameObject& hint = RoundButton(scene, "hintButton", root, "hint", GOLD, 170.0f);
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

game::MainScreen& BuildMainScreen(engine::Scene& scene, GameObject& canvas, const InterfaceOptions& options) {
    GameObject& root = Element(scene, "MainScreen", canvas);
    Rect(root).Stretch();
    root.AddComponent<engine::CanvasGroup>();
    auto& screen = root.AddComponent<game::MainScreen>();

    // The level label (its panel behind it), settings, the skip offer, the gallery, the hint
    // and the shop; the layout for the shape places them (below).
    GameObject& panel = Element(scene, "levelPanel", root);
    AddImage(panel, "panel", PANEL, false);
    GameObject& level = Label(scene, "currentLevel", root, "LEVEL 1", 72.0f, INK);
    screen.currentLevel = level.GetComponent<engine::Text>();

    // The balance under the settings button, where the level-complete screen's coins land.
    const CoinsBalance balance = BuildCoinsBalance(scene, root, BALANCE_ANCHOR, BALANCE_POSITION);

    GameObject& settings = RoundButton(scene, "settingsButton", root, "gear", INK, 150.0f);
    Bind(settings, "ShowOptionsClicked", screen, &game::MainScreen::ShowOptionsClicked);

    GameObject& skip = Element(scene, "skipRoot", root);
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

    GameObject& gallery = RoundButton(scene, "galleryButton", root, "gallery", ACCENT, 170.0f);
    Bind(gallery, "OpenGallery", screen, &game::MainScreen::OpenGallery);
    GameObject& shop = RoundButton(scene, "shopButton", root, "shop", ACCENT, 170.0f);
    Bind(shop, "OpenShop", screen, &game::MainScreen::OpenShop);
    GameObject& hint = BuildHintButton(scene, root);

    // Badges on the openers' top corners: a new picture to see, a skin the coins can buy.
    GameObject& galleryBadge = Badge(scene, "galleryBadge", root, {0.0f, BANNER_TOP}, {MARGIN + 150.0f, -186.0f});
    gallery.AddComponent<game::GalleryBounce>().notifyRoot = galleryBadge.Id();
    GameObject& shopBadge = Badge(scene, "shopBadge", root, {1.0f, BANNER_TOP}, {-MARGIN - 20.0f, -186.0f});
    shop.AddComponent<game::ShopBounce>().notifyRoot = shopBadge.Id();

    // The first-play hint over the buttons: its text on a dark plate, the hand above it.
    if (options.tutorial) {
        GameObject& tutorial = Element(scene, "tutorial", root);
        Rect(tutorial).Set({0.5f, BANNER_TOP}, {0.5f, BANNER_TOP}, {0.5f, 1.0f}, {0.0f, -MARGIN - 230.0f, 0.0f},
                           {940.0f, 120.0f});
        AddImage(tutorial, "panel", Color(INK.r, INK.g, INK.b, 0.82f), false);
        engine::Text& text = AddText(tutorial, "", 54.0f, WHITE);
        // The hand strokes in the room above the plate (TutorialHint moves it).
        GameObject& hand = Element(scene, "hand", tutorial);
        Rect(hand).Set({0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 1.0f}, {0.0f, -40.0f, 0.0f}, {96.0f, 96.0f});
        AddImage(hand, "circle", Color(1.0f, 1.0f, 1.0f, 0.92f), false);
        hand.SetActive(false);
        auto& firstPlay = root.AddComponent<game::TutorialHint>();
        firstPlay.root = tutorial.Id();
        firstPlay.hand = hand.Id();
        firstPlay.label = &text;
        firstPlay.touchScreen = options.touchScreen;
        tutorial.SetActive(false);
    }

    // What the board keeps clear of: the area between the rows (tall) or the columns (wide).
    GameObject& boardArea = Element(scene, "boardArea", root);
    screen.boardArea = &Rect(boardArea);

    const float up = -600.0f, down = 600.0f;  // off the screen
    screen.transitions = {Slide(panel, {0.0f, up, 0.0f}),         Slide(level, {0.0f, up, 0.0f}),
                          Slide(settings, {0.0f, up, 0.0f}),      Slide(gallery, {0.0f, down, 0.0f}),
                          Slide(shop, {0.0f, down, 0.0f}),        Slide(galleryBadge, {0.0f, down, 0.0f}),
                          Slide(shopBadge, {0.0f, down, 0.0f}),   Slide(hint, {0.0f, down, 0.0f}),
                          Slide(balance.panel, {0.0f, up, 0.0f}), Slide(balance.label, {0.0f, up, 0.0f})};

    // Tall: the label between the skip offer and settings at the top, the gallery, the hint and
    // the shop along the bottom. Wide: the label, the skip offer and settings at the top of a
    // column at the left edge, the gallery at its foot; the balance, the hint and the shop in a
    // column at the right edge; the board between the columns.
    const engine::ComponentHandle<game::MainScreen> handle(&screen);
    root.AddComponent<game::ShapeLayout>().arrange = [&panel, &level, &settings, &skip, &gallery, &shop, &hint,
                                                      &boardArea, balance, handle](game::LayoutShape shape) {
        game::MainScreen* s = handle.Get();
        if (!s) return;
        auto& slides = s->transitions;
        const Vec2 top{0.5f, SAFE_TOP};
        Place(gallery, {{0.0f, BANNER_TOP}, {0.0f, 1.0f}, {MARGIN, -MARGIN}, {170.0f, 170.0f}}, slides);
        Place(shop, {{1.0f, BANNER_TOP}, {1.0f, 1.0f}, {-MARGIN, -MARGIN}, {170.0f, 170.0f}}, slides);
        if (!shape.wide) {
            Place(panel, {top, {0.5f, 0.0f}, {0.0f, MARGIN}, {520.0f, 140.0f}}, slides);
            Place(level, {top, {0.5f, 0.0f}, {0.0f, MARGIN + 15.0f}, {480.0f, 110.0f}}, slides);
            Place(skip, {{0.0f, SAFE_TOP}, {0.5f, 0.5f}, {MARGIN + 110.0f, MARGIN + 75.0f}, {220.0f, 150.0f}}, slides);
            Place(hint, {{0.5f, BANNER_TOP}, {0.5f, 1.0f}, {0.0f, -MARGIN - 30.0f}, {170.0f, 170.0f}}, slides);
            Place(settings, {{1.0f, SAFE_TOP}, {1.0f, 0.0f}, {-MARGIN, MARGIN}, {150.0f, 150.0f}}, slides);
            // The balance under settings, where the level-complete screen's coins land.
            PlaceCoinsBalance(balance, {BALANCE_ANCHOR, {1.0f, 0.0f}, BALANCE_POSITION, {330.0f, 120.0f}}, slides);
            Inset(boardArea, {0.0f, SAFE_TOP}, {1.0f, BANNER_TOP}, 0.0f, BALANCE_POSITION.y + 120.0f, 0.0f,
                  MARGIN + 200.0f);
            return;
        }
        Place(panel, {{0.0f, SAFE_TOP}, {0.0f, 0.0f}, {MARGIN, MARGIN}, {520.0f, 140.0f}}, slides);
        Place(level, {{0.0f, SAFE_TOP}, {0.0f, 0.0f}, {MARGIN + 20.0f, MARGIN + 15.0f}, {480.0f, 110.0f}}, slides);
        Place(skip,
              {{0.0f, SAFE_TOP}, {0.5f, 0.5f}, {MARGIN + 110.0f, MARGIN + 140.0f + 40.0f + 75.0f}, {220.0f, 150.0f}},
              slides);
        Place(hint, {{1.0f, 0.5f}, {1.0f, 0.5f}, {-MARGIN, 0.0f}, {170.0f, 170.0f}}, slides);
        // The balance at the top of the right column, where the level-complete screen's coins
        // land; settings in the left column, beside the skip offer.
        PlaceCoinsBalance(balance, {{1.0f, SAFE_TOP}, {1.0f, 0.0f}, {-MARGIN, MARGIN}, {330.0f, 120.0f}}, slides);
        Place(settings, {{0.0f, SAFE_TOP}, {0.0f, 0.0f}, {MARGIN + 260.0f, MARGIN + 180.0f}, {150.0f, 150.0f}}, slides);
        Inset(boardArea, {0.0f, SAFE_TOP}, {1.0f, BANNER_TOP}, MARGIN + 520.0f + 40.0f, 0.0f, MARGIN + 330.0f + 40.0f,
              0.0f);
    };
    root.GetComponent<game::ShapeLayout>()->Refresh(true);
    root.SetActive(false);
    return screen;
}

}  // namespace app::layout
