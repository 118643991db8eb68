#pragma once
#include <string_view>

#include "app/play/PlayApp.hpp"

namespace app {

// One start option of the table (app/kit/StartOptionTable.hpp) into the game's options, the
// desktop's flags and the page's parameters alike: the level, picture and coins here, the
// kit's options through KitOptions::SetValue. A bad value is one error line naming `shownAs`
// and the default stands. False when the option is none of these (the desktop's own
// --autoplay, --screenshot, --hold-ms, --state-file).
bool SetPlayOption(PlayOptions& options, std::string_view name, std::string_view value, std::string_view shownAs);

}  // namespace app
