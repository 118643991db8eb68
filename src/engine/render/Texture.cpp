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

void Texture::SetPixels(Bitmap pixels) {
    pixels_ = std::move(pixels);
    ++version_;
}

}  // namespace engine
