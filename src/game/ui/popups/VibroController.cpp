#include "game/ui/popups/VibroController.hpp"

#include "game/progress/StoredKeys.hpp"

namespace game {

bool VibroController::IsVibroOn() {
    return ReadStoredInt(keys::IS_VIBRO_ON) != 0;
}
void VibroController::SetIsVibroOn(bool on) {
    WriteStoredInt(keys::IS_VIBRO_ON, on ? 1 : 0);
}

}  // namespace game
