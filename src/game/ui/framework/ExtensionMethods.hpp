#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

// Small presentation helpers shared by every screen and popup.
class ExtensionMethods {
public:
    using Value = std::optional<std::string>;

    // A one-shot bounce: cancels the element's tweens, scale 1, a punch towards `bounce`
    // and back over `duration` seconds, then scale 1 again.
    static void BounceOnce(engine::GameObject& element, const engine::Vec3& bounce, float duration);
    static void BounceOnce(engine::GameObject& element);
    static void BounceOnce(engine::RectTransform& rt, const engine::Vec3& bounce, float duration);
    static void BounceOnce(engine::RectTransform& rt);

    // The kit's text for the key, with "{1}".."{5}" replaced by the values and "\n" (the two
    // characters) turned into line feeds; the fallback text when the kit has none. The
    // kit's text is never read as a format string.
    static std::string Translate(const std::string& str, const std::string& key, const Value& val1 = {},
                                 const Value& val2 = {}, const Value& val3 = {}, const Value& val4 = {},
                                 const Value& val5 = {});

    // Abbreviates a number: 999 -> "999", 1500 -> "1.5K", 2345678 -> "2.3M", 5e63 ->
    // "0.5e64"; beyond 1e307, or not a number: "...".
    static std::string BigValueToString(double val);

    // The decimal exponents and their suffixes, walked in this order.
    static const std::vector<std::pair<int, std::string_view>>& Divisors();
};

// Our own number format, the same on every platform: digits grouped by threes with ",",
// "." before the decimals, midpoints rounded away from zero. "N0" is decimals = 0, "N1"
// is decimals = 1. Not-a-number and infinities give "...".
std::string FormatNumber(double value, int decimals);

}  // namespace game
