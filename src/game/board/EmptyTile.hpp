#pragma once
#include "game/board/BaseTile.hpp"

namespace game {

// An empty cell, and every border cell.
class EmptyTile : public engine::ComponentOf<EmptyTile, BaseTile> {
public:
    engine::MaterialPtr cleanMat;

    void SetCleanMat() {
        if (auto* r = tileRender.Get()) r->material = cleanMat;
        hasCleanMat = true;
    }
    bool HasCleanMat() const { return hasCleanMat; }

private:
    bool hasCleanMat = false;
};

}  // namespace game
