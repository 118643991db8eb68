#include "engine/render/ImageFile.hpp"

#include "engine/core/Log.hpp"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>
#include <unordered_map>

namespace engine {

bool WritePng(const std::string& path, const Image& image) {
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

bool ReadPng(const std::string& path, Image& image) {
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

std::size_t CountNonBackgroundPixels(const Image& image) {
    std::unordered_map<std::uint32_t, std::size_t> counts;
    const std::size_t n = image.rgba.size() / 4;
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t c;
        std::memcpy(&c, &image.rgba[i * 4], 4);
        ++counts[c];
    }
    std::size_t most = 0;
    for (auto& [c, k] : counts) most = std::max(most, k);
    return n - most;
}

}  // namespace engine
