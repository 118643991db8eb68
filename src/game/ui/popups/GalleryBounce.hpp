#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/ObjectId.hpp"

namespace game {

// Sits on the gallery's opener: `notifyRoot` (a badge) shows while a newly won picture
// has not been looked at.
class GalleryBounce : public engine::ComponentOf<GalleryBounce> {
public:
    engine::ObjectId notifyRoot;

    void OnCollectionUpdated();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::ObjectRemap& remap) override;

private:
    engine::Event<>::Token token_ = 0;
};

}  // namespace game
