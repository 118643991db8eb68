#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/ComponentHandle.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/ObjectId.hpp"
#include "engine/routine/Routines.hpp"
#include "game/ui/framework/GUIScreen.hpp"

namespace engine {
class Text;
}

namespace game {

// The screen shown during play: the level label, a skip-level button backed by a rewarded
// video, and the gallery, shop and settings buttons.
//
// One skip request runs at a time and the button stays hidden while it does (at most
// SKIP_ANSWER_WAIT seconds, for a network that never answers). A reward counts only for
// the board it was asked on, while that board is not complete and this screen is the one
// shown; any other answer is dropped.
class MainScreen : public engine::ComponentOf<MainScreen, GUIScreen> {
public:
    static constexpr std::string_view SKIP_PLACE = "ad_rewarded_skiplevel";
    static constexpr float SKIP_DELAY = 10.0f;
    static constexpr float SKIP_POLL = 0.5f;
    static constexpr float SKIP_POP_SECONDS = 0.3f;
    // How long the button stays away while a request is unanswered.
    static constexpr float SKIP_ANSWER_WAIT = 5.0f;

    MainScreen() { id = ScreenId::Main; }

    engine::ComponentHandle<engine::Text> currentLevel;
    engine::ObjectId skipRoot;
    engine::RoutineHandle checkSkipRoutine;

    void Show(bool immediately = false, Action action = {}) override;
    void Hide(bool immediately = false, Action action = {}) override;

    void OnLevelChanged();
    bool CheckSkipBtn();
    void CheckSkipWithRoutine();

    // Button handlers.
    void OnSkipClick();
    void OpenGallery();
    void OpenShop();
    void ShowOptionsClicked();
    void DebugSkip() {}

    bool SkipRequestPending() const { return skipPending_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::ObjectRemap& remap) override;

private:
    void OnSkipAnswer(std::uint32_t request, engine::ObjectId askedOn, bool rewarded);
    engine::GameObject* SkipRoot() const;

    engine::Event<>::Token levelToken_ = 0;
    engine::Event<>::Token textsToken_ = 0;
    bool skipPending_ = false;
    std::uint32_t skipRequest_ = 0;  // the request the button waits for
    engine::RoutineHandle skipWait_;
};

}  // namespace game
