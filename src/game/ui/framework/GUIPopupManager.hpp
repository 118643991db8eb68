#pragma once

namespace game {

// Popups shown over the screens. For now only the flag that stops swipes while one is up.
class GUIPopupManager {
public:
    static bool AllowMove();
    static void SetAllowMove(bool allow);
};

}  // namespace game
