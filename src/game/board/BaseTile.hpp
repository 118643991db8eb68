#pragma once
#include "engine/core/ComponentHandle.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace game {

// The common part of every board cell object.
class BaseTile : public engine::Component {
public:
    bool canPaintThisTile = false;                             // a setting of the tile template
    engine::ComponentHandle<engine::MeshRenderer> tileRender;  // painting swaps its material
    bool IsPainted = false;
    int cellIndex = -1;  // row * columns + column on its board; -1 for border cells

    bool CanPaintThisTile() const { return canPaintThisTile; }
    engine::GameObject& CachedTransform() const { return Owner(); }

    virtual void PaintThisTile() {}

protected:
    void RemapReferences(const engine::ObjectRemap& remap) override { tileRender.Remap(remap); }
};

}  // namespace game
