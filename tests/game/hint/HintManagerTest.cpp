/*
 * Drives the hint button as a player would, in the running interface: tap, wait for the search
 * thread, read the arrow's direction, roll that way. The tests set the level, the coins and the
 * count of used free hints, then check what the price tag shows, what is charged and when the
 * arrow appears or goes. StartAt has to come before the other helpers, which need the started
 * game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Text.hpp"
#include "game/board/Chunk.hpp"
#include "game/hint/HintManager.hpp"
#include "game/progress/PlayerManager.hpp"
#include "game/progress/StoredKeys.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "support/InterfaceFixture.hpp"

using namespace game;
using testing_support::Level;

namespace {

const char* kHintAds = R"({
  "ads_places": [{"place": "ad_rewarded_hint", "group": "g", "status": "always"}],
  "ads_groups": [{"group": "g"}]
})";

// All three levels use this one room of 19 floor cells around a hole, so cases differ by level
// number and not by board.
const std::vector<std::string> ROOM = {"#####", "##.##", "#####", "S####"};

class HintManagerTest : public testing_support::InterfaceFixture {
protected:
    void StartAt(int level, const char* document = kHintAds) {
        StartInterface(Start().Ordinary({Level(ROOM), Level(ROOM), Level(ROOM)}).Document(document));
        ChunkManager::SetCurrentPlayerLevel(level);
        Run(1.0f);
    }
    HintManager& Hints() { return *HintManager::Instance(); }
    bool ButtonShown() {
        auto* b = Find("MainScreen/hintButton");
        return b && b->ActiveInHierarchy();
    }
    std::string Price() { return Find("MainScreen/hintButton/priceTag/price")->GetComponent<engine::Text>()->text; }
    // The search runs on a real thread: frames go on, a little apart, until the arrow shows.
    std::optional<MoveDirection> WaitHint() {
        // The limit is in real time, as simulated frames can pass faster than the thread searches.
        // Returns at once if no search is running, and an empty result means that no arrow is
        // shown.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Hints().Searching() && std::chrono::steady_clock::now() < until) {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return Hints().ShownHint();
    }
    // Taps the button and waits for the arrow.
    std::optional<MoveDirection> AskHint() {
        if (!Tap("MainScreen/hintButton")) return std::nullopt;
        return WaitHint();
    }
    void WaitArrowGone() { Run(HintManager::ARROW_SECONDS + 0.2f); }
    bool Sent(const std::string& name) {
        const auto& sent = PublisherKit::sentEvents();
        return std::find(sent.begin(), sent.end(), name) != sent.end();
    }
};

TEST_F(HintManagerTest, TheButtonShowsFromTheThirdLevelOn) {
    const struct {
        int level;
        bool shown;
    } cases[] = {{1, false}, {2, false}, {3, true}};
    for (const auto& c : cases) {
        StartAt(c.level);
        EXPECT_EQ(ButtonShown(), c.shown) << "level " << c.level;
        // Each case starts its own game, so the last one is taken down here. The test framework
        // calls TearDown once more after the body, so it must bear being called twice in a row.
        TearDown();
    }
}

TEST_F(HintManagerTest, ThreeFreeHintsThenEachCostsItsPrice) {
    StartAt(3);
    PlayerManager::SetCoins(60);
    for (int i = 0; i < HintManager::FREE_HINTS; ++i) {
        EXPECT_EQ(Price(), "FREE");
        ASSERT_TRUE(AskHint()) << "hint " << i;
        WaitArrowGone();
    }
    EXPECT_EQ(PlayerManager::Coins(), 60);
    EXPECT_EQ(Price(), "25");
    // The first hint that is paid for: 60 - 25 leaves 35 coins.
    ASSERT_TRUE(AskHint());
    EXPECT_EQ(PlayerManager::Coins(), 35);
    Run(0.5f);
    EXPECT_TRUE(Sent(std::string(HintManager::HINT_EVENT)));
}

TEST_F(HintManagerTest, TheArrowGoesWhenTheBlockRollsAndTheNextHintIsFromTheNewPlace) {
    StartAt(3);
    PlayerManager::SetCoins(10'000);
    const auto first = AskHint();
    ASSERT_TRUE(first);
    Play(std::string(1, DirectionLetter(*first)));
    EXPECT_FALSE(Hints().ShownHint()) << "the arrow is for a place the block has left";
    const auto next = AskHint();
    ASSERT_TRUE(next);
    // Following the hints finishes the board.
    Chunk* board = ChunkManager::Instance()->CurrentChunk();
    // The first pass follows the arrow already on show, later ones ask for a new hint. Twenty
    // rolls are the limit, so hints that lead in circles fail the test and don't hang it.
    for (int i = 0; i < 20 && !board->Completed(); ++i) {
        const auto dir = Hints().ShownHint() ? Hints().ShownHint() : AskHint();
        ASSERT_TRUE(dir);
        Play(std::string(1, DirectionLetter(*dir)));
    }
    EXPECT_TRUE(board->Completed());
}

TEST_F(HintManagerTest, WithTooFewCoinsAVideoPaysForTheHint) {
    StartAt(3);
    // Marks the free hints as used up; with 10 coins against a price of 25, the video is the only
    // way left to pay.
    WriteStoredInt(keys::FREE_HINTS_USED, HintManager::FREE_HINTS);
    PlayerManager::SetCoins(10);
    Run(2.0f);
    ASSERT_EQ(Price(), "VIDEO");
    ASSERT_TRUE(Tap("MainScreen/hintButton"));
    EXPECT_FALSE(Hints().ShownHint()) << "not before the video";
    Run(1.2f);
    kit.network->close();
    Run(0.2f);
    EXPECT_TRUE(WaitHint());
    EXPECT_EQ(PlayerManager::Coins(), 10);
}

TEST_F(HintManagerTest, WithoutTheVideoPlaceThereIsNoVideoOffer) {
    // An empty document has no ad_rewarded_hint place, so the tag keeps the coin price, and a tap
    // the player can't pay for gives no arrow and takes no coins.
    StartAt(3, "{}");
    WriteStoredInt(keys::FREE_HINTS_USED, HintManager::FREE_HINTS);
    PlayerManager::SetCoins(10);
    Run(2.0f);
    EXPECT_EQ(Price(), "25");
    ASSERT_TRUE(Tap("MainScreen/hintButton"));
    Run(1.0f);
    EXPECT_FALSE(Hints().ShownHint());
    EXPECT_EQ(PlayerManager::Coins(), 10);
}

}  // namespace
