#pragma once
#include <array>
#include <cassert>
#include <cstddef>

namespace engine {

// A list of at most N values held inside its owner: a component copied from a template
// copies it without allocating.
template <class T, std::size_t N>
class InlineList {
public:
    // False (and asserted in debug builds) when the list is full.
    bool push_back(const T& value) {
        assert(size_ < N && "InlineList is full");
        if (size_ >= N) return false;
        items_[size_++] = value;
        return true;
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return items_[i]; }
    const T& operator[](std::size_t i) const { return items_[i]; }
    T* begin() { return items_.data(); }
    T* end() { return items_.data() + size_; }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + size_; }

private:
    std::array<T, N> items_{};
    std::size_t size_ = 0;
};

}  // namespace engine
