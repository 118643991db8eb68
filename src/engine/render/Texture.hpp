#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/ImageFile.hpp"

namespace engine {

enum class TextureFilter : std::uint8_t { Nearest, Linear };

// Pixels made at run time (a won picture, a skin's icon) that the sprite batch can draw
// from instead of the interface atlas. The renderer uploads a texture the first time it
// is drawn and again whenever its version changes; it frees the upload once the last
// owner lets go. Nearest filtering keeps pixel pictures sharp.
class Texture : public std::enable_shared_from_this<Texture> {
public:
    static std::shared_ptr<Texture> Make(Bitmap pixels, TextureFilter filter = TextureFilter::Nearest);
    // Pixels read from a PNG file the first time they are asked for (the first frame that
    // draws them), so pictures that only later screens show cost nothing at the start. A file
    // that cannot be read then is named in one log line and gives no pixels (drawn blank).
    static std::shared_ptr<Texture> FromPng(std::string path, TextureFilter filter = TextureFilter::Nearest);

    const Bitmap& Pixels() const {
        if (!pendingPng_.empty()) ReadPendingPng();
        return pixels_;
    }
    void SetPixels(Bitmap pixels);
    int Width() const { return Pixels().width; }
    int Height() const { return Pixels().height; }
    TextureFilter Filter() const { return filter_; }
    // Unique for the life of the program; never reused.
    std::uint64_t Id() const { return id_; }
    std::uint32_t Version() const { return version_; }

    // A rectangle of pixels, in texels from the top left.
    struct Region {
        int x = 0, y = 0, w = 0, h = 0;
    };
    // Pixels changed in place (a glyph added to a run-time atlas): write them, then mark
    // the rectangle, and the renderer sends only that part instead of the whole image.
    Bitmap& EditPixels() { return pixels_; }
    void MarkRegion(const Region& r);
    // Counts the marked regions; the renderer keeps the count it has sent.
    std::uint32_t RegionSerial() const { return regionSerial_; }
    // The rectangle around every region marked after `serial`; false when that is older
    // than the texture remembers (the renderer then sends the whole image) or nothing changed.
    bool RegionsSince(std::uint32_t serial, Region& out) const;

    Texture(Bitmap pixels, TextureFilter filter);

private:
    void ReadPendingPng() const;

    static constexpr std::uint32_t REMEMBERED_REGIONS = 64;
    Region regions_[REMEMBERED_REGIONS];
    std::uint32_t regionSerial_ = 0;
    mutable Bitmap pixels_;
    mutable std::string pendingPng_;  // the file still to be read
    TextureFilter filter_;
    std::uint64_t id_;
    std::uint32_t version_ = 1;
};

using TexturePtr = std::shared_ptr<const Texture>;

}  // namespace engine
