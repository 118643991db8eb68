#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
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
// new slots while it runs: the slots live in pages of 64), released slots are taken again
// last-released first, and nothing is allocated once the pool has grown to the most values
// it held at once.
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
            index = size_++;
            if ((index & SLOT_IN_PAGE_MASK) == 0) pages_.push_back(std::make_unique<Slot[]>(SLOTS_PER_PAGE));
        }
        Slot& slot = At(index);
        slot.live = true;
        ++live_;
        return {index, slot.generation};
    }

    // Frees a live slot: its generation moves on first, so while the old value is reset
    // (a destructor may look things up) its id resolves no more.
    void Release(std::uint32_t index) {
        Slot& slot = At(index);
        assert(slot.live && "released twice");
        slot.live = false;
        if (++slot.generation == 0) slot.generation = 1;  // 0 is never a live generation
        --live_;
        free_.push_back(index);
        slot.value = T{};
    }

    // The value of a live slot with this generation; null for a stale or unknown id.
    T* Get(std::uint32_t index, std::uint32_t generation) {
        if (index >= size_) return nullptr;
        Slot& slot = At(index);
        return slot.live && slot.generation == generation ? &slot.value : nullptr;
    }
    const T* Get(std::uint32_t index, std::uint32_t generation) const {
        return const_cast<SlotPool*>(this)->Get(index, generation);
    }
    T* Get(SlotId id) { return Get(id.index, id.generation); }
    const T* Get(SlotId id) const { return Get(id.index, id.generation); }

    bool IsLive(std::uint32_t index, std::uint32_t generation) const { return Get(index, generation) != nullptr; }
    bool IsLive(std::uint32_t index) const { return index < size_ && At(index).live; }
    std::uint32_t Generation(std::uint32_t index) const { return At(index).generation; }

    // Any slot made so far, live or free, by index (for walking the pool).
    T& operator[](std::uint32_t index) { return At(index).value; }
    const T& operator[](std::uint32_t index) const { return At(index).value; }
    // Slots made so far; indexes run below it.
    std::uint32_t Size() const { return size_; }
    std::size_t LiveCount() const { return live_; }

    // Room for this many released slots without growing the free list.
    void Reserve(std::size_t count) { free_.reserve(count); }

private:
    static constexpr std::uint32_t SLOTS_PER_PAGE_BITS = 6;
    static constexpr std::uint32_t SLOTS_PER_PAGE = 1u << SLOTS_PER_PAGE_BITS;
    static constexpr std::uint32_t SLOT_IN_PAGE_MASK = SLOTS_PER_PAGE - 1;

    struct Slot {
        T value{};
        std::uint32_t generation = 1;
        bool live = false;
    };
    Slot& At(std::uint32_t index) { return pages_[index >> SLOTS_PER_PAGE_BITS][index & SLOT_IN_PAGE_MASK]; }
    const Slot& At(std::uint32_t index) const {
        return pages_[index >> SLOTS_PER_PAGE_BITS][index & SLOT_IN_PAGE_MASK];
    }

    std::vector<std::unique_ptr<Slot[]>> pages_;
    std::uint32_t size_ = 0;
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
};

}  // namespace engine
