/*
 * Runs the publisher kit on a demo ad network and a clock moved by hand. Construction resets the
 * kit, StartKit writes its document and starts it, KitStep moves time, and destruction resets it
 * again.
 */
#include "support/TestKit.hpp"

#include <fstream>

#include "game/publisher/KitHost.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "game/publisher/PublisherKitApp.hpp"

namespace testing_support {

TestKit::TestKit() {
    std::filesystem::create_directories(dir / "builtin");
    game::PublisherKit::ResetForTests();
}

TestKit::~TestKit() {
    // This body runs before the members are destroyed, so the kit is reset while the clock and
    // network it was given still exist.
    game::PublisherKit::ResetForTests();
}

game::DemoAdNetwork::Settings TestKit::QuickAds() {
    game::DemoAdNetwork::Settings s;
    s.gdpr = game::DemoAdNetwork::Gdpr::Never;
    s.initLatency = 0.1;
    s.loadLatency = 0.2;
    s.adSeconds = 1.0;
    return s;
}

void TestKit::StartKit(const std::string& document, const std::string& language, game::DemoAdNetwork::Settings ads) {
    // The temporary stream closes at the end of the statement, so the document is on disk before
    // Start.
    std::ofstream(dir / "builtin" / "remote_config_ui_1.0.json", std::ios::binary) << document;
    network = std::make_unique<game::DemoAdNetwork>(ads);
    game::KitHost host;
    host.settings.appKeyAndroid = "ui";
    host.clock = &clock;
    host.adNetwork = network.get();
    host.dataDir = dir / "data";
    host.builtInConfigDir = dir / "builtin";
    host.appVersion = "1.0";
    host.device = game::RuntimeInfo{"1.0", "", "", "linux", "desktop", language};
    host.seed = 5;
    game::PublisherKitApp::Start(host);
}

void TestKit::KitStep(double seconds) {
    const double dt = 1.0 / 60.0;
    // The margin absorbs rounding in the summed steps: KitStep(1.0) makes 60 updates, not 61.
    for (double t = 0; t < seconds - 1e-9; t += dt) {
        clock.Advance(dt);
        game::PublisherKit::update(dt);
    }
}

}  // namespace testing_support
