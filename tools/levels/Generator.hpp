#pragma once
#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "levels/LevelFile.hpp"

namespace levels {

struct GenerateOptions {
    int count = 10;
    std::uint64_t seed = 1;
    double fromDifficulty = 20.0;      // the first level's target score
    double toDifficulty = 20.0;        // the last level's; the targets rise evenly in between
    std::size_t proveNodes = 400'000;  // search nodes the solver may spend proving each level shortest
    std::set<std::string> taken;       // shape keys and names already used (near-duplicates are refused)
    std::function<void(int done, int total)> progress;  // called from worker threads, one at a time
};

// Makes levels that are solvable by construction: a candidate floor is cut down to the
// cells the block can reach from the start, which rolls can always tour because every
// roll can be undone. Each is then solved, scored, and kept when its score is near the
// target and its shape is new. The result is sorted by difficulty; the same seed gives
// the same levels.
std::vector<LevelFile> GenerateLevels(GenerateOptions options);

// Keeps only the floor cells some block position reachable from the start covers.
game::ChunkConfig ReachableFloor(const game::ChunkConfig& config);

// A fresh two-word level name from the seedable generator, not in `taken`.
std::string MakeLevelName(std::mt19937_64& rng, std::set<std::string>& taken);

}  // namespace levels
