/*
 * Turns the interface's layout into a screen area for the board, and reports where the board and
 * block end up in it. PlayAreaOf lays out the overlay and screens canvases, narrows a top and a
 * bottom edge around their elements, and has PlayArea clamp the result. FrameBoard passes that
 * area to the camera's CameraResize, which also stores it: CameraState reads screen and area back
 * from there, so its figures follow the last framing. Rects are in pixels with y growing downwards
 * until RectJson scales them.
 */
#include "app/play/Framing.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiCanvas.hpp"
#include "game/board/Chunk.hpp"
#include "game/progression/CameraResize.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/sponge/CharacterManager.hpp"
#include "game/ui/screens/MainScreen.hpp"

namespace app {

namespace {

engine::Camera* MainCamera(engine::Scene& scene) {
    engine::GameObject* object = scene.FindRoot("MainCamera");
    return object ? object->GetComponent<engine::Camera>() : nullptr;
}

nlohmann::json RectJson(const engine::Rect& r, float unit) {
    // A unit of zero or less leaves pixels as they are; with a unit of 2, a width of 300 becomes
    // 150.
    const float k = unit > 0 ? 1.0f / unit : 1.0f;
    return {r.x * k, r.y * k, r.w * k, r.h * k};
}

}  // namespace

engine::Rect PlayArea(engine::Vec2 screen, float interfaceBottom, float bannerTop) {
    const float top = std::clamp(interfaceBottom, 0.0f, screen.y);
    // Clamped from top rather than 0, so the height can't go negative: on a screen 1000 high, an
    // interface ending at 700 and a banner at 600 give a top and bottom of 700 and an empty area.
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
    return screen.y;
}

engine::Rect PlayAreaOf(engine::Scene& scene, engine::Vec2 screen) {
    float top = 0.0f, bottom = BannerTop(scene, screen);
    engine::GameObject* canvasObject = scene.FindRoot("ScreensCanvas");
    auto* canvas = canvasObject ? canvasObject->GetComponent<engine::UiCanvas>() : nullptr;
    engine::GameObject* screenObject = canvasObject ? canvasObject->FindPath("MainScreen") : nullptr;
    const auto* main = screenObject ? screenObject->GetComponent<game::MainScreen>() : nullptr;
    // Without the main screen only the banner limits the board.
    if (!canvas || !main) return PlayArea(screen, top, bottom);
    canvas->SetScreenSize(screen);  // laid out for this frame's screen before it is drawn
    const float scale = canvas->Scale();
    // Each element where it stands while shown: its slide's end, or where it is (the skip
    // offer pops in place). Those above the middle make the top row, the others the bottom.
    auto take = [&](const engine::Rect& r) {
        // The element's centre picks its row: on a screen 1000 high, one at y 80 with height 100
        // is centred at 130, so top becomes at least 180.
        if (r.y + r.h * 0.5f < screen.y * 0.5f)
            top = std::max(top, r.y + r.h);
        else
            bottom = std::min(bottom, r.y);
    };
    for (const game::ScreenItemTransition& t : main->transitions) {
        const engine::RectTransform* rect = t.transform.Get();
        if (!rect) continue;
        engine::Rect r = rect->ScreenRect();
        // Anchored positions are in canvas units and ScreenRect in pixels, hence the scale: at
        // 0.5, an element at y -200 that ends at 90 is measured 145 pixels lower.
        r.x += (t.endPosition.x - rect->anchoredPosition.x) * scale;
        r.y += (t.endPosition.y - rect->anchoredPosition.y) * scale;
        take(r);
    }
    if (const engine::GameObject* skip = scene.Find(main->skipRoot))
        if (const auto* rect = skip->GetComponent<engine::RectTransform>()) take(rect->ScreenRect());
    return PlayArea(screen, top, bottom);
}

void FrameBoard(engine::Scene& scene, engine::Vec2 screen, const engine::Rect& playArea) {
    engine::GameObject* object = scene.FindRoot("MainCamera");
    if (!object) return;
    if (auto* resize = object->GetComponent<game::CameraResize>()) resize->SetScreen(screen, playArea);
}

engine::Rect ProjectedBox(engine::Scene& scene, engine::Vec2 screen, const engine::Vec3& min, const engine::Vec3& max) {
    const engine::Camera* camera = MainCamera(scene);
    if (!camera) return {};
    // Starts inside out, so the first corner replaces both bounds.
    engine::Vec2 lo{1e9f}, hi{-1e9f};
    // Each bit of i picks min or max on one axis: i = 5 takes max.x, min.y and max.z.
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
            area = resize->PlayArea();
            screen = resize->ScreenSize();
        }
    auto* flow = game::ChunkManager::Instance();
    if (const game::Chunk* chunk = flow ? flow->CurrentChunk() : nullptr) {
        // Cell (r, c) has its centre at the board's origin + (c + 0.5, 0, -r).
        const engine::Vec3 o = chunk->Owner().Position();
        const auto rows = static_cast<float>(chunk->Rows()), columns = static_cast<float>(chunk->Columns());
        // Rows run towards negative z and centres lie on o.z - r, so half a cell is added at both
        // ends: 5 rows span o.z - 4.5 to o.z + 0.5. Columns start at o.x itself. With both heights
        // 0, the eight corners fall together into the four of the floor.
        board = ProjectedBox(scene, screen, {o.x, 0.0f, o.z - rows + 0.5f}, {o.x + columns, 0.0f, o.z + 0.5f});
    }
    if (auto* sponge = game::CharacterManager::Instance(); sponge && !sponge->_sponges.empty()) {
        const engine::GameObject* model = scene.Find(sponge->currentSponge().spongeObject);
        if (model && model->ActiveInHierarchy()) {
            // The 1 x 1 x 2 block around its model's centre.
            const glm::mat4 m = model->LocalToWorldMatrix();
            engine::Vec3 lo{1e9f}, hi{-1e9f};
            // The corners are turned by the model's matrix and boxed again along the world axes,
            // so the rect can be larger than the block in mid-roll: unscaled and tipped 45 degrees
            // about x, it spans about 2.12 in both y and z.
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
