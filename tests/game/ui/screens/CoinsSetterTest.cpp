/*
 * Checks the label that shows the coin balance: it starts at the current value, climbs by two per
 * step when coins are added, and drops in one go when the balance falls. The label is built by
 * hand in the scene, with the text added before the setter that writes to it.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Text.hpp"
#include "game/progress/PlayerManager.hpp"
#include "game/ui/screens/CoinsSetter.hpp"
#include "support/InterfaceFixture.hpp"

using namespace game;
using testing_support::Level;

namespace {

class CoinsSetterTest : public testing_support::InterfaceFixture {};

TEST_F(CoinsSetterTest, TheBalanceCountsUpTwoAtATimeAndFallsAtOnce) {
    StartInterface(Start().Ordinary({Level({"S##"})}));
    PlayerManager::SetCoins(100);
    engine::GameObject& o = Scene().CreateObject("label");
    auto& label = o.AddComponent<engine::Text>("", 10.0f, engine::Color(1.0f));
    o.AddComponent<CoinsSetter>();
    EXPECT_EQ(label.text, "100") << "the balance as it is when the label shows";
    PlayerManager::AddCoins(10);
    std::vector<std::string> shown;
    // Repeated texts are stored once, so the list does not depend on the frame in which counting
    // begins. From 100 to 110 takes five steps of two, and 14 frames leave room to spare.
    for (int i = 0; i < 14; ++i) {
        RunFrames(1);
        if (shown.empty() || shown.back() != label.text) shown.push_back(label.text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"100", "102", "104", "106", "108", "110"}));
    PlayerManager::SetCoins(30);
    EXPECT_EQ(label.text, "30");
    o.SetActive(false);
    PlayerManager::AddCoins(5);
    RunFrames(4);
    EXPECT_EQ(label.text, "30") << "a hidden label does not follow";
    // Showing the label again brings it straight to 30 + 5 = 35, with no counting and no frame
    // run.
    o.SetActive(true);
    EXPECT_EQ(label.text, "35");
}

}  // namespace
