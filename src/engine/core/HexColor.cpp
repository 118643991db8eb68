/*
 * Converts packed RGB numbers and "#rrggbb" text to float colours, with the text parser building
 * the packed number first.
 */
#include "engine/core/HexColor.hpp"

namespace engine {

Color RgbColor(unsigned rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 255u) / 255.0f, static_cast<float>((rgb >> 8) & 255u) / 255.0f,
            static_cast<float>(rgb & 255u) / 255.0f, alpha};
}

std::optional<Color> ParseHexColor(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    unsigned rgb = 0;
    for (const char c : text.substr(1)) {
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return std::nullopt;
        // Each digit shifts the earlier ones up four bits. "#ff8000" becomes 0xff8000, which gives
        // red 1, green 128/255 (about 0.5) and blue 0.
        rgb = rgb * 16u + digit;
    }
    return RgbColor(rgb);
}

}  // namespace engine
