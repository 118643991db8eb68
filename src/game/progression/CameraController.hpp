#pragma once
#include <vector>

#include "engine/core/SceneSingleton.hpp"

namespace game {

// One camera placement for boards up to a half-width.
struct CameraFOVs {
    int maxX = 0;
    float ypos = 0.0f;
    float zpos = 0.0f;
};

// Places the game camera for each new board from a table ordered by board half-width.
class CameraController : public engine::Manager<CameraController> {
public:
    static constexpr std::string_view TYPE_NAME = "CameraController";

    engine::ObjectId mainCamera;
    std::vector<CameraFOVs> _configs;

    void SetConfigForNextChunk(int nextMaxX);
    int LastMaxX() const { return lastMaxX; }

private:
    int lastMaxX = -1;
};

}  // namespace game
