#include <gtest/gtest.h>

#include <string>

#include "engine/core/StartMarks.hpp"

namespace engine {
namespace {

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The start-up profile: each step since the one before it, a total, and a table that never
// grows past its size however many marks come (a mark is taken on the frame thread and on a
// preparing one, and must never allocate or write past the table).
TEST(StartMarksTest, StepsAreTimedFromTheMarkBeforeAndMarksPastTheTableAreDropped) {
    StartMarks::Clear();
    EXPECT_EQ(StartMarks::Text(-1), "");
    EXPECT_EQ(StartMarks::Json(), "[]");
    StartMarks::Mark("first");
    StartMarks::Mark("second");
    const std::string text = StartMarks::Text(-1);
    EXPECT_EQ(text.rfind("first +0.0, second +", 0), 0u) << text;
    EXPECT_NE(text.find("; total "), std::string::npos) << text;
    // From an origin a second ago, the first step is (a little under) that second.
    const std::string fromOrigin = StartMarks::Text(StartMarks::Now() - 1000.0);
    ASSERT_EQ(fromOrigin.rfind("first +", 0), 0u) << fromOrigin;
    const double firstStep = std::stod(fromOrigin.substr(7));
    EXPECT_GT(firstStep, 500.0);
    EXPECT_LE(firstStep, 1000.1);

    for (int i = 0; i < StartMarks::CAPACITY * 2; ++i) StartMarks::Mark("more");
    EXPECT_EQ(Count(StartMarks::Json(), "[\""), static_cast<std::size_t>(StartMarks::CAPACITY));
    EXPECT_EQ(Count(StartMarks::Text(-1), "more +"), static_cast<std::size_t>(StartMarks::CAPACITY - 2));
    StartMarks::Clear();
    StartMarks::Mark("again");
    EXPECT_EQ(Count(StartMarks::Json(), "[\""), 1u);
    StartMarks::Clear();
}

}  // namespace
}  // namespace engine
