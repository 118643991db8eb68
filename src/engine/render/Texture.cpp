/*
 * Holds an image in memory along with what a renderer needs to notice changes: an id, a version
 * and a short ring of edited rectangles. SetPixels replaces everything and raises the version,
 * while MarkRegion only records a rectangle and raises the region count. A PNG texture starts with
 * just its path, and the first call to Pixels reads the file.
 */
#include "engine/render/Texture.hpp"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> nextTextureId{1};
}

Texture::Texture(Bitmap pixels, TextureFilter filter)
    : pixels_(std::move(pixels)), filter_(filter), id_(nextTextureId.fetch_add(1)) {}

std::shared_ptr<Texture> Texture::Make(Bitmap pixels, TextureFilter filter) {
    return std::make_shared<Texture>(std::move(pixels), filter);
}

void Texture::MarkRegion(const Region& r) {
    regions_[regionSerial_ % REMEMBERED_REGIONS] = r;
    ++regionSerial_;
}

bool Texture::RegionsSince(std::uint32_t serial, Region& out) const {
    // Unsigned, so a serial ahead of the count wraps to a huge value and is refused like one more
    // than 64 behind.
    const std::uint32_t behind = regionSerial_ - serial;
    if (behind == 0 || behind > REMEMBERED_REGIONS) return false;
    // Starts inside out, so the first region sets the bounds.
    int x0 = pixels_.width, y0 = pixels_.height, x1 = 0, y1 = 0;
    for (std::uint32_t s = serial; s != regionSerial_; ++s) {
        const Region& r = regions_[s % REMEMBERED_REGIONS];
        x0 = std::min(x0, r.x);
        y0 = std::min(y0, r.y);
        x1 = std::max(x1, r.x + r.w);
        y1 = std::max(y1, r.y + r.h);
    }
    // Kept inside the image whatever was marked.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, pixels_.width);
    y1 = std::min(y1, pixels_.height);
    out = {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    return true;
}

std::shared_ptr<Texture> Texture::FromPng(std::string path, TextureFilter filter) {
    auto texture = std::make_shared<Texture>(Bitmap{}, filter);
    texture->pendingPng_ = std::move(path);
    return texture;
}

void Texture::ReadPendingPng() const {
    const std::string path = std::move(pendingPng_);
    // Cleared before reading, so a file that fails is not tried again.
    pendingPng_.clear();
    if (!ReadPng(path, pixels_)) pixels_ = {};
}

void Texture::SetPixels(Bitmap pixels) {
    // Otherwise the next call to Pixels would overwrite these pixels with the file.
    pendingPng_.clear();
    pixels_ = std::move(pixels);
    ++version_;
}

}  // namespace engine
