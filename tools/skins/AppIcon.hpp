#pragma once
#include "engine/render/ImageFile.hpp"

namespace skins {

// The page's app icon at `size` pixels square: the sponge picture standing on the sky's
// gradient in a rounded square, with a soft shadow under it. `sponge` is any size; it is
// scaled to fit the middle of the icon.
engine::Bitmap AppIcon(const engine::Bitmap& sponge, int size);

}  // namespace skins
