#pragma once
#include <vector>

#include "engine/core/ObjectId.hpp"
#include "game/ui/framework/GUIPopup.hpp"

namespace game {

// The settings: the sound and vibration toggles and, where privacy consent applies to the
// player, the row that withdraws it.
class SettingsPopup : public engine::ComponentOf<SettingsPopup, GUIPopup> {
public:
    SettingsPopup() { id = PopupId::SettingsPopup; }

    // The privacy row's elements, shown exactly when the kit says consent applies.
    std::vector<engine::ObjectId> _gdprRoots;

    void Show(const PopupArgsPtr& args, bool immediately = false, Action action = {}) override;
    // The privacy button: withdraws consent; the popup stays open.
    void ShowGDRP();
    void CloseClicked();

protected:
    void RemapReferences(const engine::ObjectRemap& remap) override;
};

}  // namespace game
