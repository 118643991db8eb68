#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/gesture/SwipeRecognizer.hpp"

namespace engine {
namespace {

struct Recorded {
    std::vector<Gesture> reports;
    SwipeRecognizer recognizer;

    Recorded() {
        recognizer.SetReport([this](const Gesture& g) { reports.push_back(g); });
    }
};

TEST(SwipeRecognizerTest, ClassifiesByTheDominantAxisWithASmallDiagonalDeadZone) {
    struct Case {
        Vec2 delta;
        SwipeDirection expected;
    };
    const auto at = [](float degrees, float sx, float sy) {
        const float a = glm::radians(degrees);
        return Vec2{sx * std::cos(a), sy * std::sin(a)} * 100.0f;
    };
    const Case cases[] = {
        {{30, 0}, SwipeDirection::Right},
        {{-30, 4}, SwipeDirection::Left},
        {{0, -30}, SwipeDirection::Up},
        {{5, 30}, SwipeDirection::Down},
        {at(35, -1, 1), SwipeDirection::Left},  // mostly left
        {at(36.5f, 1, -1), SwipeDirection::Right},
        {at(53.5f, 1, 1), SwipeDirection::Down},
        {at(38, 1, -1), SwipeDirection::UpRight},  // within 8 degrees of the diagonal
        {at(45, -1, 1), SwipeDirection::DownLeft},
        {at(52, -1, -1), SwipeDirection::UpLeft},
        {{0, 0}, SwipeDirection::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SwipeRecognizer::Classify(c.delta, 8.0f), c.expected) << c.delta.x << "," << c.delta.y;
}

TEST(SwipeRecognizerTest, ThresholdIsInDensityIndependentPixels) {
    Recorded r;
    r.recognizer.SetPixelsPerDp(3.0f);  // 22 dp = 66 px
    r.recognizer.PointerDown(7, {100, 100});
    r.recognizer.PointerMove(7, {150, 100});
    EXPECT_TRUE(r.reports.empty());
    r.recognizer.PointerMove(7, {170, 102});
    ASSERT_EQ(r.reports.size(), 2u);
    EXPECT_EQ(r.reports[0].phase, GesturePhase::Start);
    EXPECT_EQ(r.reports[1].phase, GesturePhase::Swipe);
    EXPECT_EQ(r.reports[1].direction, SwipeDirection::Right);
    EXPECT_EQ(r.reports[1].fingerIndex, 0);
    EXPECT_FLOAT_EQ(r.reports[1].screenPosition.x, 170.0f);
}

// Points of a stroke from `from` along `chord`, bowed sideways by `bow` times the chord's
// length at its middle (a thumb arc), in `samples` steps as a touch screen reports them.
std::vector<Vec2> Stroke(Vec2 from, Vec2 chord, float bow, int samples) {
    std::vector<Vec2> points;
    const Vec2 side{-chord.y, chord.x};
    for (int i = 0; i <= samples; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(samples);
        points.push_back(from + chord * t + side * (bow * 4.0f * t * (1.0f - t)));
    }
    return points;
}

TEST(SwipeRecognizerTest, OneStrokeIsOneSwipeWhateverItsLengthSpeedOrCurve) {
    struct Case {
        const char* what;
        Vec2 chord;
        float bow;
        int samples;  // a slow stroke reports many small moves
        SwipeDirection expected;
    };
    const Case cases[] = {
        {"short flick", {50, 0}, 0, 3, SwipeDirection::Right},
        {"slow short", {0, -50}, 0, 48, SwipeDirection::Up},
        {"long slow", {-200, 0}, 0, 48, SwipeDirection::Left},
        {"long quick", {0, 200}, 0, 4, SwipeDirection::Down},
        {"mouse drag of 150 px", {150, 0}, 0, 54, SwipeDirection::Right},
        {"35 degrees off", {-120, 84}, 0, 20, SwipeDirection::Left},
        {"thumb arc", {160, 0}, 0.2f, 30, SwipeDirection::Right},
        {"arc the other way", {160, 0}, -0.2f, 30, SwipeDirection::Right},
        {"deep arc up", {0, -140}, 0.3f, 30, SwipeDirection::Up},
        {"deep arc left", {-90, 0}, -0.3f, 30, SwipeDirection::Left},
        {"short arc down", {0, 60}, 0.25f, 12, SwipeDirection::Down},
        {"diagonal", {80, 80}, 0, 20, SwipeDirection::DownRight},
    };
    for (const Case& c : cases) {
        Recorded r;
        const auto points = Stroke({400, 500}, c.chord, c.bow, c.samples);
        r.recognizer.PointerDown(0, points.front());
        for (std::size_t i = 1; i + 1 < points.size(); ++i) r.recognizer.PointerMove(0, points[i]);
        r.recognizer.PointerUp(0, points.back());
        std::vector<std::pair<GesturePhase, SwipeDirection>> got;
        for (auto& g : r.reports) got.emplace_back(g.phase, g.direction);
        const std::vector<std::pair<GesturePhase, SwipeDirection>> want = {
            {GesturePhase::Start, c.expected}, {GesturePhase::Swipe, c.expected}, {GesturePhase::End, c.expected}};
        EXPECT_EQ(got, want) << c.what;
    }
}

TEST(SwipeRecognizerTest, TheSwipeIsReportedEarlyAndANewOneNeedsALift) {
    Recorded r;
    r.recognizer.PointerDown(0, {0, 0});
    r.recognizer.PointerMove(0, {0, -25});  // up: start + swipe, at once
    ASSERT_EQ(r.reports.size(), 2u);
    r.recognizer.PointerMove(0, {0, -90});    // further on: nothing more
    r.recognizer.PointerMove(0, {120, -90});  // a turn to the right: still the same stroke
    r.recognizer.PointerUp(0, {300, -90});
    ASSERT_EQ(r.reports.size(), 3u);
    EXPECT_EQ(r.reports[1].direction, SwipeDirection::Up);
    EXPECT_EQ(r.reports[2].phase, GesturePhase::End);
    EXPECT_EQ(r.reports[2].direction, SwipeDirection::Right);  // the whole stroke's chord

    r.recognizer.PointerDown(0, {300, -90});  // lifted and down again: a new swipe
    r.recognizer.PointerMove(0, {300, -40});
    ASSERT_EQ(r.reports.size(), 5u);
    EXPECT_EQ(r.reports[4].direction, SwipeDirection::Down);
}

TEST(SwipeRecognizerTest, AStrokeOffTheAxisWaitsForMoreTravelOrTheLift) {
    Recorded r;
    r.recognizer.PointerDown(0, {0, 0});
    r.recognizer.PointerMove(0, {-30, 21});  // 35 degrees: not clear yet
    EXPECT_TRUE(r.reports.empty());
    r.recognizer.PointerMove(0, {-60, 42});  // 73 px: sure enough
    ASSERT_EQ(r.reports.size(), 2u);
    EXPECT_EQ(r.reports[1].direction, SwipeDirection::Left);
    r.recognizer.PointerUp(0, {-60, 42});

    r.recognizer.PointerDown(1, {0, 0});
    r.recognizer.PointerMove(1, {25, -19});  // 37 degrees, short
    r.recognizer.PointerUp(1, {28, -20});
    ASSERT_EQ(r.reports.size(), 6u);
    EXPECT_EQ(r.reports[4].direction, SwipeDirection::Right);
}

TEST(SwipeRecognizerTest, TapsAndCancelledTouchesReportNoSwipe) {
    Recorded r;
    r.recognizer.PointerDown(0, {10, 10});
    r.recognizer.PointerUp(0, {14, 12});
    r.recognizer.PointerMove(0, {100, 10});  // finger is up: ignored
    EXPECT_TRUE(r.reports.empty());
    r.recognizer.PointerDown(1, {10, 10});
    r.recognizer.PointerCancel(1);
    r.recognizer.PointerMove(1, {100, 10});
    EXPECT_TRUE(r.reports.empty());
}

TEST(SwipeRecognizerTest, OverUiIsDecidedWhereTheTouchStarted) {
    Recorded r;
    r.recognizer.SetOverUiTest([](Vec2 p) { return p.y < 50; });
    r.recognizer.PointerDown(0, {10, 10});  // on the top bar
    r.recognizer.PointerMove(0, {10, 200});
    r.recognizer.PointerDown(1, {10, 300});  // a second finger, on the board
    r.recognizer.PointerMove(1, {100, 300});
    ASSERT_EQ(r.reports.size(), 4u);
    EXPECT_TRUE(r.reports[1].overUi);
    EXPECT_FALSE(r.reports[3].overUi);
    EXPECT_EQ(r.reports[3].fingerIndex, 1);
}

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
