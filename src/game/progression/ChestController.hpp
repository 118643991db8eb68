#pragma once
#include <string_view>

#include "engine/core/ComponentHandle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/ObjectId.hpp"
#include "engine/render/Material.hpp"
#include "game/board/BaseComponent.hpp"

namespace engine {
class Animation;
}

namespace game {

// The reward chest in front of the board: a copy of the chest template that scales in,
// idles, and opens its lid; the plane under it is tinted in as the chest appears.
class ChestController : public BaseComponent<ChestController> {
public:
    static constexpr std::string_view IDLE_CLIP = "Chest_Idle";
    static constexpr std::string_view OPENING_CLIP = "Chest_Opening";

    engine::ObjectId chesAnimLink;
    engine::Color startColor{1.0f, 1.0f, 1.0f, 0.0f};
    engine::Color endColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::MaterialPtr planeMat;
    engine::ComponentHandle<engine::Animation> chestAnim;
    bool openedPlayed = false;

    void ShowChest();
    void PlayIdle();
    void PlayOpen();

    // The clip that plays now: "Chest_Idle", "Chest_Opening" (also once it has ended), or
    // empty while no chest is up.
    std::string_view Clip() const;
    engine::ObjectId ChestCopy() const { return chestCopy_; }

protected:
    void RemapReferences(const engine::ObjectRemap& remap) override;

private:
    engine::ObjectId chestCopy_;
};

}  // namespace game
