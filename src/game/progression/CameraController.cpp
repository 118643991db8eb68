#include "game/progression/CameraController.hpp"

namespace game {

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

}  // namespace game
