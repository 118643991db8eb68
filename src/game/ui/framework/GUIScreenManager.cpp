/*
 * Drives the change from one full screen to the next as a small state machine. A request is looked
 * up, then either queued, when a switch is already running, or started: the old screen hides, a
 * routine waits for its longest move, and the completion deactivates it, activates the target and
 * raises the change event. The end of each switch drains the queue, which may start the next one.
 * isInTransition guards all of this, while the static current and previous ids let other code read
 * the state without an instance.
 */
#include "game/ui/framework/GUIScreenManager.hpp"

#include <algorithm>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "game/board/Chunk.hpp"
#include "game/progress/AtlasManager.hpp"
#include "game/progress/PlayerManager.hpp"
#include "game/progress/UnlocksManager.hpp"
#include "game/progression/CameraController.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/progression/PresetManager.hpp"
#include "game/sound/SoundManager.hpp"
#include "game/sponge/CharacterManager.hpp"
#include "game/sponge/PlayerInputManager.hpp"
#include "game/ui/framework/CurvesManager.hpp"
#include "game/ui/framework/DebugManager.hpp"
#include "game/ui/framework/GUIPopupManager.hpp"
#include "game/ui/framework/TweensManager.hpp"

namespace game {

// Static, so the ids outlive a manager instance; Awake puts them back to these same values for
// each new one.
ScreenId GUIScreenManager::CurrentScreenId = ScreenId::None;
ScreenId GUIScreenManager::PreviousScreendId = ScreenId::Main;

namespace {
// Borrowed pointer: it is stored and handed out here but never deleted.
engine::UiEventSystem* currentEventSystem = nullptr;
}

// The function-local static is built on first use, so subscribing does not depend on static
// initialisation order. The event belongs to no instance and all managers share it.
GUIScreenManager::ScreenEvent& GUIScreenManager::OnScreenChanged() {
    static ScreenEvent event;
    return event;
}
GUIScreenManager::ScreenEvent& GUIScreenManager::OnForceScreenChanged() {
    static ScreenEvent event;
    return event;
}
GUIScreenManager::ScreenEvent& GUIScreenManager::OnScreenWillBeShown() {
    static ScreenEvent event;
    return event;
}

engine::UiEventSystem* GUIScreenManager::CurrentEventSystem() {
    return currentEventSystem;
}
void GUIScreenManager::SetCurrentEventSystem(engine::UiEventSystem* events) {
    currentEventSystem = events;
}

// Tests each Instance() for null and collects the type names of the absent ones in the order
// below; an empty result means the scene is complete.
std::vector<std::string_view> GUIScreenManager::MissingManagers() {
    std::vector<std::string_view> missing;
    auto need = [&](bool present, std::string_view name) {
        if (!present) missing.push_back(name);
    };
    need(ChunkManager::Instance(), ChunkManager::TYPE_NAME);
    need(CharacterManager::Instance(), CharacterManager::TYPE_NAME);
    need(PlayerManager::Instance(), PlayerManager::TYPE_NAME);
    need(UnlocksManager::Instance(), UnlocksManager::TYPE_NAME);
    need(PresetManager::Instance(), PresetManager::TYPE_NAME);
    need(CameraController::Instance(), CameraController::TYPE_NAME);
    need(AtlasManager::Instance(), AtlasManager::TYPE_NAME);
    need(CurvesManager::Instance(), CurvesManager::TYPE_NAME);
    need(DebugManager::Instance(), DebugManager::TYPE_NAME);
    need(GUIScreenManager::Instance(), GUIScreenManager::TYPE_NAME);
    need(GUIPopupManager::Instance(), GUIPopupManager::TYPE_NAME);
    need(SoundManager::Instance(), SoundManager::TYPE_NAME);
    need(TweensManager::Instance(), TweensManager::TYPE_NAME);
    need(PlayerInputManager::Instance(), PlayerInputManager::TYPE_NAME);
    return missing;
}

void GUIScreenManager::Awake() {
    engine::SceneSingleton<GUIScreenManager>::Awake();
    CurrentScreenId = ScreenId::None;
    PreviousScreendId = ScreenId::Main;
}

// A manager with no screens skips the check. Missing managers are only logged, and the main screen
// is still requested.
void GUIScreenManager::Start() {
    if (!screens.empty()) {
        // Every manager registers when it is created, so by now all of them are there.
        const auto missing = MissingManagers();
        if (!missing.empty()) {
            std::string names;
            // The separator goes in front of every name but the first, so two names read "A, B".
            for (auto name : missing) names += (names.empty() ? "" : ", ") + std::string(name);
            engine::Log::Error("The game scene lacks " + names + "; the parts that need them do nothing");
        }
    }
    // The first screen is shown one frame later, not inside Start.
    engine::Engine::Get().GetRoutines().WaitFrames(*this, 1, [this] { ShowScreenWithId(mainScreen); });
}

// Skips handles whose screen is gone and returns the first match, so with duplicate ids the
// earlier entry in screens wins. It logs nothing, unlike GetScreenById.
GUIScreen* GUIScreenManager::Find(ScreenId id) const {
    for (const auto& s : screens)
        if (GUIScreen* screen = s.Get(); screen && screen->Id() == id) return screen;
    return nullptr;
}

GUIScreen* GUIScreenManager::GetScreenById(ScreenId id) const {
    GUIScreen* screen = Find(id);
    if (!screen) engine::Log::Warning("No screen with id = " + ScreenIdName(id));
    return screen;
}

void GUIScreenManager::ShowScreenWithId(ScreenId id) {
    // The shortcut holds only outside a switch. While Main is giving way to Congrat,
    // CurrentScreenId is still Main, and a request for Main must reach the queue to bring it back.
    if (!isInTransition && id == CurrentScreenId) return;
    // Look the screen up first: a missing one changes nothing and announces nothing.
    GUIScreen* target = Find(id);
    if (!target) {
        engine::Log::Warning("No screen to show with id = " + ScreenIdName(id));
        return;
    }
    // Placed after the lookup, so an id with no screen never enters the queue.
    if (isInTransition) return QueueDuringSwitch(id);
    GUIScreen* current = currentScreen_.Get();
    // Compares the objects as well as the ids, since SetCurrentScreen changes the handle without
    // touching CurrentScreenId.
    if (current == target) {
        engine::Log::Warning("Screen with id = " + target->Owner().Name() + ", already opened!");
        return;
    }
    // With no current screen the previous id is kept, so the very first switch reports Main as
    // previous.
    if (CurrentScreenId != ScreenId::None) PreviousScreendId = CurrentScreenId;
    OnScreenWillBeShown().Raise(PreviousScreendId, id);
    BeginSwitch(*target, false);
}

// A forced request made during a switch is dropped, not queued, and a missing screen is not
// logged. OnScreenWillBeShown is not raised on this path.
void GUIScreenManager::ForceShowScreen(ScreenId id) {
    if (isInTransition) return;
    GUIScreen* target = Find(id);
    if (!target) return;
    if (CurrentScreenId != ScreenId::None) PreviousScreendId = CurrentScreenId;
    BeginSwitch(*target, true);
}

// Callers must have checked that no switch is running. With no current screen the whole switch,
// events included, finishes inside this call.
void GUIScreenManager::BeginSwitch(GUIScreen& target, bool forced) {
    isInTransition = true;
    switchTarget_ = &target;
    // Kept beside the handle so that QueueDuringSwitch can compare ids without the target object.
    switchTargetId_ = target.Id();
    GUIScreen* current = currentScreen_.Get();
    if (!current) {
        // Nothing to hide: the target shows at once.
        CompleteSwitch(forced);
        return;
    }
    if (forced)
        current->ForceHide(false);
    else
        current->Hide(false);
    // The completion is the manager's own, so it runs even when the old screen is
    // deactivated while it hides.
    switchCompletion_ = engine::Engine::Get().GetRoutines().Start(
        *this,
        [this, forced, wait = current->MaxTransitionTime(), waited = 0.0f](float dt) mutable {
            // Adds up frame times until the wait measured at the start is reached. With a wait of
            // 0.5 and steps of 0.2 it completes on the third step, at 0.6.
            waited += dt;
            if (waited < wait) return false;
            CompleteSwitch(forced);
            return true;
        },
        [this] { isInTransition = false; });
}

// Deactivates the old screen before activating the target. CurrentScreenId changes only after the
// target's show call, so code run by that call still reads the old id.
void GUIScreenManager::CompleteSwitch(bool forced) {
    switchCompletion_ = {};
    GUIScreen* target = switchTarget_.Get();
    switchTarget_.Reset();
    if (GUIScreen* old = currentScreen_.Get()) old->Owner().SetActive(false);
    // Without a target there is no screen to fall back on, as the old one is already inactive. The
    // state returns to none and queued requests still get their turn.
    if (!target) {  // the target went away during the switch
        currentScreen_.Reset();
        CurrentScreenId = ScreenId::None;
        isInTransition = false;
        DequeueScreen();
        return;
    }
    currentScreen_ = target;
    target->Owner().SetActive(true);
    if (forced)
        target->ForceShow(false);
    else
        target->Show(false);
    CurrentScreenId = target->Id();
    (forced ? OnForceScreenChanged() : OnScreenChanged()).Raise(PreviousScreendId, CurrentScreenId);
    // Cleared after the event, so a screen requested by a handler is queued and then served by the
    // call below, not started in the middle of this completion.
    isInTransition = false;
    DequeueScreen();
}

// Compares with the last queued id, or the switch target when nothing is queued. During a switch
// to Congrat, requests for Main, Congrat and Main leave Congrat, Main: the erase keeps each id in
// the queue once, at its latest place.
void GUIScreenManager::QueueDuringSwitch(ScreenId id) {
    const ScreenId last = screensQueue.empty() ? switchTargetId_ : screensQueue.back();
    if (id == last) return;
    std::erase(screensQueue, id);
    screensQueue.push_back(id);
}

void GUIScreenManager::DequeueScreen() {
    // Ids that need no switch (the screen is current already) are passed over at once.
    while (!screensQueue.empty() && !isInTransition) {
        const ScreenId id = screensQueue.front();
        // Popped before the request, because a switch with nothing to hide completes at once and
        // calls this method again; the nested call must not meet the same id.
        screensQueue.pop_front();
        ShowScreenWithId(id);
    }
}

void GUIScreenManager::ShowPreviousScreen() {
    // The previous id may itself be the current one, as after the first show of Main;
    // ShowScreenWithId then returns without a switch.
    if (PreviousScreendId != ScreenId::None) ShowScreenWithId(PreviousScreendId);
}

void GUIScreenManager::HideAllScreens() {
    for (const auto& s : screens) {
        if (GUIScreen* screen = s.Get()) {
            screen->Hide(true);
            screen->Owner().SetActive(false);
        }
    }
    // The pending completion must be stopped, or it would later run CompleteSwitch on the state
    // cleared here. PreviousScreendId is left as it was.
    engine::Engine::Get().GetRoutines().Stop(switchCompletion_);
    switchCompletion_ = {};
    switchTarget_.Reset();
    currentScreen_.Reset();
    CurrentScreenId = ScreenId::None;
    screensQueue.clear();
    isInTransition = false;
}

}  // namespace game
