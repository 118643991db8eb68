#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/TextLayout.hpp"

namespace engine {

// A label over its element's rectangle: UTF-8 with "\n" line breaks, drawn from the
// interface atlas's font at `style.size` reference units (less with shrink to fit).
class Text : public ComponentOf<Text> {
public:
    Text() = default;
    explicit Text(std::string value, float size = 48.0f, Color tint = Color(1.0f))
        : text(std::move(value)), color(tint) {
        style.size = size;
    }

    std::string text;
    TextStyle style;  // its colour is not used: `color` is the text's colour
    Color color{1.0f};
    // Drawn first under the text, `shadowOffset` reference units down and right, so a light
    // label stays readable over any colour of the board; none while its alpha is 0.
    Color shadow{0.0f};
    Vec2 shadowOffset{0.0f, 5.0f};
    // Texts take no taps unless asked to.
    bool raycastTarget = false;
    // Its right-to-left text as last split and shaped, for the next frame.
    TextLayoutCache layout;
};

}  // namespace engine
