#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace engine {

// Where a value of a SlotPool lives: its slot and the slot's generation when it was taken.
struct SlotId {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;
};

// Values in numbered slots, reached by slot index plus generation. Releasing a slot moves
// its generation on, so an id of what it held never resolves again, also once the slot
// holds something new. Values keep their address while the pool grows (a value may take
// new slots while it runs), released slots are taken again last-released first, and
// nothing is allocated once the pool has grown to the most values it held at once.
template <class T>
class SlotPool {
public:
    // A free slot, or a new one; its value is a fresh T (Release resets it).
    SlotId Acquire() {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& slot = slots_[index];
        slot.live = true;
        ++live_;
        return {index, slot.generation};
    }

    // Frees a live slot: its generation moves on first, so while the old value is reset
    // (a destructor may look things up) its id resolves no more.
    void Release(std::uint32_t index) {
        Slot& slot = slots_[index];
        assert(slot.live && "released twice");
        slot.live = false;
        if (++slot.generation == 0) slot.generation = 1;  // 0 is never a live generation
        --live_;
        free_.push_back(index);
        slot.value = T{};
    }

    // The value of a live slot with this generation; null for a stale or unknown id.
    T* Get(std::uint32_t index, std::uint32_t generation) {
        return IsLive(index, generation) ? &slots_[index].value : nullptr;
    }
    const T* Get(std::uint32_t index, std::uint32_t generation) const {
        return IsLive(index, generation) ? &slots_[index].value : nullptr;
    }
    T* Get(SlotId id) { return Get(id.index, id.generation); }
    const T* Get(SlotId id) const { return Get(id.index, id.generation); }

    bool IsLive(std::uint32_t index, std::uint32_t generation) const {
        return index < slots_.size() && slots_[index].live && slots_[index].generation == generation;
    }
    bool IsLive(std::uint32_t index) const { return index < slots_.size() && slots_[index].live; }
    std::uint32_t Generation(std::uint32_t index) const { return slots_[index].generation; }

    // Any slot made so far, live or free, by index (for walking the pool).
    T& operator[](std::uint32_t index) { return slots_[index].value; }
    const T& operator[](std::uint32_t index) const { return slots_[index].value; }
    // Slots made so far; indexes run below it.
    std::uint32_t Size() const { return static_cast<std::uint32_t>(slots_.size()); }
    std::size_t LiveCount() const { return live_; }

    // Room for this many released slots without growing the free list.
    void Reserve(std::size_t count) { free_.reserve(count); }

private:
    struct Slot {
        T value{};
        std::uint32_t generation = 1;
        bool live = false;
    };
    std::deque<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
};

}  // namespace engine
