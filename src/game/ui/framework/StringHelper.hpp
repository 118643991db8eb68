#pragma once
#include <array>
#include <string>
#include <string_view>

namespace game {

// Text helpers for the interface: a digest string, digit grouping, a tag test and the
// month-name keys. All work on code points, so a letter outside ASCII counts once.
class StringHelper {
public:
    // Localisation keys of the month names, January first.
    static const std::array<std::string_view, 12>& Months();

    // The MD5 digest of the text, every character outside ASCII read as "?", written as
    // its 16 bytes in unsigned decimal, concatenated: "abc" gives
    // "14418015260210791762141506312540225127114".
    static std::string GetHash(std::string_view url);

    // Groups the characters by threes from the end with one blank: "1234567" gives
    // "1 234 567". Any characters are grouped, digits or not.
    static std::string ConvertToNumberString(std::string_view str);

    // Whether the text holds "<" + tagName followed either by ">" at once, or by a
    // stretch on the same line that ends in a character other than "?" and then ">".
    // The tag name is matched literally; the scan is linear and never throws.
    static bool HasHTMLTag(std::string_view str, std::string_view tagName);
};

// The 16-byte MD5 digest of a byte string.
std::array<unsigned char, 16> Md5(std::string_view bytes);

}  // namespace game
