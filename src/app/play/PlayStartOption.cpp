/*
 * Finds a start option in the table, then stores its number in the matching game field or hands
 * the name on to the kit's options.
 */
#include "app/play/PlayStartOption.hpp"

#include "app/kit/StartOptionTable.hpp"

namespace app {

bool SetPlayOption(PlayOptions& options, std::string_view name, std::string_view value, std::string_view shownAs) {
    const StartOption* option = FindStartOption(name);
    if (!option) return false;
    int* whole = name == "level"     ? &options.level
                 : name == "picture" ? &options.picture
                 : name == "coins"   ? &options.coins
                                     : nullptr;
    if (!whole) return options.kit.SetValue(name, value, shownAs);
    // Without a number the field keeps its value, yet the option still counts as known.
    if (const auto n = StartWhole(*option, value, shownAs)) *whole = static_cast<int>(*n);
    return true;
}

}  // namespace app
