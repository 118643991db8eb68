/*
 * Plays real levels through GameFixture and checks what CharacterManager does with the block: roll
 * timing, landing position, face, nod, haptics and the special picture sponge. StartGame builds a
 * game from text rows in which S marks the start cell, and Play feeds it moves by letter. The
 * block covers one cell when standing and two when lying, so the comments below trace the cells
 * after each move. Expected places are read from the live board and scene rather than written as
 * coordinates.
 */
#include "engine/core/Haptics.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "engine/render/RenderQueue.hpp"
#include "engine/render/SceneDrawList.hpp"
#include "game/board/Chunk.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/sponge/CharacterManager.hpp"
#include "game/sponge/Game.hpp"
#include "game/ui/popups/VibroController.hpp"
#include "support/GameFixture.hpp"

using namespace game;
using testing_support::GameFixture;
using testing_support::Level;

namespace {

// The accessors look everything up afresh on each call. Some tests start several games in one
// body, and a pointer kept from an earlier game must not be used in the next.
class CharacterManagerTest : public GameFixture {
protected:
    CharacterManager& Sponge() { return *CharacterManager::Instance(); }
    Game& TheGame() { return *Scene().FindRoot("Game")->GetComponent<Game>(); }
    engine::GameObject& Root() { return *Scene().Find(Sponge().spongesRoot); }
    // Gives an empty text when no face has been played yet, which the nod test relies on.
    std::string LastFace() {
        const auto& fired = Sponge().currentSponge().spongeAnimator->FiredTriggers();
        return fired.empty() ? "" : fired.back();
    }
};

TEST_F(CharacterManagerTest, RollsSpeedUpAndTheCooldownAlwaysOutlastsTheRoll) {
    // Traced on cells 0 to 7: standing on 0, lying on 1-2, standing on 3, lying on 4-5, standing
    // on 6. The fifth move would need cells 7-8 and is refused, and the last one rolls back onto
    // 4-5.
    StartGame({Level({"S#######"})});
    struct Step {
        char move;
        bool accepted;
        float roll;
        float cooldown;
    };
    // Right, right, right, a refused left at the far end, then right again... from the far end.
    const Step steps[] = {{'R', true, 0.15f, 0.25f}, {'R', true, 0.14f, 0.2f},  {'R', true, 0.14f, 0.16f},
                          {'R', true, 0.14f, 0.16f}, {'R', false, 0.0f, 0.16f}, {'L', true, 0.15f, 0.25f}};
    for (const auto& s : steps) {
        Play(std::string(1, s.move));
        const auto& h = TheGame().LastHandled();
        ASSERT_TRUE(h.has_value());
        EXPECT_EQ(h->accepted, s.accepted) << s.move;
        EXPECT_NEAR(h->cooldown, s.cooldown, 1e-5) << s.move;
        // A refused move starts no roll, so its roll column is a filler and is not compared.
        if (s.accepted) {
            EXPECT_NEAR(Sponge().LastRollDuration(), s.roll, 1e-5) << s.move;
            // The margin gets as small as 0.02 s, with a cooldown of 0.16 against a roll of 0.14.
            // A shorter cooldown would let a move in while the block is still turning.
            EXPECT_LT(Sponge().LastRollDuration(), h->cooldown);
        }
    }
}

TEST_F(CharacterManagerTest, TheBlockLandsExactlyOnTheNewCells) {
    StartGame({Level({"######", "######", "##S###", "######", "######", "######"})});
    auto* board = ChunkManager::Instance()->CurrentChunk();
    auto cell = [&](int r, int c) { return board->TileAt(r, c)->CachedTransform().Position(); };
    // At the start the root cube is the lower one, so the root sits one unit above its tile.
    EXPECT_NEAR(glm::distance(Root().Position(), cell(2, 2) + engine::Vec3(0, 1, 0)), 0.0f, 1e-4);
    Play("R");  // lying on (2, 3), (2, 4): the root is over (2, 3)
    EXPECT_NEAR(glm::distance(Root().Position(), cell(2, 3) + engine::Vec3(0, 1, 0)), 0.0f, 1e-4);
    Play("R");  // standing on (2, 5): the root cube is now on top
    EXPECT_NEAR(glm::distance(Root().Position(), cell(2, 5) + engine::Vec3(0, 2, 0)), 0.0f, 1e-4);
    // The root cube was on top before this roll, so it swings to the farther of the two cells, row
    // 4 and not row 3.
    Play("D");  // lying on (3, 5), (4, 5)
    EXPECT_NEAR(glm::distance(Root().Position(), cell(4, 5) + engine::Vec3(0, 1, 0)), 0.0f, 1e-4);
}

TEST_F(CharacterManagerTest, TheFaceNamesTheMarkerThatEndsUpLowest) {
    const std::pair<const char*, const char*> cases[] = {
        {"R", "Right"}, {"L", "Left"}, {"U", "Top"}, {"D", "Bottom"}, {"RR", "Back"},
    };
    for (auto [moves, face] : cases) {
        // A new game for each case puts the block back at row 2, column 2, with two free cells on
        // every side, and keeps the previous face from being taken for the new one.
        StartGame({Level({"#######", "#######", "##S####", "#######", "#######"})});
        Play(moves);
        EXPECT_EQ(LastFace(), face) << moves;
        if (std::string(moves).size() > 1) continue;  // standing on its top cube, the lowest marker is at 0
        int below = 0;
        // Adds one for each marker below zero; the comparison counts as 0 or 1.
        for (const auto& m : Sponge().checkGo) below += Scene().Find(m.go)->Position().y < 0.0f;
        EXPECT_EQ(below, 1) << "exactly one marker points down after " << moves;
    }
}

TEST_F(CharacterManagerTest, TheNodTiltsBackAndChangesNothing) {
    StartGame({Level({"S#"})});
    const auto before = Root().Position();
    // There is no cell to the left of the start, so the swipe is refused and answered with a nod.
    Swipe(engine::SwipeDirection::Left);
    Frames(4);  // half way through the nod
    // The tilt is read from the manager's own object, while the position checks use the sponge
    // root. The absolute value leaves the direction of the tilt open.
    EXPECT_GT(std::abs(Scene().FindRoot("CharacterManager")->EulerAngles().z), 1.0f);
    Frames(20);
    EXPECT_NEAR(glm::distance(Root().Position(), before), 0.0f, 1e-4);
    EXPECT_TRUE(LastFace().empty()) << "a nod plays no face";
}

TEST_F(CharacterManagerTest, HapticsFollowTheVibrationSwitch) {
    StartGame({Level({"S###"})});
    // The counts are static and outlive a game. Clearing them after the start leaves out anything
    // played while the level was set up.
    engine::Haptics::ResetCounts();
    Play("RL");  // a roll and, from (0, 1)-(0, 2) back left, a roll
    Play("LL");  // standing at 0: refused
    // Two accepted rolls give two light impacts; the refused moves are answered with medium ones
    // and must not add to this count.
    EXPECT_EQ(engine::Haptics::PlayedCount(engine::HapticPattern::LightImpact), 2);
    EXPECT_GE(engine::Haptics::PlayedCount(engine::HapticPattern::MediumImpact), 1);
    VibroController::SetIsVibroOn(false);
    engine::Haptics::ResetCounts();
    Play("RL");
    EXPECT_EQ(engine::Haptics::PlayedCount(engine::HapticPattern::LightImpact), 0);
}

TEST_F(CharacterManagerTest, TheFaceStaysUprightOnTheViewersSideAfterAnyRolls) {
    const char* sequences[] = {"", "R", "RR", "L", "LL", "U", "UU", "D", "DD", "RD", "DR", "URDL", "RRDDLLUU", "DRUL"};
    // The same library serves the draw list and the comparisons below, because parts of the face
    // are recognised by their mesh.
    engine::MeshLibrary library = engine::MeshLibrary::Standard();
    engine::SceneDrawList drawList(library);
    engine::RenderQueue queue;
    for (const char* moves : sequences) {
        // The start is the centre of a 9 by 9 board, so even the longest sequence stays on it and
        // no move is refused.
        StartGame({Level({"#########", "#########", "#########", "#########", "####S####", "#########", "#########",
                          "#########", "#########"})});
        Play(moves);
        const glm::mat4 model = Scene().Find(Sponge()._sponges[0].spongeObject)->LocalToWorldMatrix();
        // The block's world box, from its eight corners.
        engine::Vec3 lo(1e9f), hi(-1e9f);
        // The three low bits of i choose the sign on each axis: i = 5 gives x = 0.5, y = -0.5, z =
        // 1. The block is two units long on its local z axis.
        for (int i = 0; i < 8; ++i) {
            const glm::vec4 p =
                model * glm::vec4((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 1.0f : -1.0f, 1);
            lo = glm::min(lo, engine::Vec3(p));
            hi = glm::max(hi, engine::Vec3(p));
        }
        // The queue is reused for each sequence, so without clearing it the faces of earlier games
        // would be counted too. Finish must come before the batches are read.
        queue.Clear();
        drawList.Collect(Scene(), 0.0, queue);
        queue.Finish();
        std::vector<engine::Vec3> eyes, mouths;
        for (const auto& b : queue.Batches()) {
            // The reference is bound before the mesh is checked, so it points at mouths for
            // unrelated meshes as well; the next line skips those before anything is stored.
            auto& into = b.mesh == library.Find("face_eye") ? eyes : mouths;
            if (b.mesh != library.Find("face_eye") && b.mesh != library.Find("face_mouth")) continue;
            // The batches share one instance list, so b.first is the offset of this batch in it.
            // Column 3 of a model matrix holds the translation, which is the world position of the
            // part.
            for (std::uint32_t i = 0; i < b.count; ++i) into.emplace_back(queue.Instances()[b.first + i].model[3]);
        }
        ASSERT_EQ(eyes.size(), 2u) << moves;
        ASSERT_EQ(mouths.size(), 1u) << moves;
        for (const engine::Vec3& f : {eyes[0], eyes[1], mouths[0]}) {
            // The viewer looks from the low z side, so the face must lie near the smallest z of
            // the box, whichever side of the block is now there.
            EXPECT_NEAR(f.z, lo.z, 0.05f) << moves << ": on the side facing the viewer";
            EXPECT_TRUE(f.x > lo.x && f.x < hi.x && f.y > lo.y && f.y < hi.y) << moves << ": on the block";
        }
        EXPECT_NEAR(eyes[0].y, eyes[1].y, 1e-4f) << moves << ": level eyes";
        EXPECT_GT(eyes[0].y, mouths[0].y + 0.1f) << moves << ": the eyes above the mouth";
        EXPECT_NEAR(std::abs(eyes[0].x - eyes[1].x), 0.4f, 1e-4f) << moves << ": side by side";
    }
}

TEST_F(CharacterManagerTest, PictureLevelsShowOnlyThePictureSponge) {
    StartGame({Level({"S#"})}, {testing_support::PictureLevel({"S##"})}, 1);
    ChunkManager::Instance()->GenerateNextChunk();
    Frames(1);
    EXPECT_TRUE(Sponge().IsBonusSponge());
    EXPECT_FALSE(Scene().Find(Sponge()._sponges[0].spongeObject)->ActiveSelf());
    EXPECT_TRUE(Scene().Find(Sponge()._sponges[1].spongeObject)->ActiveSelf());
    // The block starts on cell 0 and rolls onto cells 1 and 2, so this single move has touched all
    // three cells and wins the picture.
    Play("R");
    EXPECT_EQ(LastFace(), "Idle") << "the farewell after a picture is won";
    Frames(10);
    EXPECT_FALSE(Root().ActiveSelf()) << "gone 0.1 s later";
}

}  // namespace
