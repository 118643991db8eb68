/*
 * Turns a level definition into a grid of tile objects with a ring of empty cells around it, then
 * judges rolls on that grid and paints what they cover. Build() runs the steps in a fixed order:
 * the grid needs the parsed config, the start footprint needs the grid, and the block is placed
 * last. An accepted roll queues its tiles in pendingPaint_, and the block's callback later has
 * PaintPending() paint them. Rolls are judged by the paintable flags recorded with the grid, while
 * the completion test asks the tile objects.
 */
#include "game/board/Chunk.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "game/board/ColoredTile.hpp"
#include "game/board/EmptyTile.hpp"
#include "game/board/RollRule.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/progression/LevelPack.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "game/sponge/CharacterManager.hpp"
#include "game/ui/framework/GUIScreenManager.hpp"

namespace game {

using engine::GameObject;
using engine::Vec3;

// Half the floor count, rounded down and held to 10..20: 31 cells give 15, 12 give 10 and 50 give
// 20.
int Chunk::FinalChunkCoins() const {
    return std::clamp(ChunkCoinsCount / 2, 10, 20);
}

// Null also stands for a cell inside the grid whose object has no BaseTile. The bounds come from
// config, so tiles must already be sized for it by BuildGrid().
BaseTile* Chunk::TileAt(int row, int column) const {
    if (!config || row < 0 || row >= config->rows || column < 0 || column >= config->columns) return nullptr;
    return tiles[static_cast<std::size_t>(row * config->columns + column)];
}

// Logs before the move, which leaves message without a dependable value. It does not stop the
// build; the caller must return.
void Chunk::Fail(std::string message) {
    engine::Log::Error(message);
    buildError = std::move(message);
}

// With no usable pack entry this falls back to the empty chunkJson, which ParseDefinition()
// reports as an error.
std::string_view Chunk::Definition() const {
    if (!chunkJson.empty() || !levelPack || levelPackEntry >= levelPack->Size()) return chunkJson;
    return levelPack->Json(levelPackEntry);
}

// A successful parse is kept for good, so later changes to chunkJson or the pack entry do not
// reach it. An error is dropped here because ParseDefinition() parses again and reports it.
void Chunk::ParseAhead() {
    if (parsedDefinition_) return;
    const std::string_view definition = Definition();
    ChunkConfig cfg;
    std::string error;
    if (!definition.empty() && ParseChunkConfig(definition, IsBonus(), cfg, error))
        parsedDefinition_ = std::make_shared<const ChunkConfig>(std::move(cfg));
}

bool Chunk::ParseDefinition() {
    if (parsedDefinition_) {
        // A copy, since the parsed level is const and shared, while each board may replace its own
        // config.
        config = *parsedDefinition_;
        return true;
    }
    const std::string_view definition = Definition();
    if (definition.empty()) {
        Fail("Chunk json is empty");
        return false;
    }
    ChunkConfig cfg;
    std::string error;
    if (!ParseChunkConfig(definition, IsBonus(), cfg, error)) {
        Fail("Chunk json is malformed: " + error);
        return false;
    }
    config = std::move(cfg);
    return true;
}

Vec3 Chunk::CellWorldPosition(const CurrentTile& t) const {
    BaseTile* tile = TileAt(t.x, t.y);
    return tile ? tile->CachedTransform().Position() : Vec3(0.0f);
}

void Chunk::BuildGrid(GameObject& floorTemplate) {
    auto& scene = GetScene();
    const int rows = config->rows, columns = config->columns;
    // Centres the grid on x = 0: with 6 columns the board sits at x = -3, so the half-cell offsets
    // below put the outer columns at -2.5 and 2.5. Rows run towards negative z.
    CachedTransform().SetPosition({-static_cast<float>(columns) * 0.5f, 0.0f, static_cast<float>(rows) / 3.0f});
    // Build() has already checked the manager and this template, so neither is tested again here
    // or in GenerateWalls().
    GameObject* emptyTemplate = scene.Find(ChunkManager::Instance()->EmptyTileLink());
    tiles.assign(static_cast<std::size_t>(rows * columns), nullptr);
    // Starts at zero, so a cell whose copy has no BaseTile stays closed to rolls.
    paintable.assign(tiles.size(), 0);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const bool floor = config->IsFloor(r, c);
            if (floor) ++ChunkCoinsCount;
            GameObject& copy = scene.Instantiate(floor ? floorTemplate : *emptyTemplate, &CachedTransform());
            copy.SetLocalPosition({static_cast<float>(c) + 0.5f, 0.0f, -static_cast<float>(r)});
            const auto index = static_cast<std::size_t>(r * columns + c);
            BaseTile* tile = copy.GetComponent<BaseTile>();
            tiles[index] = tile;
            if (tile) {
                tile->cellIndex = static_cast<int>(index);
                paintable[index] = tile->CanPaintThisTile() ? 1 : 0;
            }
        }
    }
}

bool Chunk::PlaceStart(std::vector<Vec3>& startPositions, bool picture) {
    currentTiles.clear();
    // Room for the largest footprint the block can have, so rolls never grow these lists.
    const auto most = static_cast<std::size_t>(
        std::max({tilesStart[0] * tilesStart[1], tilesStart[1] * tilesStart[2], tilesStart[0] * tilesStart[2], 1}));
    // A roll only swaps extents, so a footprint is the product of two of them: a standing {1, 1,
    // 2} needs room for at most 2 cells.
    for (auto* list : {&currentTiles, &nextTiles_}) list->reserve(most);
    pendingPaint_.reserve(most);
    // startTile is the footprint's lowest row and column: extents {2, 1, 1} at row 3, column 4
    // cover (3,4) and (4,4).
    for (int i = 0; i < tilesStart[0]; ++i)
        for (int j = 0; j < tilesStart[1]; ++j)
            currentTiles.push_back({config->startTile.x + i, config->startTile.y + j});
    for (const auto& cell : currentTiles) {
        BaseTile* tile = TileAt(cell.x, cell.y);  // a cell outside the grid has no tile
        if (!tile || !tile->CanPaintThisTile()) {
            Fail("WRONG POSITION FOR CHARACTER !!!");
            return false;
        }
        // Such a cell stays in currentTiles but adds no position, so startPositions can be the
        // shorter list.
        if (picture && !dynamic_cast<ColoredTile*>(tile)) continue;
        PaintTile(*tile);
        startPositions.push_back(tile->CachedTransform().Position());
    }
    return true;
}

void Chunk::GenerateWalls() {
    auto& scene = GetScene();
    GameObject* emptyTemplate = scene.Find(ChunkManager::Instance()->EmptyTileLink());
    const int rows = config->rows, columns = config->columns;
    border.clear();
    border.reserve(static_cast<std::size_t>(2 * rows + 2 * columns + 4));
    auto place = [&](int r, int c) {
        GameObject& copy = scene.Instantiate(*emptyTemplate, &CachedTransform());
        copy.SetLocalPosition({static_cast<float>(c) + 0.5f, 0.0f, -static_cast<float>(r)});
        auto* tile = copy.GetComponent<EmptyTile>();
        if (!tile) return;
        border.push_back(tile);
        // The wall row behind the board keeps the template look above floor cells.
        const bool behindFloor = r == -1 && c >= 0 && c < columns && config->IsFloor(0, c);
        if (!behindFloor) tile->SetCleanMat();
    };
    // This row and the last one include the corners, so the loop between them adds only the sides.
    // A 5 by 5 board gets 7 + 10 + 7 = 24 cells, matching the reserve above.
    for (int c = -1; c <= columns; ++c) place(-1, c);
    for (int r = 0; r < rows; ++r) {
        place(r, -1);
        place(r, columns);
    }
    for (int c = -1; c <= columns; ++c) place(rows, c);
}

void Chunk::FixLevelWalls() {
    const int rows = config->rows, columns = config->columns;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            auto* empty = dynamic_cast<EmptyTile*>(TileAt(r, c));
            if (!empty) continue;
            // An empty cell keeps the template look only when the cell in the next row is not
            // empty. The last row needs its own test because TileAt() gives null beyond it, which
            // would read as not empty.
            if (r == rows - 1 || dynamic_cast<EmptyTile*>(TileAt(r + 1, c))) empty->SetCleanMat();
        }
    }
}

void Chunk::GenerateChunk() {
    auto* manager = ChunkManager::Instance();
    Build(manager ? manager->TileLink() : engine::ObjectId{});
}

// A first build that returns early leaves built false, so CanMove() and RunWinPath() refuse the
// board, though tiles already created remain.
void Chunk::Build(engine::ObjectId floorTemplateId) {
    if (!ParseDefinition()) return;
    auto* manager = ChunkManager::Instance();
    GameObject* floorTemplate = GetScene().Find(floorTemplateId);
    if (!floorTemplate || !manager || !GetScene().Find(manager->EmptyTileLink())) {
        Fail("Chunk cannot be built: the tile templates are missing");
        return;
    }
    BuildGrid(*floorTemplate);
    std::vector<Vec3> startPositions;
    if (!PlaceStart(startPositions, IsBonus())) return;
    GenerateWalls();
    FixLevelWalls();
    built = true;
    if (auto* sponge = CharacterManager::Instance()) sponge->GenerateTiles(currentTiles, startPositions, IsBonus());
}

void Chunk::PaintTile(BaseTile& t) {
    t.PaintThisTile();
}

bool Chunk::RunWinPath() {
    if (!built) return false;
    if (completed) return true;
    for (BaseTile* t : tiles)
        if (t && !t->IsPainted && t->CanPaintThisTile()) return false;
    // Set before the calls below, so one that leads back here returns at the check above.
    completed = true;  // the report, the screen and the wave happen once per board
    if (TrackLevelComplete()) {
        const int level = ChunkManager::CurrentPlayerLevel();
        PublisherKit::trackLevelCompleted(level, level);
    }
    if (auto* screens = GUIScreenManager::Instance()) screens->ShowScreenWithId(ScreenId::Congrat);
    PlayWinAnimation();
    return true;
}

bool Chunk::CheckLevelComplete() {
    return RunWinPath();
}

void Chunk::PlayWinAnimation() {
    RaiseTiles(0.5f, 0.13f, true);
}

void Chunk::RaiseTiles(float seconds, float delayPerStep, bool backDown) {
    auto& tweens = engine::Engine::Get().GetTweens();
    auto* manager = ChunkManager::Instance();
    const engine::Ease ease = manager ? manager->CompleteEase() : engine::Ease::OutExpo;
    // A wave along the diagonals from the far-left corner.
    for (int r = 0; r < Rows(); ++r) {
        for (int c = 0; c < Columns(); ++c) {
            BaseTile* t = TileAt(r, c);
            // TileAt() may give null, and unpainted or unpaintable cells stay out of the wave.
            if (!t || !t->IsPainted || !t->CanPaintThisTile()) continue;
            GameObject& o = t->CachedTransform();
            // Tiles with equal r + c rise together: at 0.13 seconds a step, row 2, column 3 waits
            // 0.65 seconds.
            auto tween = tweens.MoveLocal(o, o.LocalPosition() + Vec3(0.0f, 0.6f, 0.0f), seconds)
                             .SetEase(ease)
                             .SetDelay(static_cast<float>(r + c) * delayPerStep)
                             .SetOnComplete([&tweens, &o] { tweens.Cancel(o); });
            if (backDown) tween.SetLoopPingPong(1);
        }
    }
}

// The tweens belong to the tile objects, so they are cancelled tile by tile.
void Chunk::CancelTweens() {
    auto& tweens = engine::Engine::Get().GetTweens();
    for (BaseTile* t : tiles)
        if (t) tweens.Cancel(t->CachedTransform());
}

// Goes through the virtual PaintTile(), so a picture board paints these cells in its own way.
void Chunk::CompleteLevelOnSkip() {
    for (BaseTile* t : tiles)
        if (t && !t->IsPainted && t->CanPaintThisTile()) PaintTile(*t);
}

// Not a mere query: acceptance starts the roll and moves the footprint. A block standing on (2,2)
// that rolls Right with {1, 2, 1} covers (2,3) and (2,4). tilesStart is left unchanged.
bool Chunk::CanMove(MoveDirection direction, const Extents& nextNeedTiles) {
    if (!built) return false;
    const FloorView floor{config->rows, config->columns, paintable.data()};
    // Both lists keep their room from roll to roll, so a roll allocates nothing.
    if (!RollRule::Roll(floor, currentTiles, nextNeedTiles, direction, nextTiles_)) {
        CantMove(direction);
        return false;
    }
    // Replaces whatever is still queued, so the previous roll must be painted before another is
    // accepted.
    pendingPaint_.clear();
    for (const auto& cell : nextTiles_) pendingPaint_.push_back(TileAt(cell.x, cell.y));
    if (auto* sponge = CharacterManager::Instance()) {
        sponge->Move(direction, CellWorldPosition(nextTiles_.front()));
        // The board's id and address only: small enough for the callback to hold in place.
        sponge->OnPaintCallback = [self = this, id = OwnerId()] {
            // The board may be gone when the tumble lands, so its id is checked before self is
            // used.
            engine::Engine* e = engine::Engine::TryGet();
            if (e && e->GetScene().IsAlive(id)) self->PaintPending();
        };
    }
    // The footprint advances on acceptance, not on landing. Swapping keeps the reserved room of
    // both lists.
    std::swap(currentTiles, nextTiles_);
    return true;
}

// The footprint is unchanged by a refusal. For cells (2,1) and (2,2) going Right, the leading cell
// is (2,2).
void Chunk::CantMove(MoveDirection direction) {
    if (currentTiles.empty()) return;
    const CurrentTile leading = RollRule::LeadingCell(currentTiles, direction);
    if (auto* sponge = CharacterManager::Instance()) sponge->CantMove(direction, CellWorldPosition(leading));
}

void Chunk::PaintPending() {
    // Painting may end the level and so start what comes next: paint from a settled list.
    for (std::size_t i = 0; i < pendingPaint_.size(); ++i)
        if (BaseTile* t = pendingPaint_[i]) PaintTile(*t);
    // Emptied so that a repeated call before the next roll paints nothing.
    pendingPaint_.clear();
}

}  // namespace game
