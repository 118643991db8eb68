#pragma once
#include <vector>

#include "engine/core/ComponentHandle.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// Fades a group of interface images and texts by their alpha.
struct UIElementsFading {
    float timer = 0.0f;  // seconds of an animated fade
    std::vector<engine::ComponentHandle<engine::Image>> images;
    std::vector<engine::ComponentHandle<engine::Text>> texts;

    bool IsFaded() const { return isFaded; }
    void SetIsFaded(bool value) { isFaded = value; }

    // To alpha 0. An animated fade first cancels the elements' tweens.
    void FadeIn(bool immediately);
    // Back to alpha 1 (images 0.5 with halfAlpha; texts always 1).
    void FadeOut(bool immediately, bool halfAlpha = false);
    // Cancels every tween of the elements' objects.
    void CancelTweens();

private:
    void FadeTo(bool immediately, float imageAlpha, float textAlpha);
    bool isFaded = false;
};

}  // namespace game
