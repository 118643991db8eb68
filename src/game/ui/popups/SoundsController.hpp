#pragma once
#include "engine/core/ComponentHandle.hpp"
#include "game/board/BaseComponent.hpp"

namespace engine {
class Image;
}

namespace game {

// The sound switch's toggle in the settings.
class SoundsController : public BaseComponent<SoundsController> {
public:
    engine::ComponentHandle<engine::Image> _image;

    void CheckIcon();
    // The toggle button: the switch flips first, so the click is heard only when the sound
    // comes on.
    void SoundChangeClicked();

protected:
    void OnEnable() override { CheckIcon(); }
    void RemapReferences(const engine::ObjectRemap& remap) override;
};

}  // namespace game
