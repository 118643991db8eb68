/*
 * Checks how a board's size becomes a fit size and how that number picks the camera's place from a
 * table. FitSize needs no scene, while SetConfigForNextChunk moves the camera object that the
 * controller finds by its id.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "game/progression/CameraController.hpp"

namespace game {
namespace {

TEST(CameraControllerTest, TheFitSizeCountsOddWidthsUpAndTallBoardsByTheirRows) {
    struct Case {
        int columns, rows, fit;
    };
    // Five columns give 3, half the width rounded up. A 4x14 board would need 2 for its width, but
    // its 14 rows lift it to 5; 13 rows still fit in 4, as 8x13 shows.
    const Case cases[] = {
        {1, 3, 1},  {4, 4, 2},  {5, 5, 3},   {6, 6, 3},   {7, 4, 4}, {8, 13, 4},
        {9, 10, 5}, {4, 14, 5}, {12, 10, 6}, {13, 13, 7}, {0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CameraController::FitSize(c.columns, c.rows), c.fit) << c.columns << "x" << c.rows;
}

TEST(CameraControllerTest, TheFirstRowThatServesTheFitSizePlacesTheCamera) {
    struct Case {
        std::vector<CameraFOVs> rows;
        int fit;
        engine::Vec3 at;
    };
    // The first number is the largest fit size a row serves: 1 and 2 take the first row, 3 the
    // second, 4 the third. The other two become y and z, with x set to 0.
    const std::vector<CameraFOVs> three = {{2, 7, -4}, {3, 9, -5}, {4, 11, -6}};
    const Case cases[] = {
        {three, 1, {0, 7, -4}},
        {three, 2, {0, 7, -4}},
        {three, 3, {0, 9, -5}},
        {three, 4, {0, 11, -6}},
        {three, 9, {0, 11, -6}},            // past the table: its last row
        {{{5, 20, -10}}, 1, {0, 20, -10}},  // one row serves every board
        {{}, 3, {1, 2, 3}},                 // no rows: the camera stays
    };
    for (const Case& c : cases) {
        engine::Engine engine;
        auto& camera = engine.GetScene().CreateObject("MainCamera");
        // Unlike any row's place, so an empty table that moved the camera would show.
        camera.SetPosition({1, 2, 3});
        auto& controller = engine.GetScene().CreateObject("Managers").AddComponent<CameraController>();
        controller.mainCamera = camera.Id();
        controller._configs = c.rows;
        controller.SetConfigForNextChunk(c.fit);
        EXPECT_EQ(camera.Position(), c.at) << c.fit;
        EXPECT_EQ(controller.LastMaxX(), c.fit);
    }
}

}  // namespace
}  // namespace game
