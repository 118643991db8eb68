/*
 * Runs the tutorial hint through the whole interface: when it appears, what it says, which roll it
 * points to and when it goes away for good. The fixture starts a game of identical two-roll
 * levels, and the tests alternate moves with stretches of game time, looking at the tutorial
 * object after each. Only the search for the hinted roll depends on real time, because it runs on
 * its own thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Text.hpp"
#include "game/board/Chunk.hpp"
#include "game/hint/HintManager.hpp"
#include "game/progress/StoredKeys.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/ui/framework/GUIScreenManager.hpp"
#include "support/InterfaceFixture.hpp"

using namespace game;
using testing_support::Level;

namespace {

class TutorialHintTest : public testing_support::InterfaceFixture {
protected:
    // Three levels are supplied so that a test can win two of them and still have a board to stand
    // on.
    void StartTutorial(bool touch, int level = 1) {
        app::InterfaceOptions options;
        options.tutorial = true;
        options.touchScreen = touch;
        // Each level is won by two rolls right.
        StartInterface(
            Start().Ordinary({Level({"S###"}), Level({"S###"}), Level({"S###"})}).Options(options).AtLevel(level));
    }
    bool Shown() {
        engine::GameObject* o = Find("MainScreen/tutorial");
        // The object may be missing, which counts as not shown; a hidden parent hides it as well.
        return o && o->ActiveInHierarchy();
    }
    // Looks the object up without a check, so call it only once Shown() has held.
    std::string Text() { return Find("MainScreen/tutorial")->GetComponent<engine::Text>()->text; }
    // The roll is searched on a real thread: frames go on, a little apart, until it is found.
    std::optional<MoveDirection> WaitHint() {
        // The limit is in real time, so a search that never ends fails the test instead of hanging
        // it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (HintManager::Instance()->Searching() && std::chrono::steady_clock::now() < until) {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One more frame follows the end of the search before the shown roll is read.
        RunFrames(1);
        return HintManager::Instance()->ShownHint();
    }
    // Wins the current level and goes on to the next. A failed ASSERT in here leaves only this
    // helper, so callers check the level number afterwards.
    void WinAndClaim() {
        Play("R");
        Run(0.3f);
        Play("R");
        Run(1.5f);
        ASSERT_EQ(GUIScreenManager::CurrentScreenId, ScreenId::Congrat);
        Tap("CongratScreen/claimButton");
        Run(2.5f);
    }
};

TEST_F(TutorialHintTest, LevelOneShowsTheFirstRollUntilItIsTakenAndAgainAfterFiveIdleSeconds) {
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "keys and mouse");
        StartTutorial(touch);
        Run(0.5f);
        ASSERT_TRUE(Shown()) << "at once on a fresh level 1";
        EXPECT_EQ(Text(), touch ? "Swipe to roll the block" : "Arrow keys or drag to roll");
        EXPECT_EQ(WaitHint(), MoveDirection::Right) << "the level's first roll";
        EXPECT_TRUE(Find("MainScreen/tutorial/hand")->ActiveInHierarchy());
        Run(3.0f);
        EXPECT_TRUE(Shown()) << "no time limit before the first roll";
        // The block stands at the left end of a single row, so there is nowhere to roll.
        Play("L");  // refused: the hint stays
        Run(0.2f);
        EXPECT_TRUE(Shown());
        Play("R");
        Run(0.1f);
        EXPECT_FALSE(Shown()) << "the first accepted roll takes it away";
        EXPECT_EQ(HintManager::Instance()->ShownHint(), std::nullopt);
        // About 4.6 seconds have now passed since the roll, just short of the five; the next
        // second crosses them.
        Run(4.5f);
        EXPECT_FALSE(Shown());
        Run(1.0f);
        EXPECT_TRUE(Shown()) << "back after five seconds without a roll";
        // Ends this game so that the second pass starts afresh. The framework calls it once more
        // after the test, so it must bear being repeated.
        TearDown();
    }
}

TEST_F(TutorialHintTest, LevelTwoWaitsForAPauseAndPastItTheHintNeverShowsAgain) {
    StartTutorial(false);
    Run(0.5f);
    WinAndClaim();
    ASSERT_EQ(ChunkManager::CurrentPlayerLevel(), 2);
    EXPECT_FALSE(Shown()) << "level 2 does not open with it";
    Run(5.5f);
    EXPECT_TRUE(Shown());
    Run(1.0f);
    WinAndClaim();
    ASSERT_EQ(ChunkManager::CurrentPlayerLevel(), 3);
    // Longer than the five-second pause that brought the hint up on level 2.
    Run(6.0f);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(ReadStoredInt(keys::TUTORIAL_DONE), 1);
    // Kept: level 1 played again later shows nothing.
    ChunkManager::SetCurrentPlayerLevel(1);
    ChunkManager::Instance()->GenerateRandomChunk();
    // On a fresh install level 1 shows the hint at once, so silence here comes from the stored
    // mark.
    Run(6.0f);
    EXPECT_FALSE(Shown());
}

}  // namespace
