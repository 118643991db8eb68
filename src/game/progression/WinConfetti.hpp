#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/ObjectId.hpp"

namespace game {

// Rains the confetti of its object's particle system over the middle of the view once for
// each board that is won: where the camera's line of sight meets the floor.
class WinConfetti : public engine::ComponentOf<WinConfetti> {
public:
    WinConfetti() { ReceiveUpdates(); }

    engine::ObjectId mainCamera;  // scene setting

protected:
    void Update(float dt) override;
    void RemapReferences(const engine::ObjectRemap& remap) override { engine::Remap(remap, mainCamera); }

private:
    engine::ObjectId celebratedBoard;
};

}  // namespace game
