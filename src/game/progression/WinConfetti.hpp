#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/ObjectId.hpp"

namespace game {

// Rains the confetti of its object's particle system over the middle of the board once for
// each board that is won, until the next board appears.
class WinConfetti : public engine::ComponentOf<WinConfetti> {
public:
    WinConfetti() { ReceiveUpdates(); }

protected:
    void Update(float dt) override;

private:
    engine::ObjectId celebratedBoard;
};

}  // namespace game
