#include "game/progression/CameraController.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "game/board/Chunk.hpp"
#include "game/progression/CameraResize.hpp"

namespace game {

namespace {

// Rows of a board seen from the camera take about this much of a column's width on the
// screen per row, against a portrait play area: a board deeper than this ratio is limited
// by the play area's height rather than its width.
constexpr float ROW_WEIGHT = 0.6f;

}  // namespace

int CameraController::FitSize(int columns, int rows) {
    const float width = std::max(static_cast<float>(columns), static_cast<float>(rows) * ROW_WEIGHT);
    return static_cast<int>(std::ceil(width * 0.5f));
}

void CameraController::SetConfigForNextChunk(int nextMaxX) {
    lastMaxX = nextMaxX;
    if (_configs.empty()) return;
    const CameraFOVs* row = nullptr;
    for (const auto& c : _configs) {
        if (c.maxX >= nextMaxX) {
            row = &c;
            break;
        }
    }
    if (!row) row = &_configs.back();
    if (auto* camera = GetScene().Find(mainCamera)) camera->SetPosition({0.0f, row->ypos, row->zpos});
}

void CameraController::FrameChunk(const Chunk& board) {
    SetConfigForNextChunk(FitSize(board.Columns(), board.Rows()));
    engine::GameObject* camera = GetScene().Find(mainCamera);
    CameraResize* resize = camera ? camera->GetComponent<CameraResize>() : nullptr;
    if (!resize) return;
    // Cell (r, c) has its centre at the board's origin + (c + 0.5, 0, -r).
    const engine::Vec3 origin = board.Owner().Position();
    const auto rows = static_cast<float>(board.Rows()), columns = static_cast<float>(board.Columns());
    const float widen = std::max(0.0f, MIN_FRAME_WIDTH - columns) * 0.5f;
    resize->SetFrame({origin.x - widen, 0.0f, origin.z - rows + 0.5f},
                     {origin.x + columns + widen, FRAME_HEIGHT, origin.z + 0.5f});
}

}  // namespace game
