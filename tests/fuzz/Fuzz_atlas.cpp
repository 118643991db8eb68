// The interface atlas table: any bytes are refused with a reason or give a table whose every
// rectangle lies inside its image, which the atlas then takes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.hpp"
#include "engine/ui/UiAtlas.hpp"
#include "engine/ui/UiAtlasTable.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::LogCapture quiet;
    std::string error;
    const auto table = engine::UiAtlasTable::Decode(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!table) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    // In 64 bits: a table may name a 65535x65535 image, past the int range.
    const auto width = std::int64_t{table->width}, height = std::int64_t{table->height};
    for (const auto& g : table->glyphs)
        if (std::int64_t{g.x} + g.pixelsW > width || std::int64_t{g.y} + g.pixelsH > height) __builtin_trap();
    for (const auto& s : table->sprites)
        if (std::int64_t{s.x} + s.w > width || std::int64_t{s.y} + s.h > height) __builtin_trap();
    // What was read is written again to the same table, and that writing is where it rests:
    // the input may be a valid encoding other than the one Encode writes (a longer varint).
    const std::string encoded = table->Encode();
    const auto again = engine::UiAtlasTable::Decode(encoded, error);
    if (!again || !(*again == *table) || again->Encode() != encoded) __builtin_trap();
    if (width > 0 && height > 0 && width * height <= 1 << 16) {
        engine::Bitmap image;
        image.width = table->width;
        image.height = table->height;
        image.rgba.assign(static_cast<std::size_t>(width * height) * 4, 128);
        engine::UiAtlas atlas;
        if (!atlas.Load(*table, image, "fuzz")) __builtin_trap();
    }
    return 0;
}
