#pragma once
#include "engine/core/SceneSingleton.hpp"
#include "game/ui/framework/ScreenId.hpp"

namespace game {

// The screen manager. Until the real screens exist it stands in for the level-complete
// screen: on a win it pays the board's coins and, after a short pause, lets the level
// flow build the next board, so a whole run of levels plays with no interface.
class GUIScreenManager : public engine::Manager<GUIScreenManager> {
public:
    static constexpr std::string_view TYPE_NAME = "GUIScreenManager";

    // Seconds between the win and the next board; negative = stay on the finished board.
    float advanceDelay = 1.6f;

    void Show(ScreenId id);
    ScreenId CurrentScreen() const { return current; }
    int TimesShown(ScreenId id) const { return id == ScreenId::Congrat ? congratShown : mainShown; }

protected:
    void Start() override;

private:
    void LeaveCongrat();

    ScreenId current = ScreenId::None;
    int congratShown = 0;
    int mainShown = 0;
};

}  // namespace game
