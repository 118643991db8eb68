#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/ComponentHandle.hpp"

namespace engine {
class Text;
}

namespace game {

// Localises a label each time it is enabled; the text authored in the scene is the fallback.
class LocalizeWhenEnabled : public engine::ComponentOf<LocalizeWhenEnabled> {
public:
    std::string key;
    engine::ComponentHandle<engine::Text> textField;  // none: the text on the same object

    engine::Text* TextField();

protected:
    void OnEnable() override;
    void RemapReferences(const engine::ObjectRemap& remap) override;
};

}  // namespace game
