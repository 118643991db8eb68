#pragma once
#include <array>
#include <bit>
#include <cstdint>

namespace game {

inline constexpr int MAX_FLOOR_CELLS = 256;

// The cells a level has painted, as a set of floor-cell indexes (at most MAX_FLOOR_CELLS).
struct PaintSet {
    std::array<std::uint64_t, 4> words{};

    void Set(int i) { words[static_cast<std::size_t>(i >> 6)] |= std::uint64_t{1} << (i & 63); }
    bool Test(int i) const { return (words[static_cast<std::size_t>(i >> 6)] >> (i & 63)) & 1u; }
    int Count() const {
        int n = 0;
        for (auto w : words) n += std::popcount(w);
        return n;
    }
    bool operator==(const PaintSet&) const = default;
};

}  // namespace game
