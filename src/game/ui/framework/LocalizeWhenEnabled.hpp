#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/ComponentHandle.hpp"
#include "engine/core/Event.hpp"

namespace engine {
class Text;
}

namespace game {

// Localises a label each time it is enabled, and again while enabled when the language of the
// texts changes; the text authored in the scene is the fallback.
class LocalizeWhenEnabled : public engine::ComponentOf<LocalizeWhenEnabled> {
public:
    std::string key;
    engine::ComponentHandle<engine::Text> textField;  // none: the text on the same object

    engine::Text* TextField();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::ObjectRemap& remap) override;

private:
    void Localize();

    std::optional<std::string> fallback_;  // the authored text, kept at the first enable
    engine::Event<>::Token textsToken_ = 0;
};

}  // namespace game
