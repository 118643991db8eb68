#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/ObjectId.hpp"

namespace game {

// The coins that burst from the level's coins and fly to the balance label: a pool of copies
// of one template, made as they are first needed and made again when one was destroyed.
class CoinFlight : public engine::ComponentOf<CoinFlight> {
public:
    static constexpr int MAX_FLYING_COINS = 10;

    engine::ObjectId coinTemplateLink;
    engine::ObjectId coinTemplateFinish;
    engine::ObjectId coinsTemplateStart;
    std::vector<engine::ObjectId> _generatedCoins;

    // Sends every coin of the pool on its way; each lands with PlayVibroCoins.
    void FlyCoins();
    void PlayVibroCoins();
    // Flying coin copies made so far (never more than MAX_FLYING_COINS).
    int CoinCopies() const { return static_cast<int>(_generatedCoins.size()); }

protected:
    void RemapReferences(const engine::ObjectRemap& remap) override;
};

}  // namespace game
