#pragma once
#include <cstdint>

namespace engine {

// The frame clock. Time is passed in (Engine::Step), never read from the system here.
struct Time {
    float deltaTime = 0.0f;          // this frame, scaled
    float unscaledDeltaTime = 0.0f;  // this frame, real time
    double time = 0.0;               // scaled seconds since start
    double realtimeSinceStartup = 0.0;
    float timeScale = 1.0f;
    std::uint64_t frameCount = 0;
};

}  // namespace engine
