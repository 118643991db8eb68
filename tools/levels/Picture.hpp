#pragma once
#include <filesystem>
#include <string>

#include "levels/Image.hpp"
#include "levels/LevelFile.hpp"

namespace levels {

// Reads a picture: a PNG, or our text form (a palette of letters and a grid of them,
// '.' for transparent; letters not defined in the file come from palette.txt beside it).
// A text picture may name itself ("name: ...") and its background colour.
struct PictureSource {
    Image image;
    std::string name;
    Rgba background{246, 240, 226, 255};
};
bool LoadPicture(const std::filesystem::path& path, PictureSource& out, std::string& error);

struct PictureLevelReport {
    int addedCells = 0;  // background cells added so every cell can be painted
};

// Turns a picture into a picture level: floor from opaque pixels, colours from the
// pixels, the start cell the one that needs the fewest changes, then as few
// background-coloured cells added as it takes for the block to reach every pixel.
bool PictureToLevel(const PictureSource& picture, const std::string& name, LevelFile& out, PictureLevelReport& report,
                    std::string& error);

}  // namespace levels
