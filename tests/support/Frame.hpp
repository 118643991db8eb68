#pragma once

namespace testing_support {

// One frame at sixty a second: the step the tests advance the engine by.
inline constexpr float FRAME = 1.0f / 60.0f;

}  // namespace testing_support
