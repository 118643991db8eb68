/*
 * Draws into an in-memory RGBA buffer and moves it to and from PNG files. Shapes, lines and text
 * all end in Set, directly or through FillRect, and Set drops pixels outside the picture, so a
 * shape may hang over an edge. A colour replaces what was there: alpha is stored, not blended.
 */
#include "levels/Image.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// The stb implementations stay private to this file, so no other part of the program
// can clash with them.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_easy_font.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace levels {

Image::Image(int w, int h, Rgba fill) {
    if (!Fits(w, h)) return;
    width = w;
    height = h;
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    pixels.resize(count * 4);
    for (std::size_t i = 0; i < count; ++i)
        std::copy(fill.begin(), fill.end(), pixels.begin() + static_cast<std::ptrdiff_t>(i * 4));
}

// Unlike Set, this checks no bounds, so x and y must lie inside the picture. Pixel (2, 1) of a
// picture 10 wide starts at byte (1 * 10 + 2) * 4 = 48.
Rgba Image::At(int x, int y) const {
    const auto* p =
        &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    std::copy(c.begin(), c.end(), pixels.begin() + static_cast<std::ptrdiff_t>(at));
}

void Image::FillRect(int x, int y, int w, int h, Rgba c) {
    for (int j = std::max(0, y); j < std::min(height, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(width, x + w); ++i) Set(i, j, c);
}

void Image::Line(int x0, int y0, int x1, int y1, Rgba c, int thickness) {
    // One step per pixel of the longer axis leaves no gaps: (0, 0) to (6, 3) takes 6 steps and
    // rounds y at each. Equal ends give 0 steps and a single dot.
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int s = 0; s <= steps; ++s) {
        const double t = steps ? static_cast<double>(s) / steps : 0.0;
        const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
        const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
        FillRect(x - thickness / 2, y - thickness / 2, thickness, thickness, c);
    }
}

void Image::Disc(int cx, int cy, int radius, Rgba c) {
    for (int j = -radius; j <= radius; ++j)
        for (int i = -radius; i <= radius; ++i)
            if (i * i + j * j <= radius * radius) Set(cx + i, cy + j, c);
}

void Image::Text(int x, int y, const std::string& text, Rgba c, int scale) {
    // Shared by all calls, so two threads must not draw text at once. A quad takes 64 bytes, so at
    // most 937 fit and longer text loses its end.
    static char buffer[60000];
    std::string copy = text;
    const int quads = stb_easy_font_print(0, 0, copy.data(), nullptr, buffer, sizeof(buffer));
    const float* v = reinterpret_cast<const float*>(buffer);
    for (int q = 0; q < quads; ++q) {
        // Each vertex is x, y, z and a packed colour: 4 floats.
        const float* quad = v + q * 16;
        // The four corners run round the quad, so floats 0 and 1 are its first corner and 8 and 9
        // the opposite one.
        const int qx0 = static_cast<int>(quad[0]), qy0 = static_cast<int>(quad[1]);
        const int qx1 = static_cast<int>(quad[8]), qy1 = static_cast<int>(quad[9]);
        FillRect(x + qx0 * scale, y + qy0 * scale, (qx1 - qx0) * scale, (qy1 - qy0) * scale, c);
    }
}

bool SavePng(const std::filesystem::path& path, const Image& image, std::string& error) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (!stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
        error = "cannot be written";
        return false;
    }
    return true;
}

bool LoadPng(const std::filesystem::path& path, Image& image, std::string& error) {
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes stb convert every PNG to RGBA, whatever n says the file holds.
    unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    if (!data) {
        error = std::string("not a readable PNG: ") + stbi_failure_reason();
        return false;
    }
    image.width = w;
    image.height = h;
    // Copied because the decoded buffer belongs to stb and is freed next.
    image.pixels.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace levels
