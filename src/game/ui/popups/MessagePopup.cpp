/*
 * Shows the caller's message and holds its args in _args until the close button or Hide releases
 * them.
 */
#include "game/ui/popups/MessagePopup.hpp"

#include "engine/ui/Text.hpp"
#include "game/sound/SoundManager.hpp"
#include "game/ui/framework/GUIPopupManager.hpp"

namespace game {

void MessagePopup::Show(const PopupArgsPtr& args, bool immediately, Action action) {
    GUIPopup::Show(args, immediately, std::move(action));
    engine::Text* text = mainMessage.Get();
    // Cleared before the args are checked, so args of another type leave an empty text, not the
    // previous message.
    if (text) text->text.clear();
    auto message = std::dynamic_pointer_cast<const MessagePopupArgs>(args);
    if (!message) return;
    _args = message;
    if (text) text->text = message->messageText;
}

// Drops the args without calling onClose; only OnCloseClick runs the callback.
void MessagePopup::Hide(bool immediately, Action action) {
    GUIPopup::Hide(immediately, std::move(action));
    _args.reset();
}

void MessagePopup::OnCloseClick() {
    SoundManager::Click();
    // Taken before the call: a second tap while closing finds no callback.
    auto args = std::move(_args);
    _args.reset();
    if (args && args->onClose) args->onClose();
    if (auto* popups = GUIPopupManager::Instance()) popups->CloseCurrentPopup();
}

void MessagePopup::RemapReferences(const engine::ObjectRemap& remap) {
    GUIPopup::RemapReferences(remap);
    mainMessage.Remap(remap);
}

}  // namespace game
