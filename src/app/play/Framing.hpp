#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/Math.hpp"
#include "engine/render/SpriteBatch.hpp"

namespace engine {
class Scene;
}

namespace app {

// Where the board may be drawn: the screen between the bottom of the top interface and
// the top of the banner, across the whole width.
engine::Rect PlayArea(engine::Vec2 screen, float interfaceBottom, float bannerTop);

// The top edge of the kit's banner strip on the screen (pixels), shown or not, so the board
// does not move when a banner comes; the screen's bottom when there is no banner.
float BannerTop(engine::Scene& scene, engine::Vec2 screen);

// The play area of the game as shown on a screen of `screen` pixels: what the screen being
// shown (or being switched to) leaves free beside its elements (GUIScreen::boardFrame, each
// where it stands once shown, so the board does not move while they slide), above the
// kit's banner.
engine::Rect PlayAreaOf(engine::Scene& scene, engine::Vec2 screen);

// Gives every canvas the screen's size and density, and those scaled by the screen's shorter side (the
// screens and popups) the banner's strip to keep free. Before the frame's step, so layouts
// that depend on the shape see it.
void SizeCanvases(engine::Scene& scene, engine::Vec2 screen, float pixelsPerDp);

// Tells the scene camera's CameraResize the screen and its play area (pixels), so the
// board stays framed when the screen changes shape.
void FrameBoard(engine::Scene& scene, engine::Vec2 screen, const engine::Rect& playArea);

// Stands the level-complete screen's chest, while it shows, where that screen keeps its place
// (CongratScreen/chestRoot, beside the board), at a size that fits it.
void PlaceChest(engine::Scene& scene, engine::Vec2 screen);

// The board and the sponge as they are drawn on the screen last told to FrameBoard, for tests
// and tools: {"boardRect": [x, y, w, h], "blockRect": [...], "playRect": [...]}, in screen
// pixels divided by `pixelsPerUnit` (CSS pixels on a page); the board's rect spans its four
// floor corners, the block's its eight corners. Rects are [0, 0, 0, 0] when there is none.
nlohmann::json CameraState(engine::Scene& scene, float pixelsPerUnit);

// The rect of a world box's eight corners on the screen (pixels).
engine::Rect ProjectedBox(engine::Scene& scene, engine::Vec2 screen, const engine::Vec3& min, const engine::Vec3& max);

}  // namespace app
