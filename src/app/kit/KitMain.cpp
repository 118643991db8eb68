// tumble-kit: checks a configuration service the way the game's start meets it, and sums
// up the analytics events written to the data folder.
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/kit/KitRunner.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/PlatformFileStore.hpp"
#include "game/publisher/AnalyticsSummary.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "game/publisher/RemoteConfigManager.hpp"

namespace {

int Usage() {
    std::fputs(
        "usage: tumble-kit kit check --config-url URL [--data DIR] [--lang xx]\n"
        "       tumble-kit analytics [--data DIR]\n",
        stderr);
    return 2;
}

// Text that does not parse gives a discarded value, which is no array, so it counts as 0 just like
// an empty flow.
int FlowLength(const std::string& text) {
    const auto flow = nlohmann::json::parse(text, nullptr, false);
    return flow.is_array() ? static_cast<int>(flow.size()) : 0;
}

// Stands in for the game's frame loop: starts the kit, then feeds it measured time until it is
// initialized or the limit passes. The report is printed either way, and the exit status tells
// which it was.
int Check(const app::KitOptions& options) {
    using Clock = std::chrono::steady_clock;
    app::KitRunner kit(options);
    const auto start = Clock::now();
    auto last = start;
    kit.Start();
    // The kit promises Done within 5 s and a check; 15 s is the tool's own last resort.
    while (!game::PublisherKit::isInitialized() && Clock::now() - start < std::chrono::seconds(15)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto now = Clock::now();
        // The same reading of the clock ends this step and begins the next, so no time is lost
        // between updates.
        kit.Update(std::chrono::duration<double>(now - last).count());
        last = now;
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    // The ordered variant prints the members in the order they are set here.
    nlohmann::ordered_json out;
    out["source"] = game::PublisherKit::remoteConfigManager().source();
    out["elapsedMs"] = elapsed;
    out["flowLength"] = FlowLength(game::PublisherKit::gameConfig().flowJson);
    out["bonusFlowLength"] = FlowLength(game::PublisherKit::gameConfig().bonusFlowJson);
    out["events"] = game::PublisherKit::sentEvents();
    std::puts(out.dump().c_str());
    // Read while `kit` still lives, because its destructor shuts the publisher kit down.
    const bool done = game::PublisherKit::isInitialized();
    return done ? 0 : 1;
}

// Starts no kit: it finds the events file from the data folder and the name in the settings.
int Analytics(const app::KitOptions& options) {
    const auto dir = options.dataDir ? *options.dataDir : engine::Files().DataDirectory();
    const auto settings =
        game::KitSettings::Load(std::filesystem::path(TUMBLE_ASSETS_DIR) / "config/publisher_kit.json");
    const auto file = dir / settings.analyticsFileName;
    const auto summary = game::AnalyticsSummary::Read(file);
    std::printf("%s\n%s", file.string().c_str(), summary.Format().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    engine::platform::UsePlatformFileStore();
    std::vector<std::string> args(argv + 1, argv + argc);
    // Take removes the kit's options, so the size tests below count only what is left: "kit check
    // --lang de" leaves two words. An option it does not take stays and leads to the usage text.
    const auto options = app::KitOptions::Take(args);
    if (args.size() == 2 && args[0] == "kit" && args[1] == "check") {
        if (!options.configUrl) return Usage();
        return Check(options);
    }
    if (args.size() == 1 && args[0] == "analytics") return Analytics(options);
    return Usage();
}
