#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/scene/InterfaceScene.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/ui/UiEventSystem.hpp"
#include "support/GameFixture.hpp"
#include "support/TestKit.hpp"

namespace engine {
class GameObject;
}

namespace testing_support {

// The game scene with its interface, a sound manager with a click, and a publisher kit
// with the demo ad network; taps go through the interface's own hit test.
class InterfaceFixture : public GameFixture {
protected:
    void TearDown() override;

    // How a test starts; set what it needs: Start().Ordinary({...}).Ads(ads).
    struct Start {
        std::vector<std::string> ordinary;
        std::vector<std::string> pictures;
        int bonusEveryChunk = 0;
        app::InterfaceOptions options;
        bool kit = true;  // false: the kit is never started (it never becomes ready)
        std::string kitDocument = "{}";
        std::string language = "en";
        game::DemoAdNetwork::Settings ads = TestKit::QuickAds();
        int level = 0;                    // > 0: the stored level the game starts at
        std::vector<std::string> skins;   // skins of the catalogue besides the default
        std::filesystem::path prefsFile;  // empty: the settings live in memory

        Start& Ordinary(std::vector<std::string> levels) { return ordinary = std::move(levels), *this; }
        Start& Pictures(std::vector<std::string> levels, int every) {
            pictures = std::move(levels);
            bonusEveryChunk = every;
            return *this;
        }
        Start& Options(app::InterfaceOptions value) { return options = value, *this; }
        Start& Document(std::string json) { return kitDocument = std::move(json), *this; }
        Start& Language(std::string code) { return language = std::move(code), *this; }
        Start& Ads(game::DemoAdNetwork::Settings value) { return ads = value, *this; }
        Start& AtLevel(int value) { return level = value, *this; }
        Start& Skins(std::vector<std::string> names) { return skins = std::move(names), *this; }
        Start& Store(std::filesystem::path file) { return prefsFile = std::move(file), *this; }
    };
    // The kit starts with the scene, before the first screen shows.
    void StartInterface(Start start);
    // Frames of the engine and the kit together.
    void Run(float seconds);
    void RunFrames(int n);

    // An element by its path from its canvas, "MainScreen/shopButton"; null when absent.
    engine::GameObject* Find(const std::string& path);
    // A finger down and up on the middle of the element; false when it is not there.
    bool Tap(const std::string& path);
    // How often the button click has played.
    int Clicks() const;

    std::unique_ptr<engine::UiEventSystem> events;
    engine::ComponentHandle<engine::AudioSource> clickSource;
    TestKit kit;
};

}  // namespace testing_support
