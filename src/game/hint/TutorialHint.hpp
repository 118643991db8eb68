#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/ComponentHandle.hpp"
#include "engine/core/ObjectId.hpp"
#include "engine/ui/Text.hpp"
#include "game/board/CurrentTile.hpp"

namespace game {

// The first-play hint on the main screen: on level 1 a hand strokes along the roll the
// level starts with (the board's hint arrow shows it too), with a short text, until the
// first roll; on levels 1 and 2 it comes back after a while without a roll; once the player
// is past level 2 it never shows again (kept in the store). On a touch screen the text says
// to swipe; elsewhere it names the arrow keys and the drag.
class TutorialHint : public engine::ComponentOf<TutorialHint> {
public:
    static constexpr int LAST_LEVEL = 2;
    static constexpr float COMEBACK_SECONDS = 5.0f;
    static constexpr float STROKE_SECONDS = 1.1f;   // one stroke of the hand
    static constexpr float STROKE_LENGTH = 180.0f;  // reference pixels

    // Scene settings.
    engine::ObjectId root;  // the hint's element, holding its text
    engine::ObjectId hand;  // the stroking hand, a child of root
    engine::ComponentHandle<engine::Text> label;
    bool touchScreen = false;

    TutorialHint();
    bool Shown() const { return shown_; }

protected:
    void Update(float dt) override;
    void OnDisable() override;
    void RemapReferences(const engine::ObjectRemap& remap) override;

private:
    void Show();
    void Hide();

    engine::ObjectId board_;
    std::vector<CurrentTile> footprint_;
    bool shown_ = false;
    bool firstShowDue_ = false;  // a fresh level 1 board shows the hint at once
    float idle_ = 0.0f;
    float stroke_ = 0.0f;
};

}  // namespace game
