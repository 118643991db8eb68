#include "app/play/StateHook.hpp"

#include <vector>

#include "app/scene/SimState.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Links.hpp"
#include "game/progress/PlayerManager.hpp"
#include "game/progress/StoredKeys.hpp"
#include "game/progress/UnlocksManager.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/publisher/ConsentDialog.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "game/sound/SoundManager.hpp"
#include "game/ui/popups/CollectionPopup.hpp"
#include "game/ui/popups/VibroController.hpp"

namespace app {

namespace {

// A stored list read without the managers' repairs: a hook that only looks must not move
// a damaged text aside. Anything but an array of strings reads as the fallback.
std::vector<std::string> StoredList(const game::StoredKey& key, std::vector<std::string> fallback) {
    const auto doc = nlohmann::json::parse(game::ReadStoredString(key), nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) return fallback;
    std::vector<std::string> list;
    for (const auto& v : doc) {
        if (!v.is_string()) return fallback;
        list.push_back(v.get<std::string>());
    }
    return list;
}

}  // namespace

nlohmann::ordered_json ProgressState() {
    auto* players = game::PlayerManager::Instance();
    auto* unlocks = game::UnlocksManager::Instance();
    nlohmann::ordered_json p;
    p["coins"] = game::PlayerManager::Coins();
    p["level"] = game::ChunkManager::CurrentPlayerLevel();
    // The managers' lists while "Main" runs (what the game plays with), the store's otherwise.
    p["ownedSkins"] = unlocks ? unlocks->UnlockedSponges()
                              : StoredList(game::keys::UNLOCKED_SPONGES, {std::string(game::keys::DEFAULT_SPONGE)});
    p["currentSkin"] = unlocks ? unlocks->CurrentSpongeName() : game::ReadStoredString(game::keys::CURRENT_SPONGE_NAME);
    p["wonPictures"] = players ? players->UnlockedBonuses() : StoredList(game::keys::UNLOCKED_BONUSES, {});
    p["chestOpenedCount"] = game::UnlocksManager::ChestOpenedCount();
    p["sound"] = game::SoundManager::IsSoundOn();
    p["vibro"] = game::VibroController::IsVibroOn();
    p["newPicture"] = game::CollectionPopup::IsNewItemOpened();
    return p;
}

std::string StateHookJson(const StateHookFacts& facts) {
    if (!engine::Engine::TryGet()) return "{}";
    nlohmann::ordered_json state = nlohmann::ordered_json::object();
    auto* flow = game::ChunkManager::Instance();
    if (flow && flow->CurrentChunk()) state = BoardState(*flow->CurrentChunk());
    state["level"] = game::ChunkManager::CurrentPlayerLevel();
    state["kitDoneMs"] = facts.kitDoneMs;
    state["consentShown"] = game::PublisherKit::consentDialog().active();
    state["progress"] = ProgressState();
    const auto& url = engine::Links::LastOpenedUrl();
    state["lastOpenedUrl"] = url ? nlohmann::ordered_json(*url) : nlohmann::ordered_json(nullptr);
    // --- filled in with the interface ---------------------------------------------------
    // "ui": the scene, the screen and popup managers' state;
    // "widgets": every visible element that takes taps or shows text, topmost last.
    // A stored text is not trusted to be UTF-8.
    return state.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace app
