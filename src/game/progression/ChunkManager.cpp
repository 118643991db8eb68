/*
 * Turns a stored level number into a board in the scene. Start and GenerateNextChunk decide
 * whether an ordinary level or a picture comes next, the two Generate functions pick a template
 * from the cached flows, and BuildBoard copies it, builds the copy and makes it currentChunk. A
 * template that fails is remembered by name in brokenChunks and passed over later. The stored
 * level is raised before a picture is built, so the board after a picture must not raise it again.
 */
#include "game/progression/ChunkManager.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/io/CheckedNumber.hpp"
#include "game/board/BonusChunk.hpp"
#include "game/board/Chunk.hpp"
#include "game/progress/PlayerManager.hpp"
#include "game/progress/StoredKeys.hpp"
#include "game/progress/WonLevel.hpp"
#include "game/progression/CameraController.hpp"
#include "game/progression/IsMultipleOf.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "game/ui/framework/GUIScreenManager.hpp"

namespace game {

using engine::GameObject;

const char* ChunkManager::FALLBACK_LEVEL_JSON =
    R"({"rows":3,"columns":3,"chunkMatrix":[[1,1,1],[1,1,1],[1,1,1]],"startTile":{"x":0,"y":0}})";

// A function-local static is constructed on the first call, so a subscriber may come before any
// manager exists.
engine::Event<>& ChunkManager::OnLevelChanged() {
    static engine::Event<> event;
    return event;
}

int ChunkManager::CurrentPlayerLevel() {
    return ReadStoredInt(keys::CURRENT_PLAYER_LEVEL);
}

// Zero, negative and unchanged values are dropped without an event. The write comes before the
// raise, so a listener that calls CurrentPlayerLevel() reads the new number.
void ChunkManager::SetCurrentPlayerLevel(int value) {
    if (value <= 0 || value == CurrentPlayerLevel()) return;
    WriteStoredInt(keys::CURRENT_PLAYER_LEVEL, value);
    OnLevelChanged().Raise();
}

// `out` is replaced only on success; after false it still holds what the caller had.
bool ParseFlowJson(const std::string& text, std::vector<int>& out) {
    // The last argument turns exceptions off: malformed text gives a discarded value, tested on
    // the next line.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) return false;
    std::vector<int> indexes;
    indexes.reserve(doc.size());
    for (const auto& v : doc) {
        // One element that is not an integer rejects the whole text, and 2.0 is such an element,
        // being stored as a float.
        if (!v.is_number_integer()) return false;
        // Past the signed range is as far off the list as any other out-of-range index.
        const auto n =
            engine::WholeFromJson(v, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max());
        // Clamping keeps a far-off index out of range without overflowing int: -7 becomes -1 and
        // 5000000000 becomes 1 << 30. The callers then skip that entry alone and keep the rest of
        // the list.
        indexes.push_back(static_cast<int>(n ? std::clamp<long long>(*n, -1, 1 << 30) : 1 << 30));
    }
    out = std::move(indexes);
    return true;
}

// Resolved once and kept, so a config text that changes after the first call has no effect on the
// flow.
const ChunkManager::ChunksFlow& ChunkManager::CurrentFlow() {
    if (currentFlow) return *currentFlow;
    const std::string& text = PublisherKit::gameConfig().flowJson;
    std::vector<int> indexes;
    ChunksFlow flow;
    // A flow text that is not a list of integers counts as no flow at all, and so does one
    // naming no level there is: the scene's own flow plays, not a lone built-in board.
    if (!text.empty() && ParseFlowJson(text, indexes)) {
        flow.flowJson = text;
        flow.indexes = indexes;
        for (int i : indexes) {
            // With 5 templates, [0,7,2] gives two chunks while `indexes` keeps three numbers, so
            // positions in the two lists need not match.
            if (i >= 0 && i < static_cast<int>(allChunks.size()))
                flow._chunks.push_back(allChunks[static_cast<std::size_t>(i)]);
            else
                engine::Log::Error("wrong index! skiped chunk");
        }
    }
    if (flow._chunks.empty()) {
        engine::Log::Error("FLOW BROKEN!");
        // The scene's list may be missing or empty too; GenerateRandomChunk then finds no
        // candidate and plays the built-in level.
        currentFlow = _chunksFlows.empty() ? ChunksFlow{} : _chunksFlows.front();
        return *currentFlow;
    }
    currentFlow = std::move(flow);
    return *currentFlow;
}

// Cached like CurrentFlow, but when the text yields no picture the whole of _bonusChunks is the
// flow.
const std::vector<engine::ObjectId>& ChunkManager::BonusFlow() {
    if (bonusFlow) return *bonusFlow;
    std::vector<engine::ObjectId> flow;
    const std::string& text = PublisherKit::gameConfig().bonusFlowJson;
    std::vector<int> indexes;
    if (!text.empty() && ParseFlowJson(text, indexes)) {
        for (int i : indexes) {
            if (i >= 0 && i < static_cast<int>(_bonusChunks.size()))
                flow.push_back(_bonusChunks[static_cast<std::size_t>(i)]);
            else
                engine::Log::Error("wrong index! skiped chunk");
        }
    }
    bonusFlow = flow.empty() ? _bonusChunks : std::move(flow);
    return *bonusFlow;
}

// Appending keeps the indexes of earlier pictures valid. The reset destroys the cached list, so a
// reference taken from BonusFlow() must not be held across this call.
void ChunkManager::AddBonusChunks(const std::vector<engine::ObjectId>& templates) {
    _bonusChunks.insert(_bonusChunks.end(), templates.begin(), templates.end());
    bonusFlow.reset();  // the flow is read again over the longer list
}

void ChunkManager::Start() {
    const int level = CurrentPlayerLevel();
    if (ReadStoredInt(keys::PAID_LEVEL) == level) {
        // The level paid its coins and the game ended before it moved on: move on now, as
        // the level-complete screen would have, so it cannot pay again.
        SetCurrentPlayerLevel(level + 1);
        // Asks about the old level, as GenerateNextChunk does: with a picture every 5 levels and
        // level 5 paid, 6 is stored and the picture is due after 5. If no picture can be built,
        // level 6 follows below.
        if (PictureDueAfter(level) && GenerateRandomBonusChunk()) return;
    } else if (const auto won = WonLevel::Read(); won && won->level == level && RestoreWonBoard(*won)) {
        return;
    }
    GenerateRandomChunk();
}

// False sends Start on to an ordinary board.
bool ChunkManager::RestoreWonBoard(const WonLevel& won) {
    // The board the win was on (a picture by its name), shown won, and its level-complete
    // screen again once the main screen has come; the screen reads the stored offer.
    if (!won.picture.empty()) {
        const auto& pictures = BonusFlow();
        const auto it = std::find_if(pictures.begin(), pictures.end(), [&](engine::ObjectId id) {
            GameObject* source = GetScene().Find(id);
            auto* bonus = source ? source->GetComponent<BonusChunk>() : nullptr;
            return bonus && bonus->LevelTexture() == won.picture;
        });
        if (it == pictures.end() || !BuildBoard(*it)) return false;
    } else {
        GenerateRandomChunk();
    }
    Chunk* board = CurrentChunk();
    if (!board) return false;
    TellCameraBoardWidth(*board);
    board->ShowWonAgain();
    engine::Log::Infof("level {}: won and not paid when the game ended; its screen comes again", won.level);
    // The wait lets the main screen's transition finish before another screen is asked for. Both
    // lambdas look the manager up again instead of holding a pointer across frames.
    engine::Engine::Get().GetRoutines().WaitUntil(
        *this,
        [] {
            auto* screens = GUIScreenManager::Instance();
            return screens && GUIScreenManager::CurrentScreenId == ScreenId::Main && !screens->IsInTransition();
        },
        [] {
            if (auto* screens = GUIScreenManager::Instance()) screens->ShowScreenWithId(ScreenId::Congrat);
        });
    return true;
}

// Changes currentChunk only on success and never destroys the board before it; that is the
// caller's part. Null means that the template is gone or could not be built.
Chunk* ChunkManager::BuildBoard(engine::ObjectId templateId) {
    auto& scene = GetScene();
    GameObject* source = scene.Find(templateId);
    if (!source) return nullptr;
    if (auto* level = source->GetComponent<Chunk>()) level->ParseAhead();
    GameObject& copy = scene.Instantiate(*source, nullptr);
    copy.SetActive(true);
    Chunk* board = copy.GetComponent<Chunk>();
    if (board) board->GenerateChunk();
    if (board && board->IsBuilt()) {
        currentChunk = board;
        return board;
    }
    // A level that cannot be built is named once, and the flow moves on.
    const std::string name = board ? board->LevelName() : source->Name();
    lastBuildError = board ? board->BuildError() : std::string("not a level");
    // insert().second is true only for a new name, which limits the log to one line per name.
    // GenerateRandomChunk checks this set by object name and GenerateRandomBonusChunk by picture
    // name, so the name stored here must equal those for the template to be skipped.
    if (brokenChunks.insert(name).second) {
        engine::Log::Errorf("Level \"{}\" cannot be built ({}); moving on to the next level", name, lastBuildError);
    }
    scene.Destroy(copy);
    return nullptr;
}

void ChunkManager::TellCameraBoardWidth(const Chunk& board) {
    if (auto* camera = CameraController::Instance()) camera->FrameChunk(board);
}

void ChunkManager::BuildFallbackBoard() {
    engine::Log::Error("No level of the flow can be built; playing the built-in level");
    auto& scene = GetScene();
    GameObject& object = scene.CreateObject("BuiltInLevel");
    Chunk& board = object.AddComponent<Chunk>();
    board.chunkJson = FALLBACK_LEVEL_JSON;
    board.GenerateChunk();
    currentChunk = &board;
    TellCameraBoardWidth(board);
}

// Up to the flow's length the level number picks the template; beyond it, a random one that is
// neither broken nor recently played. Each failure raises the level or marks a name broken, and
// the loop is bounded at n + 2 tries.
void ChunkManager::GenerateRandomChunk() {
    auto& scene = GetScene();
    auto& random = engine::Engine::Get().GetRandom();
    const ChunksFlow& flow = CurrentFlow();
    const int n = static_cast<int>(flow._chunks.size());

    auto nameOf = [&](engine::ObjectId id) -> std::string {
        GameObject* o = scene.Find(id);
        return o ? o->Name() : std::string();
    };
    // The repeat window is sized from the distinct names, since indexes may repeat.
    std::set<std::string> distinct;
    for (auto id : flow._chunks) distinct.insert(nameOf(id));
    // Rounded down: 10 names give a window of 8, 3 give 2. A single name gives 0, so it may repeat
    // at once.
    const std::size_t window = static_cast<std::size_t>(static_cast<double>(distinct.size()) * 0.8);

    for (int attempt = 0; attempt <= n + 1; ++attempt) {
        const int level = CurrentPlayerLevel();
        std::vector<engine::ObjectId> candidates;
        // With 10 chunks, level 10 takes _chunks[9] and level 11 is the first random one. A level
        // below 1 fits neither branch and ends in the built-in level.
        if (n < level) {
            auto collect = [&] {
                candidates.clear();
                for (auto id : flow._chunks) {
                    const std::string name = nameOf(id);
                    if (brokenChunks.count(name)) continue;
                    if (std::find(roundStepChunks.begin(), roundStepChunks.end(), name) != roundStepChunks.end())
                        continue;
                    // Ids are not merged here, so a template listed twice in the flow is a
                    // candidate twice.
                    candidates.push_back(id);
                }
            };
            collect();
            // Let the oldest names leave the window until a template is free.
            while (candidates.empty() && !roundStepChunks.empty()) {
                // If the window runs empty and there is still no candidate, every name is broken
                // and the loop breaks off.
                roundStepChunks.erase(roundStepChunks.begin());
                collect();
            }
        } else if (level >= 1) {
            candidates.push_back(flow._chunks[static_cast<std::size_t>(level - 1)]);
        }
        if (candidates.empty()) break;

        const engine::ObjectId pick =
            candidates[static_cast<std::size_t>(random.Range(0, static_cast<int>(candidates.size())))];
        const std::string pickedName = nameOf(pick);
        Chunk* board = BuildBoard(pick);
        if (!board) {
            if (n >= level) SetCurrentPlayerLevel(level + 1);  // in the flow: on to the next level
            continue;
        }
        // Levels played in order enter the window too, so the first random picks avoid the last
        // levels of the flow.
        roundStepChunks.push_back(pickedName);
        if (!board->IsBonus()) PublisherKit::trackLevelStarted(level);
        TellCameraBoardWidth(*board);
        if (roundStepChunks.size() > window) roundStepChunks.erase(roundStepChunks.begin());
        return;
    }
    BuildFallbackBoard();
}

bool ChunkManager::PictureDueAfter(int level) const {
    // Both zero checks are needed: IsMultipleOf counts 0 as a multiple of any period, 0 included.
    return bonusEveryChunk != 0 && level != 0 && IsMultipleOf(level, bonusEveryChunk);
}

// False when each picture is unlocked, broken or missing; callers then build an ordinary level.
// Without a PlayerManager no picture counts as unlocked.
bool ChunkManager::GenerateRandomBonusChunk() {
    auto& scene = GetScene();
    auto* player = PlayerManager::Instance();
    static const std::vector<std::string> none;
    const auto& unlocked = player ? player->UnlockedBonuses() : none;
    for (auto id : BonusFlow()) {
        GameObject* source = scene.Find(id);
        auto* bonus = source ? source->GetComponent<BonusChunk>() : nullptr;
        if (!bonus) continue;
        if (std::find(unlocked.begin(), unlocked.end(), bonus->LevelTexture()) != unlocked.end()) continue;
        if (brokenChunks.count(bonus->LevelTexture())) continue;
        // The first locked picture of the flow, not a random one.
        if (Chunk* board = BuildBoard(id)) {
            TellCameraBoardWidth(*board);
            return true;
        }
    }
    return false;
}

bool ChunkManager::ShowBonusChunk(int index) {
    const auto& pictures = BonusFlow();
    if (index < 0 || index >= static_cast<int>(pictures.size())) return false;
    Chunk* previous = CurrentChunk();
    // Built while the old board still stands, so a failure leaves the player's board in place.
    Chunk* board = BuildBoard(pictures[static_cast<std::size_t>(index)]);
    if (!board) {
        currentChunk = previous;
        return false;
    }
    if (previous) {
        previous->CancelTweens();
        GetScene().Destroy(previous->Owner());
    }
    TellCameraBoardWidth(*board);
    return true;
}

// With a picture every 5 levels, finishing level 5 stores 6 and shows the picture; finishing the
// picture builds level 6 without another raise. With no board up, the level is simply raised.
void ChunkManager::GenerateNextChunk() {
    bool hadBoard = false;
    bool wasBonus = false;
    if (Chunk* board = CurrentChunk()) {
        hadBoard = true;
        wasBonus = board->IsBonus();
        board->CancelTweens();
        GetScene().Destroy(board->Owner());
        // Cleared before the level is raised, so listeners of OnLevelChanged do not find the old
        // board.
        currentChunk.Reset();
    }
    const int level = CurrentPlayerLevel();
    if (hadBoard && !wasBonus && PictureDueAfter(level)) {
        SetCurrentPlayerLevel(level + 1);
        if (!GenerateRandomBonusChunk()) GenerateRandomChunk();
    } else if (hadBoard && wasBonus) {
        GenerateRandomChunk();  // the level was raised before the picture level
    } else {
        SetCurrentPlayerLevel(level + 1);
        GenerateRandomChunk();
    }
}

// A skipped ordinary level is reported as failed, then completed on the board.
void ChunkManager::CompleteLevelOnSkip() {
    Chunk* board = CurrentChunk();
    if (!board) return;
    if (!board->IsBonus()) {  // picture levels report neither start nor end
        const int level = CurrentPlayerLevel();
        PublisherKit::trackLevelFailed(level, level);
    }
    board->CompleteLevelOnSkip();
    board->CheckLevelComplete();
}

// Tiles of equal colour share one material, so changing a returned material changes them all. The
// other faces are darkened: white gives (0.79, 0.74, 0.86).
engine::MaterialPtr ChunkManager::GetMaterialForColor(const engine::Color& nextColor) {
    for (const auto& m : availableMats)
        if (m.matColor == nextColor) return m.mat;
    engine::MaterialPtr mat =
        dublicateFromMat ? dublicateFromMat->Copy("PictureTile") : std::make_shared<engine::Material>("PictureTile");
    const engine::Color shaded(nextColor.r * 0.79f, nextColor.g * 0.74f, nextColor.b * 0.86f, 1.0f);
    mat->SetColor("_TopColor", nextColor);
    mat->SetColor("_FrontColor", shaded);
    mat->SetColor("_RightColor", shaded);
    mat->SetColor("_RimColor", shaded);
    availableMats.push_back({nextColor, mat});
    return mat;
}

}  // namespace game
