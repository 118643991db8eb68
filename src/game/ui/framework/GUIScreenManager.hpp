#pragma once
#include <deque>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/ComponentHandle.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/SceneSingleton.hpp"
#include "engine/routine/Routines.hpp"
#include "game/ui/framework/GUIScreen.hpp"
#include "game/ui/framework/ScreenId.hpp"

namespace engine {
class UiEventSystem;
}

namespace game {

// Shows one full screen at a time and switches between them with their transitions.
//
// A switch hides the current screen and, when its longest move is over, shows the target.
// The manager owns that completion, so a screen deactivated while it hides can never leave
// the manager stuck in a switch. Requests made during a switch are queued and served one
// after another until one starts a switch; a request is compared with where the switch is
// going, so the last request always wins.
class GUIScreenManager : public engine::Manager<GUIScreenManager> {
public:
    static constexpr std::string_view TYPE_NAME = "GUIScreenManager";

    using ScreenEvent = engine::Event<ScreenId, ScreenId>;
    // (previous, current) after a normal switch.
    static ScreenEvent& OnScreenChanged();
    // (previous, current) after a forced switch.
    static ScreenEvent& OnForceScreenChanged();
    // (previous, requested) when a normal switch begins.
    static ScreenEvent& OnScreenWillBeShown();

    // Scene settings.
    std::vector<engine::ComponentHandle<GUIScreen>> screens;
    ScreenId mainScreen = ScreenId::Main;
    engine::ComponentHandle<engine::AudioSource> buttonClickSource;
    engine::ComponentHandle<engine::AudioSource> soundSources;
    engine::ComponentHandle<engine::AudioSource> soundSourcesTwo;
    engine::ComponentHandle<engine::AudioSource> chestSource;

    static ScreenId CurrentScreenId;
    static ScreenId PreviousScreendId;

    GUIScreen* CurrentScreen() const { return currentScreen_.Get(); }
    // The screen the board is framed for: the one a switch is going to, else the current one,
    // so the board moves while the screens change.
    GUIScreen* FramingScreen() const { return switchTarget_.Get() ? switchTarget_.Get() : currentScreen_.Get(); }
    void SetCurrentScreen(GUIScreen* screen) { currentScreen_ = screen; }
    bool IsInTransition() const { return isInTransition; }
    void SetIsInTransition(bool value) { isInTransition = value; }
    const std::deque<ScreenId>& ScreensQueue() const { return screensQueue; }

    engine::AudioSource* ButtonClickSource() const { return buttonClickSource.Get(); }
    engine::AudioSource* SoundSources() const { return soundSources.Get(); }
    engine::AudioSource* SoundSourcesTwo() const { return soundSourcesTwo.Get(); }
    engine::AudioSource* ChestSource() const { return chestSource.Get(); }
    // The interface's event dispatcher, handed in by the front end that owns it.
    static engine::UiEventSystem* CurrentEventSystem();
    static void SetCurrentEventSystem(engine::UiEventSystem* events);

    void ShowScreenWithId(ScreenId id);
    void ForceShowScreen(ScreenId id);
    void ShowPreviousScreen();
    void DequeueScreen();
    GUIScreen* GetScreenById(ScreenId id) const;
    // Hides and deactivates every screen and forgets the switch state: no current screen,
    // nothing queued, no switch under way.
    void HideAllScreens();

    // The managers the game scene needs that are missing from it.
    static std::vector<std::string_view> MissingManagers();

protected:
    void Awake() override;
    void Start() override;

private:
    GUIScreen* Find(ScreenId id) const;
    void BeginSwitch(GUIScreen& target, bool forced);
    void CompleteSwitch(bool forced);
    void QueueDuringSwitch(ScreenId id);

    std::deque<ScreenId> screensQueue;
    engine::ComponentHandle<GUIScreen> currentScreen_;
    engine::ComponentHandle<GUIScreen> switchTarget_;
    ScreenId switchTargetId_ = ScreenId::None;
    engine::RoutineHandle switchCompletion_;
    bool isInTransition = false;
};

}  // namespace game
