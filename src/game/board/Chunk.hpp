#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentHandle.hpp"
#include "game/board/BaseComponent.hpp"
#include "game/board/BaseTile.hpp"
#include "game/board/ChunkConfig.hpp"
#include "game/board/MoveDirection.hpp"

namespace game {

class ChunkManager;
class LevelPack;

// The board of one level: builds a tile object per cell and a border around them, places
// the sponge, decides rolls, paints, and tells when the level is complete.
class Chunk : public BaseComponent<Chunk> {
public:
    std::string chunkJson;  // the level definition; a setting of the template
    // Or the definition is an entry of a level pack (read when the board is built); a
    // non-empty chunkJson wins.
    std::shared_ptr<const LevelPack> levelPack;
    std::size_t levelPackEntry = 0;
    std::string_view Definition() const;
    // On a template: its definition parsed once, so each board copied from it starts from
    // the parsed level instead of reading the text again. Nothing when it cannot be parsed
    // (the copy then names the fault).
    void ParseAhead();
    Extents tilesStart = STANDING_EXTENTS;
    std::vector<CurrentTile> currentTiles;
    int ChunkCoinsCount = 0;

    const std::optional<ChunkConfig>& Config() const { return config; }
    void SetConfig(ChunkConfig cfg) { config = std::move(cfg); }
    const Extents& CurrentStartTiles() const { return tilesStart; }
    void SetCurrentStartTiles(const Extents& e) { tilesStart = e; }

    virtual bool TrackLevelComplete() const { return true; }
    virtual int FinalChunkCoins() const;
    virtual void GenerateChunk();
    virtual bool CheckLevelComplete();
    virtual void PlayWinAnimation();
    virtual void PaintTile(BaseTile& t);
    virtual bool IsBonus() const { return false; }

    void CancelTweens();
    void CompleteLevelOnSkip();

    // The rolling rule, one per direction: true = accepted and the roll has started.
    bool CanMoveRight(const Extents& nextNeedTiles) { return CanMove(MoveDirection::Right, nextNeedTiles); }
    bool CanMoveLeft(const Extents& nextNeedTiles) { return CanMove(MoveDirection::Left, nextNeedTiles); }
    bool CanMoveUp(const Extents& nextNeedTiles) { return CanMove(MoveDirection::Up, nextNeedTiles); }
    bool CanMoveDown(const Extents& nextNeedTiles) { return CanMove(MoveDirection::Down, nextNeedTiles); }
    bool CanMove(MoveDirection direction, const Extents& nextNeedTiles);
    void CantMove(MoveDirection direction);
    // Paints the cells the last accepted roll covers (once its tumble has landed).
    void PaintPending();

    // Whether the board was built completely (grid, border and sponge); when not,
    // BuildError() is the message that was logged.
    bool IsBuilt() const { return built; }
    const std::string& BuildError() const { return buildError; }
    // The level's name (the template's object name, or the picture's name).
    virtual std::string LevelName() const { return Owner().Name(); }

    int Rows() const { return config ? config->rows : 0; }
    int Columns() const { return config ? config->columns : 0; }
    BaseTile* TileAt(int row, int column) const;
    const std::vector<BaseTile*>& BorderTiles() const { return border; }
    bool Completed() const { return completed; }

protected:
    // The build and the win wave, shared with picture boards.
    void Build(engine::ObjectId floorTemplate);
    void RaiseTiles(float seconds, float delayPerStep, bool backDown);
    bool ParseDefinition();
    void BuildGrid(engine::GameObject& floorTemplate);
    bool PlaceStart(std::vector<engine::Vec3>& startPositions, bool picture);
    void GenerateWalls();
    void FixLevelWalls();
    void Fail(std::string message);
    bool RunWinPath();  // completion test, report, screen, animation; latched per board
    engine::Vec3 CellWorldPosition(const CurrentTile& t) const;

    std::optional<ChunkConfig> config;
    std::shared_ptr<const ChunkConfig> parsedDefinition_;  // the template's, shared by its copies
    std::vector<BaseTile*> tiles;                          // [row * columns + column], children of this board
    std::vector<BaseTile*> border;                         // the ring of empty cells around the grid
    std::vector<std::uint8_t> paintable;
    std::vector<CurrentTile> nextTiles_;   // the footprint a roll is deciding
    std::vector<BaseTile*> pendingPaint_;  // the tiles the rolling block will paint
    bool built = false;
    bool completed = false;
    std::string buildError;
};

}  // namespace game
