#pragma once
#include "game/board/Chunk.hpp"

namespace game {

// The board of a picture level: every floor cell has its own colour, and winning it
// records the picture.
class BonusChunk : public engine::ComponentOf<BonusChunk, Chunk> {
public:
    std::string levelTexture;        // the picture's name; identifies the level everywhere
    std::string levelTextureSprite;  // the same picture for the gallery

    const std::string& LevelTexture() const { return levelTexture; }

    bool TrackLevelComplete() const override { return false; }
    int FinalChunkCoins() const override { return 40; }
    void GenerateChunk() override;
    bool CheckLevelComplete() override;
    void PlayWinAnimation() override;
    void PaintTile(BaseTile& t) override;
    bool IsBonus() const override { return true; }
    std::string LevelName() const override { return levelTexture; }

private:
    bool recorded = false;
};

}  // namespace game
