#include "engine/render/ImageFile.hpp"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/io/FileStore.hpp"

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

namespace {

// The file's bytes through the file store: a regular file of at most MAX_IMAGE_FILE_BYTES
// (a folder, a pipe or a larger file is named in one log line and gives nothing).
std::optional<std::string> ReadImageFile(const std::string& path) {
    FileRead read = Files().Read(path, MAX_IMAGE_FILE_BYTES);
    if (!read.text) Log::Errorf("{}: cannot read the image ({})", path, read.error);
    return std::move(read.text);
}

unsigned char* Decode(const std::string& path, const std::string& bytes, int& w, int& h, int channels) {
    int n = 0;
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return nullptr;
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                  static_cast<int>(bytes.size()), &w, &h, &n, channels);
    if (!pixels) Log::Errorf("{}: not a readable PNG file ({})", path, stbi_failure_reason());
    return pixels;
}

}  // namespace

bool ReadPng(const std::string& path, Bitmap& image) {
    const auto bytes = ReadImageFile(path);
    if (!bytes) return false;
    int w = 0, h = 0;
    unsigned char* pixels = Decode(path, *bytes, w, h, 4);
    if (!pixels) return false;
    image.width = w;
    image.height = h;
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return true;
}

DecodedPixels ReadPngChannel(const std::string& path, int& width, int& height) {
    DecodedPixels none(nullptr, &stbi_image_free);
    const auto bytes = ReadImageFile(path);
    if (!bytes) return none;
    int w = 0, h = 0;
    DecodedPixels pixels(Decode(path, *bytes, w, h, 1), &stbi_image_free);
    if (!pixels) return pixels;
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
