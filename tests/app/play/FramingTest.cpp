// The framing of every shipped level on five screen shapes: the board, and the sponge standing
// on any of its edge cells, inside the play area (the screen between the main screen's top
// and bottom rows and the kit's banner), and a board of six or more columns filling most of
// its width or height.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/play/Framing.hpp"
#include "app/scene/Content.hpp"
#include "app/scene/MainScene.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "game/board/Chunk.hpp"
#include "game/progression/CameraController.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/publisher/ConsentDialog.hpp"
#include "game/publisher/DemoAdNetwork.hpp"
#include "game/publisher/KitOverlayView.hpp"

namespace app {
namespace {

// The size goes to PlayAreaOf, FrameBoard and ProjectedBox as the screen; the name only labels
// failures and the printed summary.
struct Shape {
    const char* name;
    engine::Vec2 size;
};
// Phones 9:19.5, 9:16 and 9:20, a landscape phone and a desktop page.
const Shape SHAPES[] = {
    {"390x844", {390, 844}}, {"360x640", {360, 640}},   {"412x915", {412, 915}},
    {"844x390", {844, 390}}, {"1280x800", {1280, 800}},
};

// True when r lies within the area on all four sides, each side compared on its own. The slack
// absorbs rounding in the projection: in an area ending at x = 390, a box reaching 390.4 still
// counts as inside and one reaching 390.6 does not.
bool Inside(const engine::Rect& r, const engine::Rect& area) {
    constexpr float SLACK = 0.5f;  // half a pixel
    return r.x >= area.x - SLACK && r.y >= area.y - SLACK && r.x + r.w <= area.x + area.w + SLACK &&
           r.y + r.h <= area.y + area.h + SLACK;
}

// Builds the scene once, then takes the levels one by one: copy the template, generate its tiles,
// hand it to the camera, and project the same board on each screen shape.
TEST(FramingTest, EveryShippedLevelIsInSightAndUsesThePlayAreaOnEveryScreenShape) {
    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();
    BuildMainScene(scene, DefaultSceneOptions());
    engine.Step(1.0f / 60.0f);
    // The kit's banner strip, where the game draws it.
    game::DemoAdNetwork network{game::DemoAdNetwork::Settings{}};
    game::ConsentDialog dialog(game::ConsentDialog::Hooks{[](const std::string& k) { return k; }, {}, {}, {}, {}});
    game::KitOverlayView kit(game::KitOverlayView::CreateCanvas(scene), network, dialog);

    auto* flow = game::ChunkManager::Instance();
    auto* cameras = game::CameraController::Instance();
    ASSERT_TRUE(flow && cameras);
    // A copy of the list, so adding the bonus levels leaves the manager's own list as it was.
    std::vector<engine::ObjectId> templates = flow->allChunks;
    templates.insert(templates.end(), flow->_bonusChunks.begin(), flow->_bonusChunks.end());
    // Pins the number of shipped levels. It also keeps the test from passing on an empty or
    // shortened list, and has to change whenever a level is added or removed.
    ASSERT_EQ(templates.size(), 275u);

    // Extremes for one screen shape over the boards that count. The minima start far above any
    // real share and the maximum at 0, so the first board replaces them all.
    struct Figures {
        float minFill = 1e9f, minWidthFill = 1e9f, maxWidthFill = 0;
        std::string leastFilled;
        engine::Rect area;
    };
    std::vector<Figures> figures(std::size(SHAPES));
    for (engine::ObjectId id : templates) {
        engine::GameObject& copy = scene.Instantiate(*scene.Find(id), nullptr);
        copy.SetActive(true);
        auto* board = copy.GetComponent<game::Chunk>();
        ASSERT_NE(board, nullptr);
        board->GenerateChunk();
        ASSERT_TRUE(board->IsBuilt()) << board->LevelName();
        // FrameBoard below takes no board, so this call has to come first to say which one is
        // framed. It runs once per level, FrameBoard once per screen.
        cameras->FrameChunk(*board);
        const engine::Vec3 o = copy.Position();
        const int rows = board->Rows(), columns = board->Columns();
        const std::string name = board->LevelName() + " (" + std::to_string(columns) + "x" + std::to_string(rows) + ")";
        for (std::size_t s = 0; s < std::size(SHAPES); ++s) {
            const Shape& shape = SHAPES[s];
            const engine::Rect area = PlayAreaOf(scene, shape.size);
            FrameBoard(scene, shape.size, area);
            // Cell (r, c) spans x from o.x + c and z around o.z - r.
            const auto rowsF = static_cast<float>(rows), columnsF = static_cast<float>(columns);
            // The flat floor of the board at height 0. With 5 rows and o.z = 0 the row centres run
            // from 0 to -4, so the box spans z from -4.5 to 0.5.
            const engine::Rect boardRect =
                ProjectedBox(scene, shape.size, {o.x, 0, o.z - rowsF + 0.5f}, {o.x + columnsF, 0, o.z + 0.5f});
            EXPECT_TRUE(Inside(boardRect, area)) << name << " on " << shape.name;
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < columns; ++c) {
                    // Of a board of 6 by 8 cells, 24 lie on the edge. Edge cells with no tile, or
                    // with one that cannot be painted, are passed over.
                    const bool edge = r == 0 || c == 0 || r == rows - 1 || c == columns - 1;
                    if (!edge || !board->TileAt(r, c) || !board->TileAt(r, c)->CanPaintThisTile()) continue;
                    const auto x = o.x + static_cast<float>(c), z = o.z - static_cast<float>(r);
                    // The cell's footprint raised to FRAME_HEIGHT. A raised block can project
                    // beyond the flat board, so the check of boardRect alone would not cover it.
                    const engine::Rect block = ProjectedBox(scene, shape.size, {x, 0, z - 0.5f},
                                                            {x + 1, game::CameraController::FRAME_HEIGHT, z + 0.5f});
                    EXPECT_TRUE(Inside(block, area))
                        << name << " on " << shape.name << ": the sponge on " << r << "," << c;
                }
            }
            // Narrower boards have passed the sight checks by now; they only skip the fill rule
            // and the figures.
            if (columns < 6) continue;
            Figures& f = figures[s];
            f.area = area;
            // The better filled direction decides: a board taking 80% of the width and 50% of the
            // height has a fill of 0.8 and passes.
            const float widthFill = boardRect.w / area.w, fill = std::max(widthFill, boardRect.h / area.h);
            EXPECT_GE(fill, 0.75f) << name << " on " << shape.name;
            if (fill < f.minFill) {
                f.minFill = fill;
                f.leastFilled = name;
            }
            f.minWidthFill = std::min(f.minWidthFill, widthFill);
            f.maxWidthFill = std::max(f.maxWidthFill, widthFill);
        }
        // The copy goes in the round that made it, so 275 boards do not pile up in the scene.
        scene.Destroy(copy);
        engine.Step(1.0f / 60.0f);
    }
    // A summary for the reader, not a check; a share of 0.75 prints as 75%.
    for (std::size_t s = 0; s < std::size(SHAPES); ++s)
        std::printf(
            "%-9s play area y %.0f..%.0f: boards of 6+ columns fill %.0f%% of it at least (%s); %.0f..%.0f%% of its "
            "width\n",
            SHAPES[s].name, figures[s].area.y, figures[s].area.y + figures[s].area.h, figures[s].minFill * 100,
            figures[s].leastFilled.c_str(), figures[s].minWidthFill * 100, figures[s].maxWidthFill * 100);
}

}  // namespace
}  // namespace app
