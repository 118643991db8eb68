#pragma once
#include "game/board/BaseComponent.hpp"

namespace game {

// Pops its element in each time it is enabled: scale 0 to 1 over 0.5 s, ease-out-back.
class BounceWhenEnabled : public BaseComponent<BounceWhenEnabled> {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
