/*
 * Tests SlotPool, which hands out ids made of a slot index and a generation. Releasing a slot
 * resets its value and makes the old id resolve to null, and the next Acquire takes the slot again
 * under another generation. The tests cover stale ids, the order of reuse, and values that must
 * neither move nor be found while they are being reset.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SlotPool.hpp"

namespace {

using engine::SlotId;
using engine::SlotPool;

TEST(SlotPoolTest, AStaleIdNeverResolvesAndReuseMovesTheGenerationOn) {
    SlotPool<std::string> pool;
    const SlotId a = pool.Acquire();
    pool[a.index] = "first";
    ASSERT_NE(pool.Get(a), nullptr);
    EXPECT_EQ(*pool.Get(a), "first");
    pool.Release(a.index);
    EXPECT_EQ(pool.Get(a), nullptr);
    EXPECT_EQ(pool[a.index], "") << "a released value is reset";

    const SlotId b = pool.Acquire();  // the same slot, taken again
    EXPECT_EQ(b.index, a.index);
    EXPECT_NE(b.generation, a.generation);
    pool[b.index] = "second";
    EXPECT_EQ(pool.Get(a), nullptr) << "the old id does not see the new value";
    EXPECT_EQ(*pool.Get(b), "second");
    EXPECT_EQ(pool.Get(b.index + 1, b.generation), nullptr) << "an index never made";
    EXPECT_EQ(pool.Get(SlotId{}), nullptr) << "the empty id";
}

TEST(SlotPoolTest, ReleasedSlotsAreTakenBackLastFirstAndWarmUseAddsNoSlots) {
    SlotPool<int> pool;
    std::vector<SlotId> ids;
    for (int i = 0; i < 8; ++i) ids.push_back(pool.Acquire());
    pool.Release(ids[2].index);
    pool.Release(ids[5].index);
    EXPECT_EQ(pool.LiveCount(), 6u);
    // Slot 2 was released first and slot 5 last, so 5 comes back first.
    EXPECT_EQ(pool.Acquire().index, ids[5].index);
    EXPECT_EQ(pool.Acquire().index, ids[2].index);
    // Churn below the peak: the slots made so far are enough.
    for (int round = 0; round < 100; ++round) {
        // Releases by bare index, which works because the eight slots are exactly 0 to 7 and all
        // of them are live again at the start of each round.
        for (int i = 0; i < 8; ++i) pool.Release(static_cast<std::uint32_t>(i));
        for (int i = 0; i < 8; ++i) pool.Acquire();
    }
    EXPECT_EQ(pool.Size(), 8u);
    EXPECT_EQ(pool.LiveCount(), 8u);
}

TEST(SlotPoolTest, AValueKeepsItsAddressAndIsGoneForLookupsWhileItIsReset) {
    // A value whose destructor looks itself up, as a scene object's components may.
    struct Probe {
        SlotPool<std::unique_ptr<Probe>>* pool = nullptr;
        SlotId self;
        bool* sawItself = nullptr;
        ~Probe() {
            // The null check lets a probe that was never wired to a pool be destroyed without a
            // lookup.
            if (pool) *sawItself = pool->Get(self) != nullptr;
        }
    };
    SlotPool<std::unique_ptr<Probe>> pool;
    const SlotId first = pool.Acquire();
    // This is the address of the stored pointer inside the pool, not of a Probe, so it shows
    // whether growth moves the slots.
    std::unique_ptr<Probe>* address = &pool[first.index];
    for (int i = 0; i < 1000; ++i) pool.Acquire();  // growing does not move the first value
    EXPECT_EQ(&pool[first.index], address);
    // Starts as true so that the final check passes only if the destructor really ran during
    // Release and its lookup found nothing.
    bool sawItself = true;
    auto probe = std::make_unique<Probe>();
    probe->pool = &pool;
    probe->self = first;
    probe->sawItself = &sawItself;
    pool[first.index] = std::move(probe);
    pool.Release(first.index);
    EXPECT_FALSE(sawItself);
}

}  // namespace
