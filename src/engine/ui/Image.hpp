#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/SpriteBatch.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

enum class ImageType : std::uint8_t {
    Simple,  // the picture stretched over the rectangle
    Sliced,  // nine-slice: the sprite's border stays unscaled (plain when it has none)
    Filled,  // only the fillAmount part is drawn (a loading bar); a sprite with a border
             // is drawn sliced over that part, its ends kept
};
enum class FillMethod : std::uint8_t { Horizontal, Vertical };

// Draws a picture over its element's rectangle: a sprite of the interface atlas, or a
// texture made at run time, tinted by `color` (its alpha times the CanvasGroup alphas above).
class Image : public ComponentOf<Image> {
public:
    Image() = default;
    explicit Image(std::string spriteName, Color tint = Color(1.0f)) : sprite(std::move(spriteName)), color(tint) {}

    // A sprite of the interface atlas; a name the atlas lacks draws as a plain quad.
    std::string sprite = "white";
    // When set, drawn instead of the sprite (the part `uvRect` of it, 0..1).
    TexturePtr texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    Color color{1.0f};
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Filled images grow from the left (or top); with fillFromEnd from the right (bottom).
    bool fillFromEnd = false;
    // Takes taps and counts as "over the interface" for swipes.
    bool raycastTarget = true;

    // 0..1; values outside are clamped, a value that is not a number reads as 0.
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
