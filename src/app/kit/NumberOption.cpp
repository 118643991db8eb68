#include "app/kit/NumberOption.hpp"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Log.hpp"

namespace app {

std::optional<long long> WholeNumberOption(std::string_view option, std::string_view text, long long min,
                                           long long max) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (!text.empty() && ec == std::errc() && end == text.data() + text.size() && value >= min && value <= max)
        return value;
    engine::Log::Errorf("{}: \"{}\" is not a whole number from {} to {}; using the default", option, text, min, max);
    return std::nullopt;
}

std::optional<double> NumberOption(std::string_view option, std::string_view text, double min, double max) {
    // strtod skips leading spaces and takes "nan" and "inf"; none of that is a number here.
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const bool plain = !copy.empty() && !std::isspace(static_cast<unsigned char>(copy[0]));
    const double value = plain ? std::strtod(copy.c_str(), &end) : std::nan("");
    if (plain && errno == 0 && end == copy.c_str() + copy.size() && std::isfinite(value) && value >= min &&
        value <= max)
        return value;
    engine::Log::Errorf("{}: \"{}\" is not a number from {} to {}; using the default", option, text, min, max);
    return std::nullopt;
}

std::optional<bool> SwitchOption(std::string_view option, std::string_view text) {
    if (text == "1" || text == "true" || text == "yes") return true;
    if (text == "0" || text == "false" || text == "no") return false;
    engine::Log::Errorf("{}: \"{}\" is neither 1 nor 0; using the default", option, text);
    return std::nullopt;
}

}  // namespace app
