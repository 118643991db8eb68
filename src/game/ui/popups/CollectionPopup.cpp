#include "game/ui/popups/CollectionPopup.hpp"

#include "game/progress/StoredKeys.hpp"

namespace game {

bool CollectionPopup::IsNewItemOpened() {
    return ReadStoredInt(keys::NEW_COLLECTION_ITEM_OPENED) == 1;
}
void CollectionPopup::SetIsNewItemOpened(bool value) {
    WriteStoredInt(keys::NEW_COLLECTION_ITEM_OPENED, value ? 1 : 0);
}

}  // namespace game
