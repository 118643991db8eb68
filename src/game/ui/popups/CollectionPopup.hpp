#pragma once

namespace game {

// The picture gallery. For now only its stored new-picture flag; the popup itself
// comes with the interface screens.
class CollectionPopup {
public:
    static bool IsNewItemOpened();
    static void SetIsNewItemOpened(bool value);
};

}  // namespace game
