// The level flow text of a configuration, as the level flow reads it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "game/progression/ChunkManager.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::LogCapture quiet;  // the log lines of bad input are expected here
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<int> indexes;
    if (game::ParseFlowJson(text, indexes))
        for (int i : indexes)
            if (i < -1 || i > (1 << 30)) __builtin_trap();
    return 0;
}
