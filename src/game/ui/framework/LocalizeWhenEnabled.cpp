/*
 * Writes the translation of a key into a text on enable and again on each text change until
 * disabled.
 */
#include "game/ui/framework/LocalizeWhenEnabled.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Text.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "game/ui/framework/ExtensionMethods.hpp"

namespace game {

engine::Text* LocalizeWhenEnabled::TextField() {
    if (!textField) textField = Owner().GetComponent<engine::Text>();
    return textField.Get();
}

void LocalizeWhenEnabled::OnEnable() {
    Localize();
    // The handler captures this object, so OnDisable must unsubscribe it with the stored token.
    textsToken_ = PublisherKit::OnTextsChanged().Subscribe([this] { Localize(); });
}

void LocalizeWhenEnabled::OnDisable() {
    PublisherKit::OnTextsChanged().Unsubscribe(textsToken_);
    textsToken_ = 0;
}

void LocalizeWhenEnabled::Localize() {
    engine::Text* text = TextField();
    if (!text) return;
    // Taken before the first overwrite, so later calls fall back to the authored text and not to
    // an earlier translation.
    if (!fallback_) fallback_ = text->text;
    text->text = ExtensionMethods::Translate(*fallback_, key);
}

void LocalizeWhenEnabled::RemapReferences(const engine::ObjectRemap& remap) {
    textField.Remap(remap);
}

}  // namespace game
