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
    for (const auto& g : table->glyphs)
        if (g.x + g.pixelsW > table->width || g.y + g.pixelsH > table->height) __builtin_trap();
    for (const auto& s : table->sprites)
        if (s.x + s.w > table->width || s.y + s.h > table->height) __builtin_trap();
    // What was read is written again to the same table.
    const auto again = engine::UiAtlasTable::Decode(table->Encode(), error);
    if (!again || !(*again == *table)) __builtin_trap();
    if (table->width > 0 && table->height > 0 && table->width * table->height <= 1 << 16) {
        engine::Bitmap image;
        image.width = table->width;
        image.height = table->height;
        image.rgba.assign(static_cast<std::size_t>(image.width * image.height) * 4, 128);
        engine::UiAtlas atlas;
        if (!atlas.Load(*table, image, "fuzz")) __builtin_trap();
        if (table->Encode() != std::string_view(reinterpret_cast<const char*>(data), size)) __builtin_trap();
    }
    return 0;
}
