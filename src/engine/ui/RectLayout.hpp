#pragma once
#include "engine/core/Math.hpp"
#include "engine/render/SpriteBatch.hpp"

namespace engine {

// A layout rectangle relative to its parent, in the canvas's reference units. Anchors
// and pivot are fractions of the parent (x right, y down from the top-left corner); the
// offsets are scaled by the canvas scale. Stretch by giving the anchors different values.
struct RectLayout {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    Rect Resolve(const Rect& parent, float scale) const {
        const float ax0 = parent.x + anchorMin.x * parent.w, ax1 = parent.x + anchorMax.x * parent.w;
        const float ay0 = parent.y + anchorMin.y * parent.h, ay1 = parent.y + anchorMax.y * parent.h;
        const float w = (ax1 - ax0) + sizeDelta.x * scale;
        const float h = (ay1 - ay0) + sizeDelta.y * scale;
        const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x * scale;
        const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y * scale;
        return {px - w * pivot.x, py - h * pivot.y, w, h};
    }
};

}  // namespace engine
