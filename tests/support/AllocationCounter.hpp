#pragma once

namespace testing_support {

// Counts the program's heap allocations (every thread, malloc and new alike) from the moment
// it is made, so a test or a benchmark can show that a steady frame makes none. Under the
// sanitizers their runtime reports each allocation to a hook; in other builds the program's
// global allocation functions are replaced by counting ones.
class AllocationCounter {
public:
    AllocationCounter();
    // Allocations since this counter was made.
    long Count() const;
    // Allocations since the first counter of the program was made.
    static long Total();

private:
    long start_;
};

}  // namespace testing_support
