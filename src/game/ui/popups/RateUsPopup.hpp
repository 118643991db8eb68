#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentHandle.hpp"
#include "engine/core/Math.hpp"
#include "game/ui/framework/GUIPopup.hpp"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace game {

struct StarsAndButtons {
    engine::ComponentHandle<engine::Button> btn;
    engine::ComponentHandle<engine::Image> star;
};

// Asks for one to five stars; four or five lead to the game's store page, fewer only
// close. Each showing starts with no star chosen.
class RateUsPopup : public engine::ComponentOf<RateUsPopup, GUIPopup> {
public:
    static constexpr std::string_view SPRITE_NAME = "UiStar";
    static constexpr std::string_view EMPTY_SPRITE_NAME = "UiStarEmpty";

    RateUsPopup() { id = PopupId::RateUsPopup; }

    engine::Color active{0.33f, 0.78f, 0.45f, 1.0f};
    engine::Color notActive{0.72f, 0.75f, 0.80f, 1.0f};
    std::vector<StarsAndButtons> _buttons;
    engine::ComponentHandle<engine::Image> rateClick;
    int currentStar = 0;
    // The game's page in the store.
    std::string storeLink;

    void Show(const PopupArgsPtr& args, bool immediately = false, Action action = {}) override;
    void ButtonClickedIndex(int index);
    void RateClicked();
    void CloseClicked();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::ObjectRemap& remap) override;
};

}  // namespace game
