/*
 * Moves popups in and out one at a time, timing each move with a single replaceable completion
 * routine while a tween on the fade image dims the screen. A show makes the popup current and
 * blocks swipes; a hide allows them again at once, and FinishHide later clears the current popup
 * and takes the next request from the queue. When nothing waits, closingAfterFade_ holds the
 * closed popup's id until the fade-out ends or is cut short. The swipe flag is static, so it is
 * shared by all code that asks, whichever manager set it.
 */
#include "game/ui/framework/GUIPopupManager.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/UiTweens.hpp"

namespace game {

namespace {
bool allowMove = true;
}

engine::Event<PopupId>& GUIPopupManager::OnPopupShowed() {
    static engine::Event<PopupId> event;
    return event;
}
engine::Event<PopupId>& GUIPopupManager::OnPopupClosed() {
    static engine::Event<PopupId> event;
    return event;
}
engine::Event<>& GUIPopupManager::OnPopupManagerReseted() {
    static engine::Event<> event;
    return event;
}

bool GUIPopupManager::AllowMove() {
    return allowMove;
}
void GUIPopupManager::SetAllowMove(bool allow) {
    allowMove = allow;
}

bool GUIPopupManager::FadeActive() const {
    engine::Image* image = fade.Get();
    return image && image->Owner().ActiveInHierarchy();
}

void GUIPopupManager::Awake() {
    engine::SceneSingleton<GUIPopupManager>::Awake();
    // The flag outlives a manager, so a value left at false by an earlier one must not keep swipes
    // blocked.
    allowMove = true;
    ResetFade();
}

void GUIPopupManager::Start() {
    // The scene may hand the fade over after the manager was created.
    if (!currentPopup_) ResetFade();
    OnPopupManagerReseted().Raise();
}

GUIPopup* GUIPopupManager::Find(PopupId id) const {
    for (const auto& p : popups)
        if (GUIPopup* popup = p.Get(); popup && popup->Id() == id) return popup;
    return nullptr;
}

void GUIPopupManager::ShowPopupWithId(PopupId id, PopupArgsPtr args) {
    // A popup that is still hiding counts as current, so requests made during its exit wait in the
    // queue as well.
    if (currentPopup_) return QueuePopup(id, std::move(args));
    GUIPopup* popup = Find(id);
    if (!popup) {
        engine::Log::Warning("No popup to show with id = " + PopupIdName(id));
        return;
    }
    // Done before anything else changes, so a closed event still waiting for the fade-out is
    // raised before this popup's shown event.
    CancelFade();
    isInTransition = true;
    hiding_ = false;
    currentPopup_ = popup;
    popup->Owner().SetActive(true);
    popup->Show(args, false);
    StartCompletion(popup->MaxTransitionTime(), false);
    if (engine::Image* image = fade.Get()) {
        image->Owner().SetActive(true);
        image->raycastTarget = true;  // the dimmed screen behind takes no taps
    }
    allowMove = false;
    FadeTo(fadeColorTo, popup->MaxTransitionTime(), false);
    OnPopupShowed().Raise(id);
}

void GUIPopupManager::HidePopupWithId(PopupId id) {
    GUIPopup* popup = currentPopup_.Get();
    // Only a hide that acts touches the fade: a stray hide must not stop a fade-out.
    if (!popup || popup->Id() != id || hiding_) return;
    CancelFade();
    isInTransition = true;
    hiding_ = true;
    popup->Hide(false);
    StartCompletion(popup->MaxTransitionTime(), true);
    allowMove = true;
    // With another popup waiting, the fade stays up for it and the closed event goes out now;
    // otherwise the event waits for the fade-out.
    if (popupsQueue.empty()) {
        closingAfterFade_ = id;
        FadeTo(fadeColorFrom, popup->MaxTransitionTime(), true);
    } else {
        OnPopupClosed().Raise(id);
    }
}

void GUIPopupManager::CloseCurrentPopup() {
    if (GUIPopup* popup = currentPopup_.Get()) HidePopupWithId(popup->Id());
}

void GUIPopupManager::QueuePopup(PopupId id, PopupArgsPtr args) {
    popupsQueue.push_back({id, std::move(args)});
}

void GUIPopupManager::DequeuePopup() {
    if (popupsQueue.empty()) return;
    PopupQueueArgs next = std::move(popupsQueue.front());
    // Removed before the show, so listeners called during it no longer find this request in the
    // queue.
    popupsQueue.pop_front();
    ShowPopupWithId(next.popupId, std::move(next.popupArgs));
}

void GUIPopupManager::HideAllPopups() {
    for (const auto& p : popups) {
        if (GUIPopup* popup = p.Get()) {
            popup->Hide(true);
            popup->Owner().SetActive(false);
        }
    }
    // Raising the serial first keeps the stopped routine's abandon callback from running
    // AbandonMove in the middle of this reset.
    ++completionSerial_;
    engine::Engine::Get().GetRoutines().Stop(completion_);
    completion_ = {};
    currentPopup_.Reset();
    popupsQueue.clear();
    allowMove = true;
    isInTransition = false;
    hiding_ = false;
    closingAfterFade_.reset();
    ResetFade();
}

void GUIPopupManager::StartCompletion(float seconds, bool hide) {
    auto& routines = engine::Engine::Get().GetRoutines();
    const std::uint32_t serial = ++completionSerial_;  // the replaced completion is not abandoned
    // The counter has already moved on: if the old routine holds serial 4, its abandon callback
    // compares it with 5 and does nothing.
    routines.Stop(completion_);
    completion_ = routines.Start(
        *this,
        [this, hide, seconds, waited = 0.0f](float dt) mutable {
            waited += dt;
            if (waited < seconds) return false;
            // Cleared before FinishHide, which may show the next popup and store a new handle
            // here; clearing it later would lose that handle.
            completion_ = {};
            if (hide)
                FinishHide();
            else
                isInTransition = false;
            return true;
        },
        [this, serial] {
            if (serial == completionSerial_) AbandonMove();
        });
}

void GUIPopupManager::FinishHide() {
    isInTransition = false;
    hiding_ = false;
    if (GUIPopup* popup = currentPopup_.Get()) popup->Owner().SetActive(false);
    // Must come before DequeuePopup, or ShowPopupWithId would still see a current popup and put
    // the request back in the queue. The raycast flag is likewise cleared first, because a new
    // show turns it on again.
    currentPopup_.Reset();
    if (engine::Image* image = fade.Get()) image->raycastTarget = false;
    DequeuePopup();
    SettleFade();
}

// The manager stopped (its object went inactive) in the middle of a move: nothing may stay
// half done.
void GUIPopupManager::AbandonMove() {
    completion_ = {};
    isInTransition = false;
    // An interrupted show leaves its popup current, and only the transition flag is cleared. An
    // interrupted hide is finished on the spot and the queue is dropped.
    if (!hiding_) return;
    hiding_ = false;
    if (GUIPopup* popup = currentPopup_.Get()) popup->Owner().SetActive(false);
    currentPopup_.Reset();
    popupsQueue.clear();
    closingAfterFade_.reset();
    ResetFade();
}

void GUIPopupManager::FadeTo(const engine::Color& color, float seconds, bool thenOff) {
    engine::Image* image = fade.Get();
    if (!image) {
        // Without a fade image there is no tween to wait for, so the closed event is raised
        // immediately.
        if (thenOff && closingAfterFade_) {
            const PopupId closed = *closingAfterFade_;
            closingAfterFade_.reset();
            OnPopupClosed().Raise(closed);
        }
        return;
    }
    auto tween = engine::UiTweens::ImageColor(*image, color, seconds);
    if (thenOff) {
        tween.SetOnComplete([this] {
            if (engine::Image* i = fade.Get()) {
                i->raycastTarget = false;
                i->Owner().SetActive(false);
            }
            if (closingAfterFade_) {
                const PopupId closed = *closingAfterFade_;
                // Reset before raising, because a listener may show another popup, and its
                // CancelFade would otherwise raise the same event again.
                closingAfterFade_.reset();
                OnPopupClosed().Raise(closed);
            }
        });
    }
}

void GUIPopupManager::CancelFade() {
    if (engine::Image* image = fade.Get()) engine::Engine::Get().GetTweens().Cancel(image->Owner());
    // A fade-out cut short still closed its popup.
    if (closingAfterFade_) {
        const PopupId closed = *closingAfterFade_;
        closingAfterFade_.reset();
        OnPopupClosed().Raise(closed);
    }
}

// Covers a hide that finishes when no fade tween is left to switch the image off. It does nothing
// while a popup is current, requests wait or the fade is still running, since the tween's own
// callback then does the work.
void GUIPopupManager::SettleFade() {
    if (currentPopup_ || !popupsQueue.empty()) return;
    engine::Image* image = fade.Get();
    if (!image || engine::Engine::Get().GetTweens().IsTweening(image->Owner())) return;  // still fading out
    ResetFade();
    if (closingAfterFade_) {
        const PopupId closed = *closingAfterFade_;
        closingAfterFade_.reset();
        OnPopupClosed().Raise(closed);
    }
}

void GUIPopupManager::ResetFade() {
    engine::Image* image = fade.Get();
    if (!image) return;
    // Cancelled first, or a running tween would go on changing the colour after the reset.
    engine::Engine::Get().GetTweens().Cancel(image->Owner());
    image->color = fadeColorFrom;
    image->raycastTarget = false;
    image->Owner().SetActive(false);
}

}  // namespace game
