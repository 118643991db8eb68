/*
 * Drives the engine's routine service by hand to pin down when waits act, when routines end and
 * what becomes of them once their owner is deactivated or destroyed. Routines are started against
 * one owner component, and time passes only through the Step calls, so each expected count follows
 * from adding up the steps.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"

using namespace engine;

namespace {

class Owner : public ComponentOf<Owner> {};

class RoutinesTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject& object = engine.GetScene().CreateObject("owner");
    Owner& owner = object.AddComponent<Owner>();
    Routines& routines = engine.GetRoutines();
};

TEST_F(RoutinesTest, WaitsCountFromTheNextFrame) {
    int seconds = 0, frames = 0, until = 0;
    bool flag = false;
    routines.WaitSeconds(owner, 0.05f, [&] { ++seconds; });
    routines.WaitFrames(owner, 3, [&] { ++frames; });
    routines.WaitUntil(
        owner, [&] { return flag; }, [&] { ++until; });
    // With this step left out, steps two and three give 0.04 s and two frames, short of both
    // waits; the fourth gives 0.06 s and three frames.
    engine.Step(0.02f);  // the frame they were started in does not count
    engine.Step(0.02f);
    engine.Step(0.02f);
    EXPECT_EQ(seconds, 0);
    EXPECT_EQ(frames, 0);
    engine.Step(0.02f);
    EXPECT_EQ(seconds, 1);
    EXPECT_EQ(frames, 1);
    flag = true;
    engine.Step(0.02f);
    engine.Step(0.02f);
    EXPECT_EQ(until, 1);
    EXPECT_EQ(seconds, 1) << "each acts once";
    EXPECT_EQ(routines.RunningCount(), 0u);
}

TEST_F(RoutinesTest, DeactivatingOrDestroyingTheOwnerStopsItsRoutines) {
    int acted = 0, stopped = 0;
    routines.Start(
        owner, [&](float) { return false; }, [&] { ++stopped; });
    // Due well within the 0.2 s stepped below, so a zero count means the wait was dropped, not
    // paused.
    routines.WaitSeconds(owner, 0.01f, [&] { ++acted; });
    object.SetActive(false);
    EXPECT_EQ(stopped, 1);
    object.SetActive(true);
    engine.Step(0.1f);
    engine.Step(0.1f);
    EXPECT_EQ(acted, 0) << "a stopped routine does not come back";

    routines.Start(
        owner, [&](float) { return false; }, [&] { ++stopped; });
    engine.GetScene().Destroy(object);
    engine.Step(0.1f);
    EXPECT_EQ(stopped, 2);
    EXPECT_EQ(routines.RunningCount(), 0u);
}

TEST_F(RoutinesTest, AStepMayStopItselfAndStartOthers) {
    RoutineHandle self;
    int later = 0;
    // The handle is captured by reference because it is assigned only after Start returns.
    self = routines.Start(owner, [&](float) {
        routines.Stop(self);
        routines.WaitFrames(owner, 1, [&] { ++later; });
        return false;
    });
    engine.Step(0.1f);
    engine.Step(0.1f);
    engine.Step(0.1f);
    EXPECT_FALSE(routines.IsRunning(self));
    EXPECT_EQ(later, 1);
}

}  // namespace
