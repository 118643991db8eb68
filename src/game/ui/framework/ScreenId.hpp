#pragma once
#include <string>

namespace game {

enum class ScreenId { None = -1, Main = 0, Congrat = 1 };

// "Main", "Congrat", "None"; the number for a value with no name.
std::string ScreenIdName(ScreenId id);

}  // namespace game
