#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace levels {

using Rgba = std::array<std::uint8_t, 4>;

// A small RGBA raster for level pictures, renders and plots.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // RGBA, row-major

    // The largest picture made: 64 M pixels (256 MB). Sizes are computed in 64 bits.
    static constexpr std::int64_t MAX_PIXELS = std::int64_t{1} << 26;
    static bool Fits(int w, int h) {
        return w >= 0 && h >= 0 && static_cast<std::int64_t>(w) * static_cast<std::int64_t>(h) <= MAX_PIXELS;
    }

    Image() = default;
    // A picture that does not fit is made empty (0 x 0).
    Image(int w, int h, Rgba fill);
    Rgba At(int x, int y) const;
    void Set(int x, int y, Rgba c);
    void FillRect(int x, int y, int w, int h, Rgba c);
    void Line(int x0, int y0, int x1, int y1, Rgba c, int thickness = 1);
    void Disc(int cx, int cy, int radius, Rgba c);
    // A short label in a plain bitmap font, scale = pixels per font unit.
    void Text(int x, int y, const std::string& text, Rgba c, int scale = 1);
};

bool SavePng(const std::filesystem::path& path, const Image& image, std::string& error);
bool LoadPng(const std::filesystem::path& path, Image& image, std::string& error);

}  // namespace levels
