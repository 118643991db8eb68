/*
 * Puts the checked conversions behind one pattern: a good value is returned, a bad one is logged
 * with its option's name and comes back empty, so callers need no error text of their own.
 */
#include "app/kit/NumberOption.hpp"

#include "engine/core/Log.hpp"
#include "engine/io/CheckedNumber.hpp"

namespace app {

std::optional<long long> WholeNumberOption(std::string_view option, std::string_view text, long long min,
                                           long long max) {
    if (auto v = engine::WholeFromText(text, min, max)) return v;
    engine::Log::Errorf("{}: \"{}\" is not a whole number from {} to {}; using the default", option, text, min, max);
    return std::nullopt;
}

std::optional<double> NumberOption(std::string_view option, std::string_view text, double min, double max) {
    if (auto v = engine::NumberFromText(text, min, max)) return v;
    engine::Log::Errorf("{}: \"{}\" is not a number from {} to {}; using the default", option, text, min, max);
    return std::nullopt;
}

// The words are compared exactly, case included, so "TRUE" or "on" is reported and gives no value.
std::optional<bool> SwitchOption(std::string_view option, std::string_view text) {
    if (text == "1" || text == "true" || text == "yes") return true;
    if (text == "0" || text == "false" || text == "no") return false;
    engine::Log::Errorf("{}: \"{}\" is neither 1 nor 0; using the default", option, text);
    return std::nullopt;
}

}  // namespace app
