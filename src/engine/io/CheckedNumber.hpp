#pragma once
// The one checked conversion for every number the game reads from a file, a flag, a page
// address or a configuration: the whole value must be a number of the asked kind within
// the asked range, or there is none and the caller keeps its default.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

namespace engine {

// Decimal digits with an optional leading '-', nothing else (no spaces, no '+', no
// fraction); in [min, max].
std::optional<long long> WholeFromText(std::string_view text, long long min, long long max);
// A finite decimal number (no spaces, no "nan" or "inf", no hexadecimal); in [min, max].
std::optional<double> NumberFromText(std::string_view text, double min, double max);

// A JSON integer in [min, max]: an unsigned one past the signed range is too large, never
// negative; a fraction or a number written with an exponent ("1e30") is not an integer.
std::optional<long long> WholeFromJson(const nlohmann::json& value, long long min, long long max);
// A JSON number (integer or not) in [min, max]; never NaN or infinite.
std::optional<double> NumberFromJson(const nlohmann::json& value, double min, double max);

// The same with the default and one log line naming where the value came from
// ("settings.json: \"level\" is 1e+30, not a whole number from 1 to 100000; using 1").
long long CheckedWhole(std::string_view where, std::string_view name, const nlohmann::json& value, long long min,
                       long long max, long long fallback);
double CheckedNumber(std::string_view where, std::string_view name, const nlohmann::json& value, double min, double max,
                     double fallback);

}  // namespace engine
