#pragma once
#include "engine/core/ComponentHandle.hpp"
#include "engine/core/Haptics.hpp"
#include "game/board/BaseComponent.hpp"

namespace engine {
class Image;
}

namespace game {

// The vibration switch and its toggle in the settings. Every haptic pulse of the game goes
// through Vibrate, so the switch silences all of them.
class VibroController : public BaseComponent<VibroController> {
public:
    engine::ComponentHandle<engine::Image> _image;

    // Stored under "IS_VIBRO_ON"; any value other than 0 reads as on, none as on.
    static bool IsVibroOn();
    static void SetIsVibroOn(bool on);
    // Plays the pulse when vibration is on.
    static void Vibrate(engine::HapticPattern pattern);

    void CheckIcon();
    // The toggle button: the click, the switch, the icon.
    void OnVibroChangeClick();

protected:
    void OnEnable() override { CheckIcon(); }
    void RemapReferences(const engine::ObjectRemap& remap) override;
};

}  // namespace game
