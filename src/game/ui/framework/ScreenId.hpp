#pragma once

namespace game {

enum class ScreenId { None = -1, Main = 0, Congrat = 1 };

}  // namespace game
