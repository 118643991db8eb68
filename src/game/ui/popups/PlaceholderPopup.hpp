#pragma once
#include "game/ui/framework/GUIPopup.hpp"

namespace game {

// A plain panel that stands for a popup not built yet (the gallery, the shop): it opens
// under its id and closes.
class PlaceholderPopup : public engine::ComponentOf<PlaceholderPopup, GUIPopup> {
public:
    void CloseClicked();
};

}  // namespace game
