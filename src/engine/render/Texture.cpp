#include "engine/render/Texture.hpp"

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

std::shared_ptr<Texture> Texture::FromPng(std::string path, TextureFilter filter) {
    auto texture = std::make_shared<Texture>(Bitmap{}, filter);
    texture->pendingPng_ = std::move(path);
    return texture;
}

void Texture::ReadPendingPng() const {
    const std::string path = std::move(pendingPng_);
    pendingPng_.clear();
    if (!ReadPng(path, pixels_)) pixels_ = {};
}

void Texture::SetPixels(Bitmap pixels) {
    pendingPng_.clear();
    pixels_ = std::move(pixels);
    ++version_;
}

}  // namespace engine
