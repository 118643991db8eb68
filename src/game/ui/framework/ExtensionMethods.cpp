/*
 * Formats numbers for display, fetches localized text and plays one-shot scale bounces.
 * BigValueToString picks a divisor and a suffix, then leaves rounding and grouping to
 * FormatNumber, which works on decimal digits as text instead of on the binary value. The
 * BounceOnce overloads all end in the one that takes a game object, a vector and a duration.
 */
#include "game/ui/framework/ExtensionMethods.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/publisher/PublisherKit.hpp"

namespace game {

namespace {

std::string Group(std::string_view digits) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left, this one included, are a multiple of three: in
        // 12345 that is i = 2, as 5 - 2 = 3. The i > 0 test prevents a leading comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace

std::string FormatNumber(double value, int decimals) {
    if (!std::isfinite(value)) return "...";
    // Rounds the shortest decimal text that reads back as the value, so 1150 / 1000 is
    // 1.15 and shows as 1.2 (the binary value lies just below 1.15).
    std::string text = fmt::format("{}", std::fabs(value));
    int exponent = 0;
    // Very large and very small values print with an exponent, which is split off here and later
    // shifts the decimal point: 1.5e+20 leaves the text 1.5 and the exponent 20.
    if (const std::size_t e = text.find_first_of("eE"); e != std::string::npos) {
        exponent = std::atoi(text.c_str() + e + 1);
        text.resize(e);
    }
    std::string digits = "0";  // room for a carry
    int intLength = 1;
    if (const std::size_t dot = text.find('.'); dot == std::string::npos) {
        digits += text;
        intLength += static_cast<int>(text.size());
    } else {
        digits += text.substr(0, dot) + text.substr(dot + 1);
        intLength += static_cast<int>(dot);
    }
    // intLength now counts the digits before the point, carry digit included, and is negative for
    // tiny values: 1e-05 gives 2 - 5 = -3. If keep is then zero or less, no digit survives and the
    // result is zero.
    intLength += exponent;
    const int keep = intLength + decimals;
    bool zero = true;
    std::string kept;
    if (keep > 0) {
        const auto k = static_cast<std::size_t>(keep);
        if (digits.size() < k + 1) digits.append(k + 1 - digits.size(), '0');
        const bool up = digits[k] >= '5';  // a midpoint goes away from zero
        kept = digits.substr(0, k);
        // Carries leftwards through nines. For 9.96 with one decimal the digits are 0996 and keep
        // is 3, so 099 becomes 100 and prints as 10.0; the leading zero always absorbs the last
        // carry.
        for (std::size_t i = k; up && i-- > 0;) {
            if (kept[i] == '9') {
                kept[i] = '0';
            } else {
                ++kept[i];
                break;
            }
        }
        for (char c : kept) zero = zero && c == '0';
    }
    // Tested after rounding, so -0.04 with one decimal gives 0.0 without a minus sign.
    if (zero) return decimals > 0 ? "0." + std::string(static_cast<std::size_t>(decimals), '0') : "0";
    // Restores the zeros between the point and the first kept digit: 5e-05 with five decimals
    // keeps 05, gets three zeros in front and prints as 0.00005.
    if (intLength < 0) {
        kept.insert(0, static_cast<std::size_t>(-intLength), '0');
        intLength = 0;
    }
    std::string whole = kept.substr(0, static_cast<std::size_t>(intLength));
    const std::size_t first = whole.find_first_not_of('0');
    whole = first == std::string::npos ? "0" : whole.substr(first);
    std::string out = value < 0 ? "-" : "";
    out += Group(whole);
    if (decimals > 0) out += "." + kept.substr(static_cast<std::size_t>(intLength));
    return out;
}

const std::vector<std::pair<int, std::string_view>>& ExtensionMethods::Divisors() {
    static const std::vector<std::pair<int, std::string_view>> divisors = {
        {3, "K"},  {6, "M"},  {9, "B"},  {12, "T"}, {15, "q"}, {18, "Q"}, {21, "s"},
        {24, "S"}, {27, "O"}, {30, "N"}, {33, "d"}, {36, "U"}, {39, "D"}, {42, "!"},
        {45, "@"}, {48, "#"}, {51, "$"}, {54, "%"}, {57, "^"}, {60, "&"}, {63, "*"}};
    return divisors;
}

std::string ExtensionMethods::BigValueToString(double val) {
    const std::pair<int, std::string_view>* passed = nullptr;
    for (const auto& entry : Divisors()) {
        // The first power above the value ends the walk, and the entry before it supplies the
        // divisor: 2345678 stops at 9, so it is divided by 10^6 and gets M. Values below 1000,
        // negative ones included, print whole without a suffix.
        if (val < std::pow(10.0, entry.first)) {
            if (val < 1000.0 || !passed) return FormatNumber(val, 0);
            return FormatNumber(val / std::pow(10.0, passed->first), 1) + std::string(passed->second);
        }
        passed = &entry;
    }
    // Here the divisor is the first power above the value itself, so the number shown is at most
    // 1. Not-a-number fails every comparison and falls through both loops to the dots.
    for (int i = 63; i <= 307; ++i)
        if (val < std::pow(10.0, i)) return FormatNumber(val / std::pow(10.0, i), 1) + "e" + std::to_string(i);
    return "...";
}

std::string ExtensionMethods::Translate(const std::string& str, const std::string& key, const Value& val1,
                                        const Value& val2, const Value& val3, const Value& val4, const Value& val5) {
    // The fallback is returned untouched; only the kit's text has its line feed marks converted.
    if (!PublisherKit::hasLocalizedMessage(key)) return str;
    std::string text = PublisherKit::getLocalizedString(key, val1, val2, val3, val4, val5);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void ExtensionMethods::BounceOnce(engine::GameObject& element, const engine::Vec3& bounce, float duration) {
    auto& tweens = engine::Engine::Get().GetTweens();
    tweens.Cancel(element);
    element.SetLocalScale(engine::Vec3(1.0f));
    // The callback keeps the id and looks the object up again, so an element destroyed during the
    // bounce is skipped.
    const engine::ObjectId id = element.Id();
    engine::Scene* scene = &element.GetScene();
    tweens.Scale(element, bounce, duration).SetEase(engine::Ease::Punch).SetOnComplete([scene, id] {
        if (engine::GameObject* o = scene->Find(id)) o->SetLocalScale(engine::Vec3(1.0f));
    });
}

void ExtensionMethods::BounceOnce(engine::GameObject& element) {
    BounceOnce(element, engine::Vec3(1.15f), 0.3f);
}

// An element's scale is its object's.
void ExtensionMethods::BounceOnce(engine::RectTransform& rt, const engine::Vec3& bounce, float duration) {
    BounceOnce(rt.Owner(), bounce, duration);
}

void ExtensionMethods::BounceOnce(engine::RectTransform& rt) {
    BounceOnce(rt.Owner());
}

}  // namespace game
