#pragma once
#include <vector>

#include "engine/core/SceneSingleton.hpp"

namespace game {

class Chunk;

// One camera placement for boards up to a fit size.
struct CameraFOVs {
    int maxX = 0;
    float ypos = 0.0f;
    float zpos = 0.0f;
};

// Places the game camera for each new board from a table ordered by the boards' fit size,
// and hands the board's frame to the camera's `CameraResize`, which keeps it in sight.
class CameraController : public engine::Manager<CameraController> {
public:
    static constexpr std::string_view TYPE_NAME = "CameraController";
    // How high the frame of a board reaches: the sponge standing on any of its cells.
    static constexpr float FRAME_HEIGHT = 2.0f;
    // The narrowest frame: the first, tiny boards are not blown up to the screen's width.
    static constexpr float MIN_FRAME_WIDTH = 5.0f;

    engine::ObjectId mainCamera;
    std::vector<CameraFOVs> _configs;

    // The fit size of a board: half the width, in whole columns rounded up, of the
    // narrowest portrait frame that holds it, so tall boards count by their rows too.
    static int FitSize(int columns, int rows);

    void SetConfigForNextChunk(int nextMaxX);
    // A new board: the camera row for its fit size, and its frame for the camera.
    void FrameChunk(const Chunk& board);
    int LastMaxX() const { return lastMaxX; }

private:
    int lastMaxX = -1;
};

}  // namespace game
