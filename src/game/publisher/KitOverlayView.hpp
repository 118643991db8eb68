#pragma once
#include <string>
#include <string_view>

namespace engine {
class UiElement;
}

namespace game {

class ConsentDialog;
class DemoAdNetwork;

// The look of the kit on the game's canvas: the demo network's banner strip and full-screen
// ad, and the consent dialog. Built once under a root element; Refresh() each frame copies
// the kit's state into it. Every part blocks swipes while it is shown.
class KitOverlayView {
public:
    KitOverlayView(engine::UiElement& root, DemoAdNetwork& network, ConsentDialog& dialog);

    void Refresh();

    // Breaks text into lines of at most maxChars characters, at spaces where there are any.
    static std::string Wrap(std::string_view utf8, int maxChars);

private:
    DemoAdNetwork& network_;
    ConsentDialog& dialog_;
    engine::UiElement& banner_;
    engine::UiElement& ad_;
    engine::UiElement& consent_;
};

}  // namespace game
