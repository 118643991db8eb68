/*
 * Works out which part of the screen the board may use, and fits the canvases, the scene's camera
 * and the chest to it. On each frame PlayApp calls SizeCanvases, then hands PlayAreaOf's result to
 * FrameBoard, and after the engine's step calls PlaceChest. CameraState later reads the screen and
 * area back from CameraResize and projects the board and the block through the same camera.
 * Objects are looked up by name on each call, so a scene without the camera or a canvas gets a
 * fallback or is left alone. Screen rects are in pixels, with y growing downwards.
 */
#include "app/play/Framing.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiCanvas.hpp"
#include "game/board/Chunk.hpp"
#include "game/progression/CameraResize.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/sponge/CharacterManager.hpp"
#include "game/ui/framework/FreeBoardArea.hpp"
#include "game/ui/framework/GUIScreenManager.hpp"
#include "game/ui/framework/ShapeLayout.hpp"

namespace app {

namespace {

// Null when the object is missing and also when it has no Camera, so callers need one test.
engine::Camera* MainCamera(engine::Scene& scene) {
    engine::GameObject* object = scene.FindRoot("MainCamera");
    return object ? object->GetComponent<engine::Camera>() : nullptr;
}

// A unit of zero or less leaves the rect in pixels; with a unit of 2, a width of 300 becomes 150.
nlohmann::json RectJson(const engine::Rect& r, float unit) {
    const float k = unit > 0 ? 1.0f / unit : 1.0f;
    return {r.x * k, r.y * k, r.w * k, r.h * k};
}

}  // namespace

// The bottom is clamped against the top already found, so the height cannot go negative: on a
// screen 800 high, an interface ending at 300 and a banner starting at 200 give top 300, bottom
// 300 and height 0.
engine::Rect PlayArea(engine::Vec2 screen, float interfaceBottom, float bannerTop) {
    const float top = std::clamp(interfaceBottom, 0.0f, screen.y);
    const float bottom = std::clamp(bannerTop, top, screen.y);
    return {0.0f, top, screen.x, bottom - top};
}

float BannerTop(engine::Scene& scene, engine::Vec2 screen) {
    engine::GameObject* overlays = scene.FindRoot("KitOverlays");
    auto* canvas = overlays ? overlays->GetComponent<engine::UiCanvas>() : nullptr;
    if (!canvas) return screen.y;
    canvas->SetScreenSize(screen);  // laid out for this frame's screen before it is drawn
    for (const engine::GameObject* child : overlays->Children()) {
        if (child->Name() != "KitBanner") continue;
        if (const auto* rect = child->GetComponent<engine::RectTransform>()) return rect->ScreenRect().y;
    }
    // With no banner the strip SizeCanvases computes from this is 0 high.
    return screen.y;
}

engine::Rect PlayAreaOf(engine::Scene& scene, engine::Vec2 screen) {
    // Only the banner cuts the page here, hence the 0 for the interface; what the shown screen
    // occupies comes off below, through its board area and its obstacles.
    const engine::Rect page = PlayArea(screen, 0.0f, BannerTop(scene, screen));
    auto* screens = game::GUIScreenManager::Instance();
    const game::GUIScreen* shown = screens ? screens->FramingScreen() : nullptr;
    if (!shown) return page;
    if (engine::GameObject* canvas = scene.FindRoot("ScreensCanvas"))
        if (auto* c = canvas->GetComponent<engine::UiCanvas>()) c->SetScreenSize(screen);  // this frame's screen
    // The screen's layout for this shape, before it is read (a screen switched to is not yet
    // enabled).
    if (auto* layout = shown->Owner().GetComponent<game::ShapeLayout>()) layout->Refresh();
    engine::Rect area = page;
    if (const auto named = shown->BoardArea()) {
        // The overlap of the screen's own area and the page. With a page 700 high, an area from
        // 650 to 750 keeps 50; one starting at 720 would give -20, which the max turns into 0.
        const float left = std::max(page.x, named->x), top = std::max(page.y, named->y);
        const float right = std::min(page.x + page.w, named->x + named->w);
        const float bottom = std::min(page.y + page.h, named->y + named->h);
        area = {left, top, std::max(right - left, 0.0f), std::max(bottom - top, 0.0f)};
    }
    // Kept between calls to reuse its storage, and emptied first so that no obstacle of an earlier
    // call remains.
    static thread_local std::vector<engine::Rect> obstacles;
    obstacles.clear();
    shown->BoardObstacles(obstacles);
    return game::FreeBoardArea(area, obstacles);
}

void SizeCanvases(engine::Scene& scene, engine::Vec2 screen, float pixelsPerDp) {
    static thread_local std::vector<engine::UiCanvas*> canvases;
    engine::UiCanvas::Collect(scene, canvases);
    const float banner = screen.y - BannerTop(scene, screen);
    for (engine::UiCanvas* c : canvases) {
        c->SetScreenSize(screen);
        c->SetPixelsPerDp(pixelsPerDp);
        c->SetBottomInset(c->shortSide > 0 ? banner : 0.0f);
    }
}

void FrameBoard(engine::Scene& scene, engine::Vec2 screen, const engine::Rect& playArea) {
    engine::GameObject* object = scene.FindRoot("MainCamera");
    if (!object) return;
    if (auto* resize = object->GetComponent<game::CameraResize>()) resize->SetScreen(screen, playArea);
}

void PlaceChest(engine::Scene& scene, engine::Vec2 screen) {
    engine::GameObject* cameraObject = scene.FindRoot("MainCamera");
    engine::GameObject* chest = cameraObject ? cameraObject->FindChild("Chest") : nullptr;
    const engine::Camera* camera = MainCamera(scene);
    engine::GameObject* canvas = scene.FindRoot("ScreensCanvas");
    engine::GameObject* spot = canvas ? canvas->FindPath("CongratScreen/chestRoot") : nullptr;
    // The mapping below holds for a perspective lens only, and it divides by the screen's size.
    if (!chest || !chest->ActiveSelf() || !camera || camera->orthographic || !spot || screen.x <= 0 || screen.y <= 0)
        return;
    const engine::Rect r = spot->GetComponent<engine::RectTransform>()->ScreenRect();
    if (r.w <= 0 || r.h <= 0) return;
    // The chest stands at CHEST_DEPTH in front of the camera; a screen point maps back through
    // the lens (its zoom and shift) to a place in the camera's own space.
    constexpr float CHEST_DEPTH = 7.0f;
    // The lens's focal factor from the vertical field of view: 90 degrees gives 1, 60 degrees
    // about 1.73.
    const float focal = 1.0f / std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    // From pixels to the range -1 to 1: a spot centred at 300 on a screen 400 wide gives 0.5. The
    // vertical one is flipped, as screen y grows downwards.
    const float ndcX = 2.0f * (r.x + r.w * 0.5f) / screen.x - 1.0f;
    const float ndcY = 1.0f - 2.0f * (r.y + r.h * 0.62f) / screen.y;  // its foot a little below the middle
    // Projection run backwards: take off the shift, then multiply by the depth and divide by the
    // focal factor. With ndcX 0.5, no shift, aspect 0.5 and focal 1, x is 1.75.
    const float x = (ndcX - camera->lensShift.x) * CHEST_DEPTH * camera->aspect / focal;
    const float y = (ndcY - camera->lensShift.y) * CHEST_DEPTH / focal;
    // Pixels covered by one unit at the chest's depth: focal 1 on a screen 700 high gives 50. A
    // spot of 200 x 140 then allows a scale of 1.7 by width and 1.6 by height, and the smaller is
    // used.
    const float pixelsPerUnit = focal / CHEST_DEPTH * screen.y * 0.5f;
    // Its plane (2 units wide) across most of the spot, its height (about 1.4 units) inside it.
    const float scale = std::min(0.85f * r.w / pixelsPerUnit / 2.0f, 0.8f * r.h / pixelsPerUnit / 1.4f);
    // Local to the camera, the chest's parent, so the place holds wherever the camera stands.
    chest->SetLocalPosition({x, y, CHEST_DEPTH});
    chest->SetLocalScale(engine::Vec3(scale));
}

engine::Rect ProjectedBox(engine::Scene& scene, engine::Vec2 screen, const engine::Vec3& min, const engine::Vec3& max) {
    const engine::Camera* camera = MainCamera(scene);
    if (!camera) return {};
    // Bounds start inside out, so the first corner sets both.
    engine::Vec2 lo{1e9f}, hi{-1e9f};
    // Each bit of i picks min or max on one axis: 5 is max x, min y, max z. Under perspective,
    // which corners end up outermost depends on the view, so all eight are projected.
    for (int i = 0; i < 8; ++i) {
        const engine::Vec3 p =
            camera->WorldToScreen({(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z}, screen);
        lo = glm::min(lo, engine::Vec2(p));
        hi = glm::max(hi, engine::Vec2(p));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

nlohmann::json CameraState(engine::Scene& scene, float pixelsPerUnit) {
    engine::Rect board, block, area;
    engine::Vec2 screen{0.0f};
    if (engine::GameObject* object = scene.FindRoot("MainCamera"))
        if (auto* resize = object->GetComponent<game::CameraResize>()) {
            // FrameBoard must have run before this, or there is no screen size to project with.
            area = resize->PlayArea();
            screen = resize->ScreenSize();
        }
    auto* flow = game::ChunkManager::Instance();
    if (const game::Chunk* chunk = flow ? flow->CurrentChunk() : nullptr) {
        // Cell (r, c) has its centre at the board's origin + (c + 0.5, 0, -r).
        const engine::Vec3 o = chunk->Owner().Position();
        const auto rows = static_cast<float>(chunk->Rows()), columns = static_cast<float>(chunk->Columns());
        // Rows run towards negative z: 5 rows and 4 columns from an origin at 0 span z -4.5 to 0.5
        // and x 0 to 4. Both heights are 0, so the box is flat.
        board = ProjectedBox(scene, screen, {o.x, 0.0f, o.z - rows + 0.5f}, {o.x + columns, 0.0f, o.z + 0.5f});
    }
    // The list is checked before currentSponge() is asked for. With no sponge, or a hidden model,
    // the block's rect stays all zeros.
    if (auto* sponge = game::CharacterManager::Instance(); sponge && !sponge->_sponges.empty()) {
        const engine::GameObject* model = scene.Find(sponge->currentSponge().spongeObject);
        if (model && model->ActiveInHierarchy()) {
            // The 1 x 1 x 2 block around its model's centre.
            const glm::mat4 m = model->LocalToWorldMatrix();
            // The turned corners are first boxed along the world's axes and that box is projected,
            // so the rect is looser than the block while it tilts in a roll.
            engine::Vec3 lo{1e9f}, hi{-1e9f};
            for (int i = 0; i < 8; ++i) {
                const glm::vec4 p =
                    m * glm::vec4((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 1.0f : -1.0f, 1.0f);
                lo = glm::min(lo, engine::Vec3(p));
                hi = glm::max(hi, engine::Vec3(p));
            }
            block = ProjectedBox(scene, screen, lo, hi);
        }
    }
    nlohmann::json state;
    state["boardRect"] = RectJson(board, pixelsPerUnit);
    state["blockRect"] = RectJson(block, pixelsPerUnit);
    state["playRect"] = RectJson(area, pixelsPerUnit);
    return state;
}

}  // namespace app
