#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/ComponentHandle.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneSingleton.hpp"
#include "engine/routine/Routines.hpp"
#include "game/ui/framework/GUIPopup.hpp"
#include "game/ui/framework/PopupArgs.hpp"
#include "game/ui/framework/PopupId.hpp"

namespace engine {
class Image;
}

namespace game {

// Shows one popup at a time over the screens, dims the screen behind it with a fade,
// queues further requests until the current popup has closed, and stops swipes
// (AllowMove) while a popup is up.
//
// The manager owns the completions of every show and hide, so a popup deactivated while it
// moves can never leave a popup current for good. With no popup and nothing queued the
// fade always ends inactive, out of the hit test.
class GUIPopupManager : public engine::Manager<GUIPopupManager> {
public:
    static constexpr std::string_view TYPE_NAME = "GUIPopupManager";

    struct PopupQueueArgs {
        PopupId popupId = PopupId::None;
        PopupArgsPtr popupArgs;
    };

    // Raised when a popup starts showing.
    static engine::Event<PopupId>& OnPopupShowed();
    // Raised once per closed popup: at the start of its hide when another popup waits,
    // else when the fade-out is over.
    static engine::Event<PopupId>& OnPopupClosed();
    // Raised once when the manager starts.
    static engine::Event<>& OnPopupManagerReseted();

    // Scene settings.
    engine::Color fadeColorFrom{0.12941177f, 0.12941177f, 0.12941177f, 0.0f};
    engine::Color fadeColorTo{0.12941177f, 0.12941177f, 0.12941177f, 0.85f};
    std::vector<engine::ComponentHandle<GUIPopup>> popups;
    engine::ComponentHandle<engine::Image> fade;

    // False from the start of a popup's show to the start of its hide: swipes are dropped.
    static bool AllowMove();
    static void SetAllowMove(bool allow);

    GUIPopup* CurrentPopup() const { return currentPopup_.Get(); }
    void SetCurrentPopup(GUIPopup* popup) { currentPopup_ = popup; }
    bool IsInTransition() const { return isInTransition; }
    void SetIsInTransition(bool value) { isInTransition = value; }
    bool IsHiding() const { return hiding_; }
    const std::deque<PopupQueueArgs>& PopupsQueue() const { return popupsQueue; }
    // Whether the fade's object is active (it dims and takes touches).
    bool FadeActive() const;

    void ShowPopupWithId(PopupId id, PopupArgsPtr args = {});
    // Hides the current popup when it has this id; a popup already hiding is left alone.
    void HidePopupWithId(PopupId id);
    void CloseCurrentPopup();
    void QueuePopup(PopupId id, PopupArgsPtr args);
    void DequeuePopup();
    // Hides and deactivates every popup and resets the manager: no current popup, nothing
    // queued, swipes allowed, the fade clear and inactive.
    void HideAllPopups();

protected:
    void Awake() override;
    void Start() override;

private:
    GUIPopup* Find(PopupId id) const;
    void StartCompletion(float seconds, bool hide);
    void FinishHide();
    void AbandonMove();
    void FadeTo(const engine::Color& color, float seconds, bool thenOff);
    void CancelFade();
    void SettleFade();
    void ResetFade();

    std::deque<PopupQueueArgs> popupsQueue;
    engine::ComponentHandle<GUIPopup> currentPopup_;
    bool isInTransition = false;
    bool hiding_ = false;
    engine::RoutineHandle completion_;
    std::uint32_t completionSerial_ = 0;
    std::optional<PopupId> closingAfterFade_;  // its OnPopupClosed waits for the fade-out
};

}  // namespace game
