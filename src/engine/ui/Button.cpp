#include "engine/ui/Button.hpp"

#include <algorithm>

namespace engine {

void Button::AddListener(std::string name, Listener listener) {
    for (auto& e : listeners_)
        if (e.name == name) {
            e.listener = std::move(listener);
            return;
        }
    listeners_.push_back({std::move(name), std::move(listener)});
}

void Button::RemoveListener(std::string_view name) {
    std::erase_if(listeners_, [&](const Entry& e) { return e.name == name; });
}

void Button::RemoveAllListeners() {
    listeners_.clear();
}

bool Button::HasListener(std::string_view name) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&](const Entry& e) { return e.name == name; });
}

void Button::Invoke() {
    if (listeners_.empty()) return;
    // A listener may add or remove listeners (or destroy the button's object at the end of
    // the frame): run a copy of the list as it was when the click came.
    const std::vector<Entry> snapshot = listeners_;
    for (const auto& e : snapshot)
        if (e.listener) e.listener();
}

Color Button::StateTint() const {
    if (!interactable) return disabledTint;
    if (pressed_) return pressedTint;
    return Color(1.0f);
}

}  // namespace engine
