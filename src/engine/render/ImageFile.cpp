#include "engine/render/ImageFile.hpp"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdlib>

#include "engine/core/Log.hpp"

namespace engine {

bool WritePng(const std::string& path, const Bitmap& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        Log::Errorf("{}: nothing to write (empty image)", path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        Log::Errorf("{}: cannot write the PNG file", path);
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, Bitmap& image) {
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!pixels) {
        Log::Errorf("{}: not a readable PNG file ({})", path, stbi_failure_reason());
        return false;
    }
    image.width = w;
    image.height = h;
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return true;
}

DecodedPixels ReadPngChannel(const std::string& path, int& width, int& height) {
    int w = 0, h = 0, n = 0;
    DecodedPixels pixels(stbi_load(path.c_str(), &w, &h, &n, 1), &stbi_image_free);
    if (!pixels) {
        Log::Errorf("{}: not a readable PNG file ({})", path, stbi_failure_reason());
        return pixels;
    }
    width = w;
    height = h;
    return pixels;
}

std::size_t CountNonBackgroundPixels(const Bitmap& image) {
    // The background may be a vertical gradient: each row's own left-most pixel is its
    // background, and a pixel counts when it is clearly unlike it.
    std::size_t count = 0;
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = image.rgba.data() + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
            const int d = std::abs(p[0] - row[0]) + std::abs(p[1] - row[1]) + std::abs(p[2] - row[2]);
            if (d > 24) ++count;
        }
    }
    return count;
}

}  // namespace engine
