/*
 * Turns star touches into a rating from 1 to 5 and acts on it when the rate button is pressed.
 * OnEnable ties each star button to its index, ButtonClickedIndex stores the choice in currentStar
 * and colours the rate button, and RateClicked reads it.
 */
#include "game/ui/popups/RateUsPopup.hpp"

#include <string>

#include "engine/core/Links.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "game/sound/SoundManager.hpp"
#include "game/ui/framework/GUIPopupManager.hpp"

namespace game {

namespace {
// OnDisable removes the listeners by this name, so it has to be the one OnEnable adds them under.
constexpr std::string_view STAR_LISTENER = "ButtonClickedIndex";
}

void RateUsPopup::OnEnable() {
    GUIPopup::OnEnable();
    engine::ComponentHandle<RateUsPopup> self(this);
    for (std::size_t i = 0; i < _buttons.size(); ++i)
        if (engine::Button* b = _buttons[i].btn.Get())
            b->AddListener(std::string(STAR_LISTENER), [self, i] {
                if (RateUsPopup* p = self.Get()) p->ButtonClickedIndex(static_cast<int>(i));
            });
}

void RateUsPopup::OnDisable() {
    GUIPopup::OnDisable();
    for (auto& entry : _buttons)
        if (engine::Button* b = entry.btn.Get()) b->RemoveListener(STAR_LISTENER);
}

void RateUsPopup::Show(const PopupArgsPtr& args, bool immediately, Action action) {
    GUIPopup::Show(args, immediately, std::move(action));
    currentStar = 0;
    if (engine::Image* image = rateClick.Get()) image->color = notActive;
}

// The index counts from zero and the rating from one: index 2 fills stars 0 to 2, empties the
// later ones and sets currentStar to 3. An index outside the list leaves the rating as it was.
void RateUsPopup::ButtonClickedIndex(int index) {
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        const int at = static_cast<int>(i);
        if (engine::Image* star = _buttons[i].star.Get())
            star->sprite = std::string(at > index ? EMPTY_SPRITE_NAME : SPRITE_NAME);
        if (at == index) currentStar = index + 1;
    }
    if (currentStar > 0)
        if (engine::Image* image = rateClick.Get()) image->color = active;
}

void RateUsPopup::RateClicked() {
    SoundManager::Click();
    // With no star chosen the popup stays open.
    if (currentStar <= 0) return;
    if (auto* popups = GUIPopupManager::Instance()) popups->CloseCurrentPopup();
    if (currentStar >= 4 && !storeLink.empty()) engine::Links::Open(storeLink);
}

void RateUsPopup::CloseClicked() {
    SoundManager::Click();
    if (auto* popups = GUIPopupManager::Instance()) popups->CloseCurrentPopup();
}

void RateUsPopup::RemapReferences(const engine::ObjectRemap& remap) {
    GUIPopup::RemapReferences(remap);
    for (auto& entry : _buttons) {
        entry.btn.Remap(remap);
        entry.star.Remap(remap);
    }
    rateClick.Remap(remap);
}

}  // namespace game
