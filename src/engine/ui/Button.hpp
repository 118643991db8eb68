#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

// A tappable element: a press on it followed by a release over it clicks, which runs its
// listeners in the order they were added. The image on the same object is the target;
// while `interactable` is false the button takes no clicks and shows `disabledTint`;
// while pressed it shows `pressedTint`. A toggle is a button whose listener swaps its
// image's sprite.
class Button : public ComponentOf<Button> {
public:
    using Listener = std::function<void()>;

    bool interactable = true;
    Color pressedTint{0.82f, 0.82f, 0.86f, 1.0f};
    Color disabledTint{0.6f, 0.6f, 0.6f, 0.75f};

    // A listener with a name replaces an earlier one of that name.
    void AddListener(std::string name, Listener listener);
    void RemoveListener(std::string_view name);
    void RemoveAllListeners();
    bool HasListener(std::string_view name) const;
    std::size_t ListenerCount() const { return listeners_.size(); }
    // What a click does: runs every listener (safe when one adds or removes listeners).
    void Invoke();

    bool Pressed() const { return pressed_; }
    void SetPressed(bool pressed) { pressed_ = pressed; }
    // The tint drawn over the image now: pressed, disabled or none.
    Color StateTint() const;

protected:
    void OnDisable() override { pressed_ = false; }

private:
    struct Entry {
        std::string name;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    bool pressed_ = false;
};

}  // namespace engine
