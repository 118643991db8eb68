#include "app/play/StateHook.hpp"

#include <vector>

#include "app/play/Framing.hpp"
#include "app/play/InterfaceState.hpp"
#include "app/scene/InterfaceScene.hpp"
#include "app/scene/SimState.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Links.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/FontPacks.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/TextLayout.hpp"
#include "engine/ui/UiEventSystem.hpp"
#include "game/hint/HintManager.hpp"
#include "game/progress/PlayerManager.hpp"
#include "game/progress/StoredKeys.hpp"
#include "game/progress/UnlocksManager.hpp"
#include "game/progression/ChestController.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/publisher/AdsManager.hpp"
#include "game/publisher/ConsentDialog.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "game/sound/SoundManager.hpp"
#include "game/sponge/CharacterManager.hpp"
#include "game/sponge/Game.hpp"
#include "game/ui/framework/GUIPopupManager.hpp"
#include "game/ui/popups/CollectionPopup.hpp"
#include "game/ui/popups/ShopPopup.hpp"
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

// A new swipe would be taken and no roll is turning.
bool Settled() {
    engine::GameObject* object = engine::Engine::Get().GetScene().FindRoot("Game");
    const auto* game = object ? object->GetComponent<game::Game>() : nullptr;
    const auto* sponge = game::CharacterManager::Instance();
    return game && game->CanSwipe() && !(sponge && sponge->IsRolling());
}

// The win confetti is falling.
bool ConfettiRains() {
    const engine::GameObject* object = engine::Engine::Get().GetScene().FindRoot("WinConfetti");
    const auto* confetti = object ? object->GetComponent<engine::ParticleSystem>() : nullptr;
    return confetti && confetti->IsPlaying();
}

// The reward chest in front of the board and the clip it plays.
nlohmann::json ChestState() {
    nlohmann::json chest;
    engine::GameObject* camera = engine::Engine::Get().GetScene().FindRoot("MainCamera");
    engine::GameObject* object = camera ? camera->FindChild("Chest") : nullptr;
    const auto* controller = object ? object->GetComponent<game::ChestController>() : nullptr;
    const std::string_view clip = controller ? controller->Clip() : std::string_view();
    chest["active"] = object && object->ActiveInHierarchy();
    chest["clip"] = clip.empty() ? nlohmann::json(nullptr) : nlohmann::json(std::string(clip));
    return chest;
}

}  // namespace

nlohmann::json ProgressState() {
    auto* players = game::PlayerManager::Instance();
    auto* unlocks = game::UnlocksManager::Instance();
    nlohmann::json p;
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

namespace {

// The shop and the gallery as the popup manager holds them; null outside "Main".
template <class Popup>
Popup* FindPopup() {
    auto* popups = game::GUIPopupManager::Instance();
    if (!popups) return nullptr;
    for (const auto& handle : popups->popups)
        if (auto* found = dynamic_cast<Popup*>(handle.Get())) return found;
    return nullptr;
}

// Shop and gallery cells add whether they are selected and locked.
void AddCellFacts(nlohmann::json& widget, const std::string& path) {
    static const std::string shopCells = "ShopPopup/cell/", galleryCells = "CollectionPopup/cell/";
    if (path.rfind(shopCells, 0) == 0) {
        if (auto* shop = FindPopup<game::ShopPopup>())
            for (const auto& handle : shop->_generatedItems)
                if (const game::SpongeItem* cell = handle.Get(); cell && path == shopCells + cell->Owner().Name()) {
                    widget["selected"] = cell->Selected();
                    widget["locked"] = cell->Locked();
                }
    } else if (path.rfind(galleryCells, 0) == 0) {
        if (auto* gallery = FindPopup<game::CollectionPopup>())
            for (const auto& handle : gallery->_generatedItems)
                if (const game::GalleryItem* cell = handle.Get(); cell && path == galleryCells + cell->Owner().Name()) {
                    widget["selected"] = false;
                    widget["locked"] = cell->Locked();
                }
    }
}

nlohmann::json WidgetsState(engine::Scene& scene, const StateHookFacts& facts) {
    nlohmann::json list = nlohmann::json::array();
    const float k = facts.pixelsPerPoint > 0.0f ? 1.0f / facts.pixelsPerPoint : 1.0f;
    auto add = [&](const std::string& path, const engine::Rect& r, const std::string& text, const std::string& sprite,
                   bool interactable) -> nlohmann::json& {
        nlohmann::json w;
        w["path"] = path;
        w["rect"] = {r.x * k, r.y * k, r.w * k, r.h * k};
        w["text"] = text;
        w["sprite"] = sprite;
        w["interactable"] = interactable;
        list.push_back(std::move(w));
        return list.back();
    };
    // The loading bar shows no text and takes no taps, yet its fill is what a check follows.
    if (engine::GameObject* root = scene.FindRoot("LoadingCanvas")) {
        engine::GameObject* bar = root->FindPath("LoadingScreen/loading");
        auto* image = bar ? bar->GetComponent<engine::Image>() : nullptr;
        auto* rect = bar ? bar->GetComponent<engine::RectTransform>() : nullptr;
        if (image && rect && bar->ActiveInHierarchy())
            add("LoadingScreen/loading", rect->ScreenRect(), "", image->sprite, false)["fill"] = image->FillAmount();
    }
    if (facts.ui)
        for (const auto& w : facts.ui->Widgets())
            AddCellFacts(add(w.path, w.rect, w.text, w.sprite, w.interactable), w.path);
    return list;
}

}  // namespace

std::string StateHookJson(const StateHookFacts& facts) {
    if (!engine::Engine::TryGet()) return "{}";
    nlohmann::json state = nlohmann::json::object();
    auto* flow = game::ChunkManager::Instance();
    if (flow && flow->CurrentChunk()) state = BoardState(*flow->CurrentChunk());
    state["level"] = game::ChunkManager::CurrentPlayerLevel();
    state["kitDoneMs"] = facts.kitDoneMs;
    // Whole seconds of play as the kit's pacing counts them (game time: slow frames count
    // less); whole, so the desktop's state file is not rewritten for it every frame.
    state["playSeconds"] = static_cast<long long>(game::PublisherKit::adsManager().playTime());
    state["picturesLoaded"] = facts.picturesLoaded;
    state["consentShown"] = game::PublisherKit::consentDialog().active();
    state["settled"] = Settled();
    state["confetti"] = ConfettiRains();
    state["framesDrawn"] = facts.framesDrawn;
    state["quiet"] = facts.quiet;
#if defined(__wasm__)
    // The page's whole WebAssembly memory (it only grows).
    state["wasmBytes"] = static_cast<unsigned long long>(__builtin_wasm_memory_size(0)) * 65536ull;
#endif
    // The roll the hint's arrow shows now, null while none shows.
    const auto* hints = game::HintManager::Instance();
    if (hints && hints->ShownHint())
        state["hint"] = {{"dir", std::string(1, game::DirectionLetter(*hints->ShownHint()))}};
    else
        state["hint"] = nullptr;
    state["camera"] = CameraState(engine::Engine::Get().GetScene(), facts.pixelsPerPoint);
    state["progress"] = ProgressState();
    state["chest"] = ChestState();
    const auto& url = engine::Links::LastOpenedUrl();
    state["lastOpenedUrl"] = url ? nlohmann::json(*url) : nlohmann::json(nullptr);
    engine::Scene& scene = engine::Engine::Get().GetScene();
    state["ui"] = InterfaceState(scene);
    const auto* shop = FindPopup<game::ShopPopup>();
    state["ui"]["shopRolling"] = shop && shop->Rolling();
    const auto* gallery = FindPopup<game::CollectionPopup>();
    state["ui"]["zoomScale"] = gallery ? gallery->ZoomScale() : 0.0f;
    const std::string language = game::PublisherKit::textLanguage();
    state["ui"]["language"] = language;
    state["ui"]["fontPacks"] = engine::FontPacksFor(language);
    state["ui"]["missingGlyphs"] = engine::MissingGlyphs();
    state["ui"]["glyphsPending"] = facts.glyphsPending;
    state["ui"]["fontsPending"] = facts.fontsPending;
    state["widgets"] = WidgetsState(scene, facts);
    // A stored text is not trusted to be UTF-8.
    return state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace app
