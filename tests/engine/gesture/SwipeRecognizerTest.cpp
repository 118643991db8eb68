/*
 * Plays pointer and key input into SwipeRecognizer and checks the gestures it reports. A touch
 * stays silent until it has moved far enough, then gives Start and Swipe together, further Swipes
 * for later stretches, and End when the finger lifts. Recorded collects the reports in order, so
 * the tests can compare whole sequences by phase, direction and finger.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/gesture/SwipeRecognizer.hpp"

namespace engine {
namespace {

// The callback holds this, so a Recorded must stay where it was built: a copy would go on
// reporting into the first one's list.
struct Recorded {
    std::vector<Gesture> reports;
    SwipeRecognizer recognizer;

    Recorded() {
        recognizer.SetReport([this](const Gesture& g) { reports.push_back(g); });
    }
};

TEST(SwipeRecognizerTest, ClassifiesScreenDeltas) {
    // Screen y grows downwards, so a negative y means Up. Against the 1.5 passed in, 30 / 19 is
    // about 1.58 and comes out straight, while 30 / 25 = 1.2 comes out diagonal.
    struct Case {
        Vec2 delta;
        SwipeDirection expected;
    };
    // {30, -19} is 32 degrees off the axis and still counts as straight.
    const Case cases[] = {
        {{30, 0}, SwipeDirection::Right},      {{-30, 4}, SwipeDirection::Left},   {{0, -30}, SwipeDirection::Up},
        {{5, 30}, SwipeDirection::Down},       {{30, -19}, SwipeDirection::Right}, {{30, -30}, SwipeDirection::UpRight},
        {{-30, 25}, SwipeDirection::DownLeft}, {{0, 0}, SwipeDirection::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SwipeRecognizer::Classify(c.delta, 1.5f), c.expected) << c.delta.x << "," << c.delta.y;
}

TEST(SwipeRecognizerTest, ThresholdIsInDensityIndependentPixels) {
    Recorded r;
    r.recognizer.SetPixelsPerDp(3.0f);  // 22 dp = 66 px
    r.recognizer.PointerDown(7, {100, 100});
    // 50 px is short of the 66 needed; the next move makes it 70 px and brings both Start and
    // Swipe at once.
    r.recognizer.PointerMove(7, {150, 100});
    EXPECT_TRUE(r.reports.empty());
    r.recognizer.PointerMove(7, {170, 102});
    ASSERT_EQ(r.reports.size(), 2u);
    EXPECT_EQ(r.reports[0].phase, GesturePhase::Start);
    EXPECT_EQ(r.reports[1].phase, GesturePhase::Swipe);
    EXPECT_EQ(r.reports[1].direction, SwipeDirection::Right);
    // The finger index is counted by the recognizer and is not the pointer id, which is 7 here.
    EXPECT_EQ(r.reports[1].fingerIndex, 0);
    EXPECT_FLOAT_EQ(r.reports[1].screenPosition.x, 170.0f);
}

TEST(SwipeRecognizerTest, LongDragKeepsReportingAndEndsWithTheWholeDirection) {
    Recorded r;
    r.recognizer.PointerDown(0, {0, 0});
    r.recognizer.PointerMove(0, {0, -25});   // up: start + swipe
    r.recognizer.PointerMove(0, {0, -35});   // 10 px more: nothing yet
    // Measured from (0, -25), where the last swipe was reported, this stretch is (25, -10) and so
    // goes right. Measured from the touch-down point it would be (25, -35).
    r.recognizer.PointerMove(0, {25, -35});  // a new stretch to the right
    r.recognizer.PointerUp(0, {26, -80});    // the last stretch completes another swipe up
    std::vector<std::pair<GesturePhase, SwipeDirection>> got;
    for (auto& g : r.reports) got.emplace_back(g.phase, g.direction);
    // End carries the direction from first to last point, (26, -80), which is Up in spite of the
    // swipe to the right in between.
    const std::vector<std::pair<GesturePhase, SwipeDirection>> want = {{GesturePhase::Start, SwipeDirection::Up},
                                                                       {GesturePhase::Swipe, SwipeDirection::Up},
                                                                       {GesturePhase::Swipe, SwipeDirection::Right},
                                                                       {GesturePhase::Swipe, SwipeDirection::Up},
                                                                       {GesturePhase::End, SwipeDirection::Up}};
    EXPECT_EQ(got, want);
}

TEST(SwipeRecognizerTest, TapsAndCancelledTouchesReportNoSwipe) {
    Recorded r;
    r.recognizer.PointerDown(0, {10, 10});
    // The finger moved only (4, 2), so not even Start or End is reported.
    r.recognizer.PointerUp(0, {14, 12});
    r.recognizer.PointerMove(0, {100, 10});  // finger is up: ignored
    EXPECT_TRUE(r.reports.empty());
    r.recognizer.PointerDown(1, {10, 10});
    r.recognizer.PointerCancel(1);
    // 90 px would be a swipe if the touch were still held; the cancel has dropped it.
    r.recognizer.PointerMove(1, {100, 10});
    EXPECT_TRUE(r.reports.empty());
}

TEST(SwipeRecognizerTest, OverUiIsDecidedWhereTheTouchStarted) {
    Recorded r;
    r.recognizer.SetOverUiTest([](Vec2 p) { return p.y < 50; });
    r.recognizer.PointerDown(0, {10, 10});  // on the top bar
    // This finger leaves the bar and ends at y = 200, yet its reports keep overUi because only the
    // starting point is tested.
    r.recognizer.PointerMove(0, {10, 200});
    r.recognizer.PointerDown(1, {10, 300});  // a second finger, on the board
    r.recognizer.PointerMove(1, {100, 300});
    // Each finger adds a Start and a Swipe, so entries 0 and 1 belong to the first and 2 and 3 to
    // the second. The first is still down, which is why the second gets index 1.
    ASSERT_EQ(r.reports.size(), 4u);
    EXPECT_TRUE(r.reports[1].overUi);
    EXPECT_FALSE(r.reports[3].overUi);
    EXPECT_EQ(r.reports[3].fingerIndex, 1);
}

// One call gives the full Start, Swipe, End sequence with no pointer involved, so listeners can
// treat keys and fingers alike.
TEST(SwipeRecognizerTest, KeyIsAWholeSwipe) {
    Recorded r;
    r.recognizer.KeySwipe(SwipeDirection::Left, {5, 5});
    ASSERT_EQ(r.reports.size(), 3u);
    EXPECT_EQ(r.reports[0].phase, GesturePhase::Start);
    EXPECT_EQ(r.reports[1].phase, GesturePhase::Swipe);
    EXPECT_EQ(r.reports[2].phase, GesturePhase::End);
    for (auto& g : r.reports) EXPECT_EQ(g.direction, SwipeDirection::Left);
}

}  // namespace
}  // namespace engine
