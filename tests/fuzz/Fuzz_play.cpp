// Plays a level file through the real game: the scene as the game builds it, each move a
// swipe, simulated frames between them. The input is the level's text, then a line of moves
// after the last newline.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/scene/Replay.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/PlatformFileStore.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::LogCapture quiet;
    engine::platform::UsePlatformFileStore();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto cut = input.rfind('\n');
    std::string_view moves = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
    if (moves.size() > 24) moves = moves.substr(0, 24);  // a few rolls reach every path
    app::LevelFile level;
    level.file = "fuzz.json";
    level.name = "fuzz";
    level.json = std::string(input.substr(0, cut == std::string_view::npos ? input.size() : cut));
    level.picture = level.json.find("chunkColors") != std::string::npos;
    const auto report = app::Replay::Run(level, moves, 1);
    if (!report.contains("error") && !report.contains("complete")) __builtin_trap();
    return 0;
}
