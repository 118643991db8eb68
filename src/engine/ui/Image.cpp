/*
 * Keeps an image's fill fraction within 0..1.
 */
#include "engine/ui/Image.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::SetFillAmount(float amount) {
    // NaN fails both comparisons in std::clamp and would pass through.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace engine
