#pragma once
#include <optional>
#include <string_view>

namespace app {

// Start options read through the checked conversion (engine/io/CheckedNumber.hpp), on the desktop's
// command line and in the page's address alike. The whole text must be a number from min
// to max; otherwise one error line names the option (as the player wrote it: "--seed",
// "?seed"), its text and what is accepted, and the answer is none: the caller keeps its
// default.
std::optional<long long> WholeNumberOption(std::string_view option, std::string_view text, long long min,
                                           long long max);
std::optional<double> NumberOption(std::string_view option, std::string_view text, double min, double max);

// A switch given a value ("?kit-hang=1"): 1/true/yes are on, 0/false/no are off; anything
// else is reported like a bad number.
std::optional<bool> SwitchOption(std::string_view option, std::string_view text);

}  // namespace app
