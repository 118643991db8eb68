// The game's level reader, with and without picture colours.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.hpp"
#include "game/board/ChunkConfig.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::LogCapture quiet;  // the log lines of bad input are expected here
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const bool colors : {false, true}) {
        game::ChunkConfig config;
        std::string error;
        if (game::ParseChunkConfig(text, colors, config, error)) {
            if (config.rows < 1 || config.columns < 1 || config.rows > game::MAX_BOARD_SIDE ||
                config.columns > game::MAX_BOARD_SIDE)
                __builtin_trap();
            if (config.chunkMatrix.size() != static_cast<std::size_t>(config.rows * config.columns)) __builtin_trap();
            (void)config.FloorCount();
        } else if (error.empty()) {
            __builtin_trap();  // a refusal always says why
        }
    }
    return 0;
}
