/*
 * Supplies the interface tests with their data: a small atlas made in memory, and a scene of three
 * canvases filled the way a game would fill them. The scene is built from the top down, since each
 * element is created under an existing parent. The atlas sizes are chosen numbers that the drawing
 * tests calculate with, so changing one shifts their expected rectangles.
 */
#pragma once
#include <string>

#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiAtlas.hpp"
#include "engine/ui/UiCanvas.hpp"

namespace engine::testing {

// A tiny interface atlas: a white frame, a 40 px "panel" with a 10 px nine-slice border,
// an "icon", and "A" / "?" glyphs 10 px wide on a 20 px line.
inline bool LoadTinyAtlas(UiAtlas& atlas) {
    UiAtlasTable table;
    table.width = table.height = 64;
    table.size = 20;
    // 16 above the baseline and 4 below it make the 20 px line. Text drawn at 20 px therefore
    // keeps the glyphs at their atlas size, 10 px wide.
    table.ascent = 16;
    table.descent = -4;
    // Each row is a name, x, y, width, height and border. The panel covers x 8 to 48 and y 0 to
    // 40, clear of the other two sprites.
    table.sprites = {{"white", 0, 0, 4, 4, 0}, {"panel", 8, 0, 40, 40, 10}, {"icon", 0, 48, 16, 16, 0}};
    // "A" and "?" share the same atlas pixels. The space has no picture but moves on by 10 like
    // the others.
    table.glyphs = {{U'A', 0, 0, 10, 10, 10, 10, 0, -10, 10},
                    {U'?', 0, 0, 10, 10, 10, 10, 0, -10, 10},
                    {U' ', 0, 0, 0, 0, 0, 0, 0, 0, 10}};
    Bitmap image;
    image.width = image.height = 64;
    // Four bytes per pixel, all at 255: opaque white, so a drawn colour comes from the vertices
    // alone.
    image.rgba.assign(64 * 64 * 4, 255);
    return atlas.Load(table, image, "tiny");
}

// An interface as the game has it, about 150 elements: a main screen with its buttons and
// labels, an open shop popup over a dimmed board with a scrolling grid of 30 cells (frame,
// picture, lock, price), and the kit's banner on the top canvas.
inline int BuildTypicalInterface(Scene& scene, Vec2 screen) {
    int count = 0;
    // Callers hold on to the returned reference while they create more objects, so the scene must
    // not move its objects when it grows.
    auto element = [&](const std::string& name, GameObject& parent, Vec2 anchor, Vec3 at, Vec2 size) -> GameObject& {
        GameObject& o = scene.CreateObject(name, &parent);
        o.AddComponent<RectTransform>().Set(anchor, anchor, anchor, at, size);
        ++count;
        return o;
    };
    // Canvas objects are not added to the count, which covers only what the element lambda makes.
    auto canvasAt = [&](const char* name, int order) -> GameObject& {
        GameObject& o = scene.CreateObject(name);
        auto& c = o.AddComponent<UiCanvas>();
        c.sortOrder = order;
        c.SetScreenSize(screen);
        return o;
    };
    GameObject& screens = canvasAt("Screens", UiLayer::SCREENS);
    GameObject& main = element("MainScreen", screens, {0, 0}, Vec3(0), {1080, 1920});
    main.GetComponent<RectTransform>()->Stretch();
    main.AddComponent<CanvasGroup>();
    GameObject& level = element("currentLevel", main, {0.5f, 0}, {0, 120, 0}, {600, 140});
    level.AddComponent<Image>("panel");
    level.AddComponent<Text>("LEVEL 12", 68.0f).style.shrinkToFit = true;
    // The name serves twice, as the object's name and as the text of its label.
    for (const char* name : {"galleryButton", "shopButton", "settingsButton", "skipRoot"}) {
        GameObject& b = element(name, main, {0.5f, 1}, {0, -300, 0}, {200, 200});
        b.AddComponent<Image>("circle");
        b.AddComponent<Button>().AddListener("click", [] {});
        // The icon takes no raycasts, so a hit in its area lands on the button's own image below.
        element("icon", b, {0.5f, 0.5f}, Vec3(0), {120, 120}).AddComponent<Image>("gear").raycastTarget = false;
        element("label", b, {0.5f, 1}, {0, 40, 0}, {220, 60}).AddComponent<Text>(name, 36.0f);
    }

    GameObject& popups = canvasAt("Popups", UiLayer::POPUPS);
    GameObject& fade = element("Fade", popups, {0, 0}, Vec3(0), {0, 0});
    // The element is created with zero size; only stretching it over the canvas lets it dim the
    // whole screen.
    fade.GetComponent<RectTransform>()->Stretch();
    fade.AddComponent<Image>("white").color = {0.13f, 0.13f, 0.13f, 0.85f};
    GameObject& shop = element("ShopPopup", popups, {0.5f, 0.5f}, Vec3(0), {1000, 1600});
    shop.AddComponent<CanvasGroup>();
    shop.AddComponent<Image>("panel").type = ImageType::Sliced;
    element("title", shop, {0.5f, 0}, {0, 60, 0}, {800, 120}).AddComponent<Text>("SHOP", 80.0f);
    GameObject& close = element("closeButton", shop, {1, 0}, {-20, 20, 0}, {120, 120});
    close.AddComponent<Image>("circle");
    close.AddComponent<Button>();
    GameObject& view = element("scroll", shop, {0.5f, 0}, {0, 220, 0}, {960, 1100});
    // The mask cuts the grid down to the 960 x 1100 window it scrolls in.
    view.AddComponent<RectMask>();
    auto& scroll = view.AddComponent<ScrollRect>();
    GameObject& content = element("content", view, {0, 0}, Vec3(0), {960, 100});
    auto& grid = content.AddComponent<GridLayoutGroup>();
    // Three cells and two gaps fill the 960 units exactly: 3 x 300 + 2 x 30. In rows of three, 30
    // cells take 10 x 240 + 9 x 40 = 2760 units, far more than the 1100 of the view, so there is
    // something to scroll.
    grid.cellSize = {300, 240};
    grid.spacing = {30, 40};
    // The scroll view refers to its content by object id, so this has to wait until the content
    // exists.
    scroll.content = content.Id();
    for (int i = 0; i < 30; ++i) {
        // Every cell is created at the same place; spreading them out is left to the grid.
        GameObject& cell = element("cell", content, {0, 0}, Vec3(0), {300, 240});
        cell.AddComponent<Image>("panel").type = ImageType::Sliced;
        cell.AddComponent<Button>();
        element("picture", cell, {0.5f, 0.5f}, Vec3(0), {180, 180}).AddComponent<Image>("icon").raycastTarget = false;
        element("lock", cell, {1, 0}, {-10, 10, 0}, {60, 60}).AddComponent<Image>("lock").raycastTarget = false;
        element("price", cell, {0.5f, 1}, {0, -10, 0}, {280, 50}).AddComponent<Text>("1500", 36.0f);
    }
    for (const char* name : {"unlockButton", "videoButton"}) {
        GameObject& b = element(name, shop, {0.5f, 1}, {0, -80, 0}, {420, 160});
        b.AddComponent<Image>("panel").type = ImageType::Sliced;
        b.AddComponent<Button>();
        // The line break gives these labels two lines to lay out.
        element("label", b, {0.5f, 0.5f}, Vec3(0), {380, 120}).AddComponent<Text>("UNLOCK\nRANDOM", 44.0f);
    }

    GameObject& overlays = canvasAt("KitOverlays", UiLayer::KIT_OVERLAYS);
    GameObject& banner = element("KitBanner", overlays, {0.5f, 1}, Vec3(0), {1080, 150});
    banner.AddComponent<Image>("white");
    banner.AddComponent<Text>("Demo banner ad", 54.0f);
    // 145 in all: 2 for the main screen and its level label, 4 x 3 for its buttons, 6 for the fade
    // and the popup's frame, 30 x 4 for the cells, 2 x 2 for the lower buttons and 1 for the
    // banner. The steady frame test requires at least 140.
    return count;
}

}  // namespace engine::testing
