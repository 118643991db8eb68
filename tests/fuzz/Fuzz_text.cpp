// The text layout and its UTF-8 reader: any bytes in any box, at any size and alignment.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/core/Log.hpp"
#include "engine/render/ImageFile.hpp"
#include "engine/render/SpriteBatch.hpp"
#include "engine/ui/TextLayout.hpp"
#include "engine/ui/Utf8.hpp"

namespace {

// A small font: printable ASCII, a few letters beyond it, one kerning pair.
const engine::UiAtlas& Font() {
    static engine::UiAtlas atlas = [] {
        engine::UiAtlasTable table;
        table.width = table.height = 64;
        table.size = 4;
        table.ascent = 3.2f;
        table.descent = -0.8f;
        // Cells step by 4 pixels, 16 to a row: 'A' is 65, so x is 65 % 16 * 4 = 4 and y is 65 / 16
        // * 4 = 16.
        for (int c = 32; c < 127; ++c)
            table.glyphs.push_back({static_cast<char32_t>(c), c % 16 * 4, c / 16 * 4, 3, 4, 3, 4, 0, -3, 3.5f});
        // These take two, two, three and four bytes in UTF-8, and all share one image cell.
        for (char32_t c : {U'\u00E9', U'\u0416', U'\u4E2D', U'\U0001F600'})
            table.glyphs.push_back({c, 0, 60, 4, 4, 4, 4, 0, -3, 4});
        table.kerning = {{U'A', U'V', -0.5f}};
        table.sprites = {{"white", 60, 60, 4, 4, 0}};
        engine::Bitmap image;
        image.width = image.height = 64;
        image.rgba.assign(64 * 64 * 4, 255);
        engine::UiAtlas a;
        if (!a.Load(table, image, "fuzz")) __builtin_trap();
        return a;
    }();
    return atlas;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::LogCapture quiet;
    // Six bytes are used up as parameters; with fewer, size - 6 below would wrap around to a huge
    // length.
    if (size < 6) return 0;
    // The first bytes choose the box and the style; the rest is the text.
    engine::TextStyle style;
    // Adding 1 gives sizes from 1 to 256, so the size is not zero. The box may be empty, since its
    // sides start at 0.
    style.size = 1.0f + static_cast<float>(data[0]);
    style.align = static_cast<engine::TextAlign>(data[1] % 3);
    style.valign = static_cast<engine::TextVAlign>(data[2] % 3);
    style.shrinkToFit = data[3] & 1;
    const engine::Rect rect{0, 0, static_cast<float>(data[4]) * 4.0f, static_cast<float>(data[5]) * 2.0f};
    const std::string_view text(reinterpret_cast<const char*>(data) + 6, size - 6);

    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const std::size_t before = i;
        const char32_t cp = engine::NextCodepoint(text, i);
        // The reader must advance by at least one byte, or this loop would not end, and must not
        // step past the text or return a surrogate.
        if (i <= before || i > text.size() || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) __builtin_trap();
    }
    (void)count;
    const glm::vec2 extent = engine::MeasureText(Font(), text, style.size);
    // Written as a negated comparison so that NaN traps as well as a negative extent.
    if (!(extent.x >= 0) || !(extent.y >= 0)) __builtin_trap();
    const float fitted = engine::FittedTextSize(Font(), text, rect, style);
    if (!(fitted > 0) || fitted > style.size) __builtin_trap();
    // The batch outlives the call, so it is cleared first to keep out the quads of earlier inputs.
    static engine::SpriteBatch batch;
    batch.Clear();
    engine::DrawText(Font(), text, rect, style, batch);
    return 0;
}
