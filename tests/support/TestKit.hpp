#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "game/publisher/DemoAdNetwork.hpp"
#include "game/publisher/KitClock.hpp"
#include "support/TempFolder.hpp"

namespace testing_support {

// A publisher kit for a test: started on a configuration document of the test's own, with the demo
// ad network and a clock that moves only with KitStep.
class TestKit {
public:
    TestKit();
    ~TestKit();
    TestKit(const TestKit&) = delete;
    TestKit& operator=(const TestKit&) = delete;

    // Starts the kit with this document as its built-in configuration.
    void StartKit(const std::string& document = "{}", const std::string& language = "en",
                  game::DemoAdNetwork::Settings ads = QuickAds());
    // Advances the kit's play time and clock.
    void KitStep(double seconds);

    static game::DemoAdNetwork::Settings QuickAds();

    TempFolder folder{"tumble-ui"};
    std::filesystem::path dir = folder.path();
    game::ManualKitClock clock;
    std::unique_ptr<game::DemoAdNetwork> network;
};

}  // namespace testing_support
