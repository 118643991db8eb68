/*
 * Picks the size the desktop window opens at and keeps a size between runs as a small JSON object.
 * LoadWindowSize turns a missing, unreadable or malformed file into {0, 0}, which
 * OpeningWindowSize takes as nothing remembered and answers with a fitted portrait. All file
 * access goes through Files(), so a store has to be installed before loading or saving can
 * succeed.
 */
#include "engine/core/WindowFit.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/io/CheckedNumber.hpp"
#include "engine/io/FileStore.hpp"

namespace engine {

namespace {

constexpr float OPENING_HEIGHT = 0.85f;
constexpr float PORTRAIT = 9.0f / 16.0f;
// Far beyond any screen; a larger stored number is a damaged file.
constexpr long long LARGEST_SIDE = 32768;

}  // namespace

WindowSize OpeningWindowSize(WindowSize remembered, WindowSize workArea) {
    if (workArea.width <= 0 || workArea.height <= 0) workArea = {1280, 800};
    WindowSize size = remembered;
    if (size.width <= 0 || size.height <= 0) {
        // On a 1920x1080 area the height is 918 and the width 516. On 400x1000 the first try,
        // 478x850, is wider than 340, so the width becomes 340 and the height follows as 604.
        float height = std::round(static_cast<float>(workArea.height) * OPENING_HEIGHT);
        float width = std::round(height * PORTRAIT);
        if (width > static_cast<float>(workArea.width) * OPENING_HEIGHT) {
            width = std::round(static_cast<float>(workArea.width) * OPENING_HEIGHT);
            height = std::round(width / PORTRAIT);
        }
        size = {static_cast<int>(width), static_cast<int>(height)};
    } else {
        size.width = std::max(size.width, MIN_WINDOW.width);
        size.height = std::max(size.height, MIN_WINDOW.height);
    }
    // The area is applied last, so it wins over MIN_WINDOW: on an area 200 wide the window is 200
    // wide.
    return {std::min(size.width, workArea.width), std::min(size.height, workArea.height)};
}

WindowSize LoadWindowSize(const std::filesystem::path& file) {
    if (!Files().Exists(file)) return {};
    std::string error;
    const auto text = Files().ReadFile(file, &error, 4096);
    if (!text) {
        Log::Errorf("{}: cannot read the window's size ({})", file.string(), error);
        return {};
    }
    // With exceptions turned off, bad JSON gives a discarded value, which is_object() then
    // rejects.
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object() || !json.contains("width") || !json.contains("height")) {
        Log::Errorf("{}: not a window size ({{\"width\": w, \"height\": h}}); the window opens fitted", file.string());
        return {};
    }
    const auto width = WholeFromJson(json["width"], 1, LARGEST_SIDE);
    const auto height = WholeFromJson(json["height"], 1, LARGEST_SIDE);
    if (!width || !height) {
        Log::Errorf("{}: the window's size {}x{} is not two whole numbers from 1 to {}; the window opens fitted",
                    file.string(), json["width"].dump(), json["height"].dump(), LARGEST_SIDE);
        return {};
    }
    return {static_cast<int>(*width), static_cast<int>(*height)};
}

bool SaveWindowSize(const std::filesystem::path& file, WindowSize size) {
    std::string error;
    const nlohmann::json json{{"width", size.width}, {"height", size.height}};
    if (Files().WriteFileAtomic(file, json.dump(), &error)) return true;
    Log::Errorf("{}: cannot keep the window's size ({})", file.string(), error);
    return false;
}

}  // namespace engine
