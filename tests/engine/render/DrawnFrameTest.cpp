#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/DrawPacer.hpp"
#include "engine/render/DrawnFrame.hpp"
#include "engine/render/Texture.hpp"
#include "support/AllocationCounter.hpp"

namespace engine {
namespace {

// A small frame: two tiles, one front-layer tree, a text quad from a run-time texture.
struct Frame {
    RenderQueue world, front;
    SpriteBatch sprites;
    glm::mat4 camera{1.0f};
    int width = 390, height = 844;
    std::shared_ptr<Texture> glyphs = Texture::Make(Bitmap{4, 4, std::vector<std::uint8_t>(64, 0)});

    Frame() {
        MeshInstance tile{};
        tile.model = glm::mat4(1.0f);
        tile.colors[0] = {0.9f, 0.9f, 0.9f, 1.0f};
        world.Add(1, tile);
        tile.model[3].x = 1.0f;
        world.Add(1, tile);
        front.Add(2, tile);
        world.Finish();
        front.Finish();
        sprites.AddQuad({10, 10, 100, 40}, {0, 0, 1, 1}, {1, 1, 1, 1});
        sprites.SetTexture(glyphs.get());
        sprites.AddQuad({10, 60, 100, 40}, {0, 0, 1, 1}, {0, 0, 0, 1}, true);
    }
    DrawnFrame::View View() const { return {world, front, sprites, camera, width, height}; }
};

struct Change {
    std::string name;
    std::function<void(Frame&)> apply;
};

void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

class DrawnFrameChange : public ::testing::TestWithParam<Change> {};

// Whatever changes on the screen, the frame differs from the one kept; the same frame again
// does not.
TEST_P(DrawnFrameChange, IsSeen) {
    Frame frame;
    DrawnFrame drawn;
    EXPECT_TRUE(drawn.Differs(frame.View())) << "nothing was drawn yet";
    drawn.Keep(frame.View());
    EXPECT_FALSE(drawn.Differs(frame.View()));
    GetParam().apply(frame);
    EXPECT_TRUE(drawn.Differs(frame.View()));
    drawn.Keep(frame.View());
    EXPECT_FALSE(drawn.Differs(frame.View()));
    drawn.Forget();
    EXPECT_TRUE(drawn.Differs(frame.View()));
}

// Rebuilds a queue with one instance moved or recoloured, or one more.
void Rebuild(RenderQueue& queue, const std::function<void(MeshInstance&, int)>& edit, int count = 2, int mesh = 1) {
    queue.Clear();
    for (int i = 0; i < count; ++i) {
        MeshInstance m{};
        m.model = glm::mat4(1.0f);
        m.model[3].x = static_cast<float>(i);
        m.colors[0] = {0.9f, 0.9f, 0.9f, 1.0f};
        edit(m, i);
        queue.Add(mesh, m);
    }
    queue.Finish();
}

INSTANTIATE_TEST_SUITE_P(
    DrawnFrame, DrawnFrameChange,
    ::testing::Values(Change{"TileMoved",
                             [](Frame& f) {
                                 Rebuild(f.world,
                                         [](MeshInstance& m, int i) { m.model[3].y += 0.01f * static_cast<float>(i); });
                             }},
                      Change{"TilePainted",
                             [](Frame& f) {
                                 Rebuild(f.world, [](MeshInstance& m, int i) {
                                     if (i == 1) m.colors[0].r = 0.2f;
                                 });
                             }},
                      Change{"TileAdded",
                             [](Frame& f) {
                                 Rebuild(
                                     f.world, [](MeshInstance&, int) {}, 3);
                             }},
                      Change{"OtherMesh",
                             [](Frame& f) {
                                 Rebuild(
                                     f.world, [](MeshInstance&, int) {}, 2, 3);
                             }},
                      Change{"FrontLayerMoved",
                             [](Frame& f) {
                                 Rebuild(
                                     f.front, [](MeshInstance& m, int) { m.model[3].z = 2.0f; }, 1, 2);
                             }},
                      Change{"LabelRecoloured",
                             [](Frame& f) {
                                 f.sprites.Clear();
                                 f.sprites.AddQuad({10, 10, 100, 40}, {0, 0, 1, 1}, {1, 1, 1, 0.5f});
                                 f.sprites.SetTexture(f.glyphs.get());
                                 f.sprites.AddQuad({10, 60, 100, 40}, {0, 0, 1, 1}, {0, 0, 0, 1}, true);
                             }},
                      Change{"QuadDropped",
                             [](Frame& f) {
                                 f.sprites.Clear();
                                 f.sprites.AddQuad({10, 10, 100, 40}, {0, 0, 1, 1}, {1, 1, 1, 1});
                             }},
                      Change{"GlyphAddedToTexture",
                             [](Frame& f) {
                                 f.glyphs->MarkRegion({0, 0, 2, 2});
                             }},
                      Change{"TextureReplaced",
                             [](Frame& f) {
                                 f.glyphs->SetPixels(Bitmap{4, 4, std::vector<std::uint8_t>(64, 9)});
                             }},
                      Change{"OtherTexture",
                             [](Frame& f) {
                                 f.glyphs = Texture::Make(Bitmap{4, 4, std::vector<std::uint8_t>(64, 0)});
                                 f.sprites.Clear();
                                 f.sprites.AddQuad({10, 10, 100, 40}, {0, 0, 1, 1}, {1, 1, 1, 1});
                                 f.sprites.SetTexture(f.glyphs.get());
                                 f.sprites.AddQuad({10, 60, 100, 40}, {0, 0, 1, 1}, {0, 0, 0, 1}, true);
                             }},
                      Change{"CameraMoved", [](Frame& f) { f.camera[3].x = 0.5f; }},
                      Change{"Resized", [](Frame& f) { f.width = 844; }}),
    [](const ::testing::TestParamInfo<Change>& param) { return param.param.name; });

TEST(DrawnFrame, KeepingASteadyFrameDoesNotAllocate) {
    Frame frame;
    DrawnFrame drawn;
    drawn.Keep(frame.View());
    testing_support::AllocationCounter allocations;
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(drawn.Differs(frame.View()));
        drawn.Keep(frame.View());
    }
    EXPECT_EQ(allocations.Count(), 0);
}

// Frames at 60 a second: the pacer draws every frame until the grace has passed since the
// last change, then none; a change or an invalidation draws at once and starts the grace again.
TEST(DrawPacer, DrawsThroughTheGraceThenOnlyChanges) {
    DrawPacer pacer;
    double now = 0.0;
    int drawn = 0;
    const auto run = [&](double seconds, bool changed) {
        drawn = 0;
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            now += 1.0 / 60.0;
            drawn += pacer.Decide(changed && i == 0, now) ? 1 : 0;
        }
    };
    run(2.0, false);
    const int grace = static_cast<int>(DrawPacer::GRACE_SECONDS * 60.0);
    EXPECT_NEAR(drawn, grace, 1) << "the first frame starts a grace";
    EXPECT_TRUE(pacer.Quiet(now));
    run(5.0, false);
    EXPECT_EQ(drawn, 0);
    run(1.0, true);
    EXPECT_NEAR(drawn, grace, 1);
    pacer.Invalidate();
    EXPECT_FALSE(pacer.Quiet(now)) << "input draws the next frame";
    run(1.0, false);
    EXPECT_NEAR(drawn, grace, 1);
    EXPECT_NEAR(static_cast<double>(pacer.FramesDrawn()), 3.0 * grace, 3.0);
}

}  // namespace
}  // namespace engine
