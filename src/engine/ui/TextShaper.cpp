/*
 * Turns runs of UTF-32 text into positioned glyph ids through HarfBuzz, when the build has it. A
 * caller opens a font from bytes in memory, passes the returned handle to each shaping call, and
 * closes it when done. Open fonts sit in a table that the handles index, and all shaping calls
 * share one buffer, so two must not overlap.
 */
#include "engine/ui/TextShaper.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#if TUMBLE_HAS_HARFBUZZ
#include <hb.h>
#endif

namespace engine {

// Exact match on the bare code: "ar" passes, "ar-EG" does not.
bool LanguageNeedsShaping(std::string_view language) {
    return language == "ar";
}

bool LanguageWritesRightToLeft(std::string_view language) {
    return language == "ar";
}

#if TUMBLE_HAS_HARFBUZZ
namespace {

class HarfBuzzShaper final : public TextShaper {
public:
    ~HarfBuzzShaper() override {
        for (hb_font_t* f : fonts_)
            if (f) hb_font_destroy(f);
        if (buffer_) hb_buffer_destroy(buffer_);
    }

    int OpenFont(const unsigned char* data, std::size_t size, int faceIndex) override {
        if (!data || size == 0 || faceIndex < 0) return -1;
        // Read-only mode with no destroy callback: HarfBuzz neither copies nor frees the bytes, so
        // the caller must keep them alive until the font is closed.
        hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(data), static_cast<unsigned>(size),
                                         HB_MEMORY_MODE_READONLY, nullptr, nullptr);
        hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(faceIndex));
        hb_blob_destroy(blob);
        if (hb_face_get_glyph_count(face) == 0) {  // HarfBuzz reads junk as an empty face
            hb_face_destroy(face);
            return -1;
        }
        hb_font_t* font = hb_font_create(face);
        // The font holds its own reference to the face, and the face to the blob, so destroying
        // the font later releases all three.
        hb_face_destroy(face);
        // Closed slots are reused: with handles 1 and 2 open, closing 1 makes the next font 1
        // again, so a stale handle may reach another font.
        auto slot = std::find(fonts_.begin(), fonts_.end(), nullptr);
        if (slot == fonts_.end()) slot = fonts_.insert(fonts_.end(), nullptr);
        *slot = font;
        return static_cast<int>(slot - fonts_.begin()) + 1;
    }

    void CloseFont(int handle) override {
        if (hb_font_t* f = Find(handle)) {
            hb_font_destroy(f);
            fonts_[static_cast<std::size_t>(handle - 1)] = nullptr;
        }
    }

    // Returns the glyphs written, cut off at `capacity`, or -1 for a handle that is not open. No
    // scale is set on the font, so advances and offsets are in font design units.
    int Shape(int handle, const char32_t* text, int count, bool rightToLeft, Glyph* out, int capacity) override {
        hb_font_t* font = Find(handle);
        if (!font) return -1;
        if (!buffer_) buffer_ = hb_buffer_create();
        hb_buffer_clear_contents(buffer_);
        hb_buffer_add_utf32(buffer_, reinterpret_cast<const std::uint32_t*>(text), count, 0, count);
        hb_buffer_guess_segment_properties(buffer_);
        // Replaces the guessed direction, which for a run of digits alone would be left to right.
        hb_buffer_set_direction(buffer_, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_shape(font, buffer_, nullptr, 0);
        unsigned n = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &n);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &n);
        const int written = std::min(static_cast<int>(n), capacity);
        // After shaping, `codepoint` holds a glyph id, 0 where the font lacks the character.
        for (int i = 0; i < written; ++i)
            out[i] = {static_cast<int>(info[i].codepoint), pos[i].x_advance, pos[i].x_offset, pos[i].y_offset};
        return written;
    }

private:
    hb_font_t* Find(int handle) const {
        // Handles are slot index plus one, so 0 is never valid.
        if (handle < 1 || static_cast<std::size_t>(handle) > fonts_.size()) return nullptr;
        return fonts_[static_cast<std::size_t>(handle - 1)];
    }

    std::vector<hb_font_t*> fonts_;
    hb_buffer_t* buffer_ = nullptr;
};

}  // namespace

TextShaper* NativeShaper() {
    // Never destroyed: a cache that outlives the others at exit still closes its fonts here.
    static auto* shaper = new HarfBuzzShaper;
    return shaper;
}
#else
// Without HarfBuzz there is no shaper, so callers must handle null.
TextShaper* NativeShaper() {
    return nullptr;
}
#endif

}  // namespace engine
