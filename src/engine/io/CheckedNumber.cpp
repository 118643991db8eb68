/*
 * Converts text and JSON values to numbers, returning nullopt for anything of the wrong kind or
 * outside the inclusive range. The text functions also insist that the whole input is consumed.
 * CheckedWhole and CheckedNumber wrap the JSON ones, logging a warning and returning the fallback,
 * which is not itself checked against the range.
 */
#include "engine/io/CheckedNumber.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.hpp"

namespace engine {

std::optional<long long> WholeFromText(std::string_view text, long long min, long long max) {
    long long value = 0;
    const char* end = text.data() + text.size();
    // from_chars reports overflow through ec and leaves stop at the first unused character, so
    // "12a" parses 12 but fails on stop != end.
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || stop != end || value < min || value > max) return std::nullopt;
    return value;
}

std::optional<double> NumberFromText(std::string_view text, double min, double max) {
    // Only what a person writes as a number: digits, one '.', an optional '-' and exponent.
    if (text.empty() || text.size() > 64) return std::nullopt;
    // Keeps out what strtod would otherwise accept: leading spaces, hexadecimal, "nan" and "inf".
    for (const char c : text) {
        const bool allowed = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+';
        if (!allowed) return std::nullopt;
    }
    // The loop lets '+' through for exponents such as "1e+5"; strtod would also take it in front,
    // so it is refused here.
    if (text[0] == '+' || text[0] == 'e' || text[0] == 'E') return std::nullopt;
    // strtod, not std::stod: the page's build stops at a thrown exception instead of
    // catching it, so "1e400" or "-" would end the game there.
    const std::string copy(text);
    char* stop = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an earlier ERANGE
    // would reject a good value.
    errno = 0;
    const double value = std::strtod(copy.c_str(), &stop);
    if (errno == ERANGE || stop != copy.c_str() + copy.size() || !std::isfinite(value) ||
        !(value >= min && value <= max))
        return std::nullopt;
    return value;
}

std::optional<long long> WholeFromJson(const nlohmann::json& value, long long min, long long max) {
    // Must come before the is_number_integer test, which is true for unsigned values too:
    // 9223372036854775808 read straight as long long would turn negative and might pass the range.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<long long>::max())) return std::nullopt;
        const auto v = static_cast<long long>(u);
        if (v < min || v > max) return std::nullopt;
        return v;
    }
    if (!value.is_number_integer()) return std::nullopt;
    const auto v = value.get<long long>();
    if (v < min || v > max) return std::nullopt;
    return v;
}

std::optional<double> NumberFromJson(const nlohmann::json& value, double min, double max) {
    if (!value.is_number()) return std::nullopt;
    const auto v = value.get<double>();
    // Written as a negated "inside" test, so a NaN bound rejects the value instead of letting it
    // through.
    if (!std::isfinite(v) || !(v >= min && v <= max)) return std::nullopt;
    return v;
}

long long CheckedWhole(std::string_view where, std::string_view name, const nlohmann::json& value, long long min,
                       long long max, long long fallback) {
    if (auto v = WholeFromJson(value, min, max)) return *v;
    Log::Warningf("{}: \"{}\" is {}, not a whole number from {} to {}; using {}", where, name, value.dump(), min, max,
                  fallback);
    return fallback;
}

double CheckedNumber(std::string_view where, std::string_view name, const nlohmann::json& value, double min, double max,
                     double fallback) {
    if (auto v = NumberFromJson(value, min, max)) return *v;
    Log::Warningf("{}: \"{}\" is {}, not a number from {} to {}; using {}", where, name, value.dump(), min, max,
                  fallback);
    return fallback;
}

}  // namespace engine
