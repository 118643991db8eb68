#pragma once
#include "engine/core/ComponentHandle.hpp"
#include "game/ui/framework/GUIScreen.hpp"

namespace engine {
class Text;
}

namespace game {

// The level-complete screen, for now in its plainest form: the title and a claim button
// that pays the board's coins and moves on to the next board.
class CongratScreen : public engine::ComponentOf<CongratScreen, GUIScreen> {
public:
    CongratScreen() { id = ScreenId::Congrat; }

    engine::ComponentHandle<engine::Text> levelCompleteText;
    // Headless runs: claim by itself this many seconds after showing; negative = wait for
    // the button.
    float autoClaimAfter = -1.0f;

    bool IsClaimClicked() const { return isClaimClicked; }

    void Show(bool immediately = false, Action action = {}) override;
    void Hide(bool immediately = false, Action action = {}) override;

    // The claim button: once per showing.
    void ClaimButtonClicked();

protected:
    void RemapReferences(const engine::ObjectRemap& remap) override;

private:
    bool isClaimClicked = false;
    engine::RoutineHandle autoClaim_;
};

}  // namespace game
