#pragma once
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

// Appends `value`, keeping at least the newest `keep` entries: once the list holds twice as
// many, the older half goes in one step. For records a long run would grow without end.
template <typename T>
void PushRecent(std::vector<T>& list, T value, std::size_t keep) {
    if (keep > 0 && list.size() >= 2 * keep)
        list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(list.size() - keep + 1));
    list.push_back(std::move(value));
}

}  // namespace engine
