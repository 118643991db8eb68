#pragma once
#include <cstdint>

#include "engine/core/ComponentHandle.hpp"
#include "engine/core/Event.hpp"
#include "engine/routine/Routines.hpp"

namespace engine {
class Text;
}

namespace game {

// A coin balance label that counts up to a new balance two coins at a time, about every
// other frame; a balance that falls shows at once.
class CoinsSetter : public engine::ComponentOf<CoinsSetter> {
public:
    engine::RoutineHandle counterRoutine;

    // The label on this object, found on first use.
    engine::Text* TextField();
    void BonusManagerOnCoinsChanged(std::int32_t prev, std::int32_t coins);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::ComponentHandle<engine::Text> textField_;
    std::uint32_t token_ = 0;
    bool subscribed_ = false;
};

}  // namespace game
