/*
 * Puts the kit, pointer input and a click counter on top of the plain game fixture. StartInterface
 * prepares two hooks and calls StartGame, which runs one before the scene is built, to start the
 * kit, and the other after it, to adjust saves, skins and sounds. Tests then advance engine and
 * kit together with Run, find objects by path and press them through the event system.
 */
#include "support/InterfaceFixture.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiCanvas.hpp"
#include "game/progress/UnlocksManager.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "game/sound/SoundManager.hpp"

namespace testing_support {

void InterfaceFixture::StartInterface(Start start) {
    // Each hook holds its own copy of the settings, because it stays in the fixture after this
    // call returns.
    beforeBuild = [this, start](engine::Scene&) {
        if (start.kit) {
            // The test's own flows go into the kit's document, which the kit hands to the game.
            auto doc = nlohmann::json::parse(start.kitDocument);
            // A test of no levels leaves the flow out: a document whose flow names no level
            // is refused as a whole.
            if (const auto& flow = game::PublisherKit::gameConfig().flowJson; flow != "[]")
                doc["game_settings"]["flowJson"] = flow;
            doc["game_settings"]["bonusFlowJson"] = game::PublisherKit::gameConfig().bonusFlowJson;
            kit.StartKit(doc.dump(), start.language, start.ads);
        }
    };
    // The scene's own sound manager, with a click to count.
    alsoBuild = [this, start](engine::Scene& scene) {
        // A level of 0 leaves the saved value alone, so one carried over in a prefs file stands.
        if (start.level > 0) engine::Engine::Get().GetPrefs().SetInt("CURRENT_PLAYER_LEVEL", start.level);
        if (auto* unlocks = game::UnlocksManager::Instance())
            for (const auto& skin : start.skins) unlocks->_spongesUnlocks.push_back({skin, {}, {}});
        engine::GameObject* click = scene.FindRoot("Audio")->FindChild("ButtonClickSource");
        clickSource = click->GetComponent<engine::AudioSource>();
        auto* sounds = scene.FindRoot("Audio")->GetComponent<game::SoundManager>();
        // The whole list is replaced by one click sound with an empty clip, so clicks can be
        // counted without sound files.
        sounds->sounds = {{true, "btnClick", {std::make_shared<engine::AudioClip>()}, {}}};
    };
    tutorial = start.options.tutorial;
    touchScreen = start.options.touchScreen;
    StartGame(start.ordinary, start.pictures, start.bonusEveryChunk, start.options.congratAutoClaim, start.prefsFile);
    // Made after StartGame because it needs the loaded scene.
    events = std::make_unique<engine::UiEventSystem>(Scene());
}

void InterfaceFixture::TearDown() {
    // The event system was made from the scene, so it goes before the engine that holds the scene.
    events.reset();
    GameFixture::TearDown();
}

void InterfaceFixture::RunFrames(int n) {
    for (int i = 0; i < n; ++i) {
        // The engine steps first, so a reward the kit hands out shows in the screen's own update
        // one frame later.
        Frames(1);
        kit.KitStep(1.0 / 60.0);
    }
}

void InterfaceFixture::Run(float seconds) {
    // Adding a half rounds to the nearest frame; plain truncation would lose one when the product
    // falls just short of a whole number.
    RunFrames(static_cast<int>(seconds * 60.0f + 0.5f));
}

engine::GameObject* InterfaceFixture::Find(const std::string& path) {
    // The first part is sought under each canvas root and the rest one child at a time, as in
    // MainScreen/coinsPanel/coinIcon. If a later part is missing, the search goes on with the next
    // canvas. A path without a slash skips the inner loop. Hidden objects are found too, which
    // SkipShown needs.
    const std::size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (engine::GameObject* root : Scene().Roots()) {
        if (!root->GetComponent<engine::UiCanvas>()) continue;
        engine::GameObject* o = root->FindChild(first);
        for (std::size_t from = slash; o && from != std::string::npos;) {
            const std::size_t next = path.find('/', from + 1);
            o = o->FindChild(path.substr(from + 1, next == std::string::npos ? std::string::npos : next - from - 1));
            from = next;
        }
        if (o) return o;
    }
    return nullptr;
}

bool InterfaceFixture::Tap(const std::string& path) {
    engine::GameObject* o = Find(path);
    auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    // True means that the object exists and is active, not that it got the press: whatever lies on
    // top at its middle may take it.
    if (!rect || !o->ActiveInHierarchy()) return false;
    const engine::Rect r = rect->ScreenRect();
    const engine::Vec2 middle{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    events->PointerDown(0, middle);
    events->PointerUp(0, middle);
    return true;
}

int InterfaceFixture::Clicks() const {
    const engine::AudioSource* source = clickSource.Get();
    return source ? source->PlayCount() : 0;
}

}  // namespace testing_support
