/*
 * Checks the curve lookup, the setting of eases and the delayed actions against a started game.
 * One test fills the shared curve list, then hands ease choices to a live tween and reads its ease
 * back; the other counts how often a delayed action runs as time passes. Both call StartGame
 * before they reach the managers through Instance().
 */
#include "engine/core/Log.hpp"
#include "game/ui/framework/CurvesManager.hpp"
#include "game/ui/framework/TweensManager.hpp"
#include "support/GameFixture.hpp"

using namespace game;
using testing_support::GameFixture;
using testing_support::Level;

namespace {

class FrameworkTest : public GameFixture {};

TEST_F(FrameworkTest, EaseChoicesComeFromTheConfigOrANamedCurve) {
    StartGame({Level({"S#"})});
    auto& curves = *CurvesManager::Instance();
    auto first = std::make_shared<engine::AnimationCurve>(engine::AnimationCurve::Linear());
    curves.curves.push_back({"Pop", first});
    curves.curves.push_back({"Pop", std::make_shared<engine::AnimationCurve>()});
    EXPECT_EQ(curves.GetCurveById("Pop"), first) << "the first of two with the same id";

    auto& tweens = Engine().GetTweens();
    auto& object = Scene().CreateObject("label");
    auto tween = tweens.Scale(object, {2, 2, 2}, 0.3f).SetEase(engine::Ease::OutBack);
    engine::LogCapture log;
    // The true flag selects the curve named by the third field, so InQuad is passed over; the
    // unknown id is logged and changes nothing.
    TweensManager::Instance()->SetEaseAndAction(tween, {engine::Ease::InQuad, true, "Nope"});
    EXPECT_EQ(log.Count("No curve with such id = Nope"), 1);
    EXPECT_EQ(tween.GetEase(), engine::Ease::OutBack) << "the tween keeps its ease";
    TweensManager::Instance()->SetEaseAndAction(tween, {engine::Ease::InQuad, false, ""});
    EXPECT_EQ(tween.GetEase(), engine::Ease::InQuad);
    TweensManager::Instance()->SetEaseAndAction({}, {});  // no tween: nothing happens
}

TEST_F(FrameworkTest, TimedActionsRunOnceUnlessTheirManagerGoesAway) {
    StartGame({Level({"S#"})});
    int ran = 0;
    TweensManager::Instance()->TimerWithAction(0.2f, [&] { ++ran; });
    Seconds(0.1f);
    EXPECT_EQ(ran, 0);
    Seconds(0.2f);
    EXPECT_EQ(ran, 1);
    TweensManager::Instance()->TimerWithAction(0.2f, [&] { ++ran; });
    TweensManager::Instance()->Owner().SetActive(false);
    // 0.5 s is well past the 0.2 s delay, so a count still at 1 shows the action did not run while
    // its owner was inactive.
    Seconds(0.5f);
    EXPECT_EQ(ran, 1);
}

}  // namespace
