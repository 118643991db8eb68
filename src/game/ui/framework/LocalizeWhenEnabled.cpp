/*
 * Replaces the label's text with the translation of its key on each enable, and does nothing when
 * no text component is found.
 */
#include "game/ui/framework/LocalizeWhenEnabled.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/framework/ExtensionMethods.hpp"

namespace game {

engine::Text* LocalizeWhenEnabled::TextField() {
    // Searched only while the handle is empty, then kept for later calls.
    if (!textField) textField = Owner().GetComponent<engine::Text>();
    return textField.Get();
}

void LocalizeWhenEnabled::OnEnable() {
    engine::Text* text = TextField();
    if (!text) return;
    text->text = ExtensionMethods::Translate(text->text, key);
}

void LocalizeWhenEnabled::RemapReferences(const engine::ObjectRemap& remap) {
    textField.Remap(remap);
}

}  // namespace game
