#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/ComponentHandle.hpp"
#include "game/ui/framework/GUIPopup.hpp"

namespace engine {
class Text;
}

namespace game {

struct MessagePopupArgs : PopupArgs {
    std::string messageText;
    std::function<void()> onClose;
};

// One text and a close button; the caller's onClose runs once, before the popup closes.
class MessagePopup : public engine::ComponentOf<MessagePopup, GUIPopup> {
public:
    MessagePopup() { id = PopupId::MessagePopup; }

    engine::ComponentHandle<engine::Text> mainMessage;
    std::shared_ptr<const MessagePopupArgs> _args;

    void Show(const PopupArgsPtr& args, bool immediately = false, Action action = {}) override;
    void Hide(bool immediately = false, Action action = {}) override;
    void OnCloseClick();

protected:
    void RemapReferences(const engine::ObjectRemap& remap) override;
};

}  // namespace game
