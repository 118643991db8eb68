#pragma once
// Small fixtures shared by the kit's tests: a fresh temporary folder and a loaded document.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "engine/core/Random.hpp"
#include "game/publisher/KitAnalytics.hpp"
#include "game/publisher/RemoteConfigManager.hpp"

namespace game::testing {

class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("tumble-kit-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A configuration manager whose document in force is `doc`, with the fetch finished.
struct LoadedConfig {
    explicit LoadedConfig(const std::string& doc, const KitClock& clock)
        : analytics(clock, {}, 1 << 20), remote(analytics, random) {
        WriteText(dir / "builtin/remote_config_app_1.json", doc);
        remote.configure({dir / "data", dir / "builtin", "remote_config_", "", "en"});
        remote.initLocal("app", "1");
        remote.initRoutine(nullptr, "app", {});
    }
    TempDir dir;
    engine::Random random{3};
    KitAnalytics analytics;
    RemoteConfigManager remote;
};

}  // namespace game::testing
