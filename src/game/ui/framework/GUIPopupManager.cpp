#include "game/ui/framework/GUIPopupManager.hpp"

namespace game {

namespace {
bool allowMove = true;
}

bool GUIPopupManager::AllowMove() {
    return allowMove;
}
void GUIPopupManager::SetAllowMove(bool allow) {
    allowMove = allow;
}

}  // namespace game
