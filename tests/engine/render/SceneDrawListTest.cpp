#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/core/Engine.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SceneDrawList.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiAtlas.hpp"
#include "engine/ui/UiCanvas.hpp"
#include "support/AllocationCounter.hpp"

namespace engine {
namespace {

// A 10 x 10 board of tiles with a ring of empty cells, a sponge with a face, paint bursts.
struct BoardScene : ::testing::Test {
    Engine engine;
    MeshLibrary library = MeshLibrary::Standard();
    SceneDrawList drawList{library};
    RenderQueue queue;
    MaterialPtr floor = std::make_shared<Material>("Floor");
    MaterialPtr cleared = std::make_shared<Material>("Clean");
    GameObject* sponge = nullptr;

    void SetUp() override {
        Scene& scene = engine.GetScene();
        floor->SetColor("_TopColor", {0.9f, 0.9f, 0.9f, 1});
        floor->SetColor("_FrontColor", {0.7f, 0.7f, 0.7f, 1});
        for (const char* slot : {"_TopColor", "_FrontColor", "_RightColor", "_RimColor"})
            cleared->SetColor(slot, {0, 0, 0, 0});
        GameObject& board = scene.CreateObject("Board");
        for (int r = -1; r <= 10; ++r)
            for (int c = -1; c <= 10; ++c) {
                GameObject& t = scene.CreateObject("Tile", &board);
                t.SetLocalPosition({static_cast<float>(c) + 0.5f, 0, static_cast<float>(-r)});
                const bool edge = r < 0 || c < 0 || r > 9 || c > 9;
                t.AddComponent<MeshRenderer>(edge ? "wall" : "tile", edge ? cleared : floor);
                if (!edge) scene.CreateObject("Particles", &t).AddComponent<ParticleSystem>("paint_burst");
            }
        sponge = &scene.CreateObject("Sponge");
        sponge->AddComponent<MeshRenderer>("sponge_default", floor);
        sponge->AddComponent<Animator>();
        scene.CreateObject("Hidden").AddComponent<MeshRenderer>("tile", floor).visible = false;
        queue.Reserve(1024);
        engine.Step(1.0f / 60.0f);
    }

    void Frame() {
        queue.Clear();
        drawList.Collect(engine.GetScene(), engine.GetTime().time, queue);
        queue.Finish();
    }
};

TEST_F(BoardScene, TenByTenBoardTakesFewBatches) {
    Frame();
    // Tiles, sponge, eyes, mouth, particles, the shadow: one batch each; cleared walls
    // and hidden renderers draw nothing.
    EXPECT_LE(queue.Batches().size(), 6u);
    int tiles = 0;
    for (const auto& b : queue.Batches())
        if (b.mesh == library.Find("tile")) tiles = static_cast<int>(b.count);
    EXPECT_EQ(tiles, 100);
    EXPECT_EQ(drawList.UnknownMeshCount(), 0);
    // A skin resolves to its own mesh; an unknown skin name to the sponge block.
    EXPECT_NE(library.Find("sponge_default"), library.Find("sponge"));
    EXPECT_EQ(library.Find("sponge_unknown"), library.Find("sponge"));
    // The skinned sponge still gets its face and its shadow.
    int eyes = 0, shadows = 0;
    for (const auto& b : queue.Batches()) {
        if (b.mesh == library.Find("face_eye")) eyes = static_cast<int>(b.count);
        if (b.mesh == library.Find("shadow")) shadows = static_cast<int>(b.count);
    }
    EXPECT_EQ(eyes, 2);
    EXPECT_EQ(shadows, 1);
}

// A board appearing plays every tile's paint burst at once, the busiest frame a level has:
// its triangles are what a software GL driver keeps per frame (and what a phone's GPU sets
// up), so they stay within a budget. Rounded confetti pieces made this frame 121,000.
TEST_F(BoardScene, EveryBurstFlyingAtOnceStaysWithinTheTriangleBudget) {
    Frame();
    long triangles = 0, particles = 0;
    for (const auto& b : queue.Batches()) {
        if (b.mesh < 0) continue;
        const MeshData& mesh = library.Build(b.mesh);
        triangles += static_cast<long>(mesh.indices.size() / 3) * b.count;
        if (b.mesh == library.Find("particle")) particles = b.count;
    }
    EXPECT_GE(particles, 500) << "the fixture is meant to fill the screen with confetti";
    EXPECT_LE(triangles, 30000) << particles << " pieces of confetti";
}

TEST_F(BoardScene, SteadyFramesDoNotAllocate) {
    // The interface is part of the scene: a canvas with a label over the board.
    GameObject& canvasObject = engine.GetScene().CreateObject("Canvas");
    auto& canvas = canvasObject.AddComponent<UiCanvas>();
    GameObject& label = engine.GetScene().CreateObject("Label", &canvasObject);
    label.AddComponent<RectTransform>();
    label.AddComponent<Image>();
    label.AddComponent<Text>("LEVEL 12");
    UiAtlas atlas;
    SpriteBatch sprites;
    sprites.Reserve(256);
    for (int i = 0; i < 3; ++i) {  // warm-up: caches see every mesh name
        engine.Step(1.0f / 60.0f);
        Frame();
    }
    sponge->GetComponent<Animator>()->SetTrigger("Front");  // a face reaction in progress
    const testing_support::AllocationCounter allocations;
    for (int i = 0; i < 30; ++i) {
        Frame();
        sprites.Clear();
        canvas.Draw(atlas, sprites);
    }
    EXPECT_EQ(allocations.Count(), 0);
}

TEST_F(BoardScene, ParticlesFlyOnlyWhileTheirEffectRuns) {
    Frame();
    const int particle = library.Find("particle");
    auto count = [&] {
        for (const auto& b : queue.Batches())
            if (b.mesh == particle) return static_cast<int>(b.count);
        return 0;
    };
    EXPECT_GT(count(), 0);  // every burst plays when its tile appears
    EXPECT_TRUE(drawList.Animating());
    for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60.0f);  // one second: all bursts are over
    Frame();
    EXPECT_EQ(count(), 0);
}

// A face blinks for a while after its last expression, and the draw list says it is animating
// while it may; then it rests and two frames a second apart are the same, byte for byte.
TEST_F(BoardScene, AFaceLeftAloneStopsBlinkingAndItsFramesRepeat) {
    sponge->GetComponent<Animator>()->SetTrigger("Front");
    const auto step = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) engine.Step(1.0f / 60.0f);
        Frame();
    };
    step(0.2f);
    EXPECT_TRUE(drawList.Animating()) << "an expression is being pulled";
    bool squeezed = false;
    const int eye = library.Find("face_eye");
    float openEye = 0.0f;
    for (int i = 0; i < 60 * 6; ++i) {
        step(1.0f / 60.0f);
        for (const auto& b : queue.Batches())
            if (b.mesh == eye) {
                const float height = glm::length(glm::vec3(queue.Instances()[b.first].model[2]));
                openEye = std::max(openEye, height);
                squeezed = squeezed || height < openEye * 0.9f;
            }
    }
    EXPECT_TRUE(squeezed) << "the face blinked in its first seconds";
    step(SceneDrawList::BLINKING_SECONDS);
    EXPECT_FALSE(drawList.Animating());
    const std::vector<MeshInstance> rested = queue.Instances();
    step(1.0f);
    EXPECT_FALSE(drawList.Animating());
    ASSERT_EQ(queue.Instances().size(), rested.size());
    EXPECT_EQ(std::memcmp(queue.Instances().data(), rested.data(), rested.size() * sizeof(MeshInstance)), 0);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The draw list keeps each object's world matrix between frames: whatever moved since, the
// object itself, a parent (also while the object was hidden), or a new object in a freed
// slot, the drawn matrix is the object's own.
TEST(SceneDrawListMatrices, FollowEveryMoveOfTheObjectAndItsParents) {
    Engine engine;
    Scene& scene = engine.GetScene();
    MeshLibrary library = MeshLibrary::Standard();
    SceneDrawList drawList{library};
    RenderQueue queue;
    auto floor = std::make_shared<Material>("Floor");
    GameObject& board = scene.CreateObject("Board");
    GameObject& row = scene.CreateObject("Row", &board);
    GameObject* tile = &scene.CreateObject("Tile", &row);
    tile->AddComponent<MeshRenderer>("tile", floor);
    GameObject& other = scene.CreateObject("Other");

    auto drawnMatchesScene = [&](const char* step) {
        queue.Clear();
        drawList.Collect(scene, 0.0, queue);
        queue.Finish();
        ASSERT_EQ(queue.Instances().size(), 1u) << step;
        const glm::mat4 drawn = queue.Instances()[0].model, expected = tile->LocalToWorldMatrix();
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                EXPECT_NEAR(drawn[c][r], expected[c][r], 1e-5f) << step << " [" << c << r << "]";
    };
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"first frame", [] {}},
        {"the tile moves",
         [&] {
             tile->SetLocalPosition({2, 0, -3});
         }},
        {"the tile turns and grows",
         [&] {
             tile->SetLocalEulerAngles({0, 90, 0});
             tile->SetLocalScale({1, 2, 1});
         }},
        {"the board moves",
         [&] {
             board.SetLocalPosition({0.5f, 1, 0});
         }},
        {"the row turns while the tile is hidden",
         [&] {
             tile->SetActive(false);
             drawList.Collect(scene, 0.0, queue);
             row.SetLocalEulerAngles({0, 0, 30});
             drawList.Collect(scene, 0.0, queue);
             tile->SetActive(true);
         }},
        {"the tile changes parent", [&] { tile->SetParent(&other, false); }},
        {"a new tile in the freed slot",
         [&] {
             const Vec3 at = tile->LocalPosition();
             scene.Destroy(*tile);
             scene.FlushDestroyed();
             tile = &scene.CreateObject("Tile", &board);
             tile->SetLocalPosition(at);
             tile->AddComponent<MeshRenderer>("tile", floor);
         }},
    };
    for (const auto& [name, change] : steps) {
        change();
        drawnMatchesScene(name);
        drawnMatchesScene(name);  // and again from the kept matrices
    }
}

}  // namespace
}  // namespace engine
