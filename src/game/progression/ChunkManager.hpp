#pragma once
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/ComponentHandle.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/SceneSingleton.hpp"
#include "engine/render/Material.hpp"
#include "engine/tween/Ease.hpp"

namespace game {

class Chunk;
class BonusChunk;
struct WonLevel;

// Decides which level the player plays and builds its board: the stored level number,
// the level flow, a picture level after every n-th level, the repeat window past the end
// of the flow, and the shared materials of picture tiles.
class ChunkManager : public engine::Manager<ChunkManager> {
public:
    static constexpr std::string_view TYPE_NAME = "ChunkManager";

    struct ChunksFlow {
        std::vector<engine::ObjectId> _chunks;  // templates in play order
        std::vector<int> indexes;
        std::string flowJson;
    };
    struct MaterialWithColor {
        engine::Color matColor;
        engine::MaterialPtr mat;
    };

    static engine::Event<>& OnLevelChanged();
    static int CurrentPlayerLevel();
    static void SetCurrentPlayerLevel(int value);

    // Scene settings.
    engine::Ease completeEase = engine::Ease::OutExpo;
    engine::ObjectId _tileLink;
    engine::ObjectId _emptyTileLink;
    engine::ObjectId _coloredTileLink;
    std::string editorFlowJson;
    std::vector<ChunksFlow> _chunksFlows;
    std::vector<engine::ObjectId> allChunks;
    int bonusEveryChunk = 0;
    std::vector<engine::ObjectId> _bonusChunks;
    engine::MaterialPtr dublicateFromMat;

    std::vector<std::string> roundStepChunks;
    std::vector<MaterialWithColor> availableMats;

    engine::Ease CompleteEase() const { return completeEase; }
    int BonusEveryChunk() const { return bonusEveryChunk; }
    engine::ObjectId TileLink() const { return _tileLink; }
    engine::ObjectId EmptyTileLink() const { return _emptyTileLink; }
    engine::ObjectId ColoredTileLink() const { return _coloredTileLink; }
    Chunk* CurrentChunk() const { return currentChunk.Get(); }
    const ChunksFlow& CurrentFlow();
    // Picture levels that arrive after the scene was built join the picture flow.
    void AddBonusChunks(const std::vector<engine::ObjectId>& templates);
    const std::vector<engine::ObjectId>& BonusFlow();
    const std::vector<engine::ObjectId>& BonusChunks() { return BonusFlow(); }

    void GenerateRandomChunk();
    void GenerateNextChunk();
    bool GenerateRandomBonusChunk();
    // For trying and testing: the board becomes picture `index` (from 0) of the picture flow,
    // won or not; the level number stays. False, and the board unchanged, when there is no
    // such picture or it cannot be built.
    bool ShowBonusChunk(int index);
    void CompleteLevelOnSkip();
    engine::MaterialPtr GetMaterialForColor(const engine::Color& nextColor);

    // The message of the last board that could not be built; empty when none failed.
    const std::string& LastBuildError() const { return lastBuildError; }

    // The built-in level the flow falls back on when no template can be built.
    static const char* FALLBACK_LEVEL_JSON;

protected:
    void Start() override;

private:
    Chunk* BuildBoard(engine::ObjectId templateId);
    bool RestoreWonBoard(const WonLevel& won);
    bool PictureDueAfter(int level) const;
    void TellCameraBoardWidth(const Chunk& board);
    void BuildFallbackBoard();

    engine::ComponentHandle<Chunk> currentChunk;
    std::optional<ChunksFlow> currentFlow;
    std::optional<std::vector<engine::ObjectId>> bonusFlow;
    std::string lastBuildError;
    std::set<std::string> brokenChunks;  // templates that failed to build, logged once each
};

// Parses a flow text: a JSON array of integers. False when it is not one.
bool ParseFlowJson(const std::string& text, std::vector<int>& out);

}  // namespace game
