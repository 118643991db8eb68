/*
 * Keeps one process-wide count of allocations and lets each counter report its growth since that
 * counter was made. The preprocessor picks the source of the count: a hook in the sanitizer
 * runtime, or replaced global operators built on malloc and free. Counters hold only their
 * starting value, so several can overlap without disturbing each other.
 */
#include "support/AllocationCounter.hpp"

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TUMBLE_SANITIZER_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TUMBLE_SANITIZER_HOOKS 1
#endif
#endif

namespace {
// Initialised at compile time, so the operators below can count even while other files' static
// objects are being built. Relaxed order is enough, because no other data is published through the
// number.
std::atomic<long> allocations{0};
}

#ifdef TUMBLE_SANITIZER_HOOKS
// The sanitizer owns the allocation functions (and checks every new against its delete), so
// they stay as they are and its runtime reports each allocation instead.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));

namespace {
void InstallCounting() {
    // The function-local static makes the installation happen once, even if several threads create
    // counters; later calls only look at the stored result.
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks(
            [](const volatile void*, std::size_t) { allocations.fetch_add(1, std::memory_order_relaxed); },
            [](const volatile void*) {}) != 0;
    if (!installed) {  // a count that silently stayed at zero would prove nothing
        std::fputs("AllocationCounter: the sanitizer runtime refused the allocation hook\n", stderr);
        std::abort();
    }
}
}  // namespace
#else
namespace {
// Nothing to install here, as the replaced operators count from program start; the empty function
// keeps the constructor the same in both builds.
void InstallCounting() {}
}  // namespace

void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // A request for zero bytes must still yield a usable pointer, but malloc(0) may return null,
    // which would be taken here for a lack of memory.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n) {
    // Forwards to the single-object form, which does the counting; adding to the count here as
    // well would record each array twice.
    return operator new(n);
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept {
    return operator new(n, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
#endif

namespace testing_support {

AllocationCounter::AllocationCounter() {
    // Installed before the starting value is read, so the hook is in place for everything this
    // counter is meant to see.
    InstallCounting();
    start_ = Total();
}

long AllocationCounter::Count() const {
    return Total() - start_;
}

long AllocationCounter::Total() {
    return allocations.load(std::memory_order_relaxed);
}

}  // namespace testing_support
