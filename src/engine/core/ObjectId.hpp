#pragma once
#include <cstdint>
#include <functional>

namespace engine {

// A generation-checked reference to a scene object: the slot index plus the slot's
// generation when the object was made. A destroyed object's id never resolves again.
struct ObjectId {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;

    bool IsNone() const { return index == UINT32_MAX; }
    bool operator==(const ObjectId&) const = default;
};

inline constexpr ObjectId NO_OBJECT{};

}  // namespace engine

template <>
struct std::hash<engine::ObjectId> {
    std::size_t operator()(const engine::ObjectId& id) const noexcept {
        const std::uint64_t v = (static_cast<std::uint64_t>(id.generation) << 32) ^ id.index;
        return static_cast<std::size_t>(v ^ (v >> 32));  // size_t may be 32 bits (wasm)
    }
};
