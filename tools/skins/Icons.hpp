#pragma once
#include <string>
#include <vector>

#include "engine/render/ImageFile.hpp"

namespace skins {

struct NamedImage {
    std::string name;
    engine::Bitmap image;
};

// The interface icons, drawn from distance functions at `size` pixels square:
// "UiStar", "UiStarEmpty", "UiTogglerOn", "UiTogglerOff", "UiCoin", "UiGear", "UiShop",
// "UiGallery", "UiVideo", "UiClose", "UiChest".
std::vector<NamedImage> InterfaceIcons(int size);

// A locked gallery picture: the floor cells of a picture level's grid as a silhouette.
engine::Bitmap GridSilhouette(const std::vector<std::vector<int>>& cells, int size);

}  // namespace skins
