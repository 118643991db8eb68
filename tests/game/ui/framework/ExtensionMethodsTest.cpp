/*
 * Covers the text and animation helpers of the interface: short forms for big numbers, digit
 * grouping, translation with a fallback, and the one-off bounce. The number tests need no engine,
 * the translation tests start the kit with a small document, and the bounce test steps an engine
 * by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Engine.hpp"
#include "game/ui/framework/ExtensionMethods.hpp"
#include "support/TestKit.hpp"

using game::ExtensionMethods;

namespace {

TEST(ExtensionMethodsTest, BigValuesAreAbbreviatedWithOurOwnFormat) {
    // The form is chosen from the value before rounding. 999.6 is below 1000, so it is rounded as
    // a whole number to "1,000"; 999999 is divided to 999.999 and becomes "1,000.0K" without
    // moving on to M. Negative values are grouped but not abbreviated.
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {999.6, "1,000"},
        {1000, "1.0K"},
        {1500, "1.5K"},
        {999999, "1,000.0K"},
        {2345678, "2.3M"},
        {1e60, "1.0&"},
        {-1500, "-1,500"},
        {-1234567.4, "-1,234,567"},
        {5e63, "0.5e64"},
        {1e308, "..."},
        {std::numeric_limits<double>::quiet_NaN(), "..."},
        {std::numeric_limits<double>::infinity(), "..."},
        {-std::numeric_limits<double>::infinity(), "..."},
        // Midpoints go away from zero, also where the binary value lies just below one.
        {0.5, "1"},
        {2.5, "3"},
        {-2.5, "-3"},
        {1250, "1.3K"},
        {1150, "1.2K"},
        {1149.9, "1.1K"},
        {-0.4, "0"},
        {12345678901.0, "12.3B"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExtensionMethods::BigValueToString(c.value), c.text) << c.value;
}

TEST(ExtensionMethodsTest, NumberFormatGroupsWithoutTheLocale) {
    EXPECT_EQ(game::FormatNumber(1234567.25, 1), "1,234,567.3");
    EXPECT_EQ(game::FormatNumber(0.04, 1), "0.0");
    EXPECT_EQ(game::FormatNumber(0.05, 1), "0.1");
    EXPECT_EQ(game::FormatNumber(999.95, 1), "1,000.0");
    // This is beyond the range of a 64-bit integer, so the digits cannot come from a cast to one.
    EXPECT_EQ(game::FormatNumber(1e21, 0), "1,000,000,000,000,000,000,000");
}

class TranslateTest : public ::testing::Test {
protected:
    testing_support::TestKit kit;
};

TEST_F(TranslateTest, KitTextWithValuesAndLineFeedsOrTheFallback) {
    // Two entries have no German text and fall back to English. In the raw string the doubled
    // backslash reaches the JSON parser, which leaves a backslash and an n for Translate to turn
    // into a line feed.
    kit.StartKit(R"({"game_messages": [
        {"code": "lvlText", "text_en": "LEVEL", "text_de": "STUFE"},
        {"code": "done", "text_en": "LEVEL {1}\\nCOMPLETE!"},
        {"code": "fmt", "text_en": "{0} %s %n {} {1}"}]})",
                 "de");
    EXPECT_EQ(ExtensionMethods::Translate("LEVEL", "lvlText"), "STUFE");
    EXPECT_EQ(ExtensionMethods::Translate("x", "done", std::string("7")), "LEVEL 7\nCOMPLETE!");
    EXPECT_EQ(ExtensionMethods::Translate("x", "fmt", std::string("v")), "{0} %s %n {} v")
        << "a remote text is never a format string";
    EXPECT_EQ(ExtensionMethods::Translate("BONUS LEVEL!", "bonusLvlText"), "BONUS LEVEL!");
}

TEST(ExtensionMethodsBounceTest, BounceGoesOutAndBackAndEndsAtScaleOne) {
    engine::Engine engine;
    auto& element = engine.GetScene().CreateObject("button");
    element.SetLocalScale(engine::Vec3(0.2f));
    // BounceOnce first puts the scale to 1, so a button caught at 0.2 does not keep that size as
    // its resting scale.
    ExtensionMethods::BounceOnce(element);
    EXPECT_EQ(element.LocalScale(), engine::Vec3(1.0f));
    float peak = 1.0f;
    for (int i = 0; i < 30; ++i) {
        engine.Step(1.0f / 60.0f);
        peak = std::max(peak, element.LocalScale().x);
    }
    EXPECT_GT(peak, 1.05f);
    EXPECT_EQ(element.LocalScale(), engine::Vec3(1.0f));
    EXPECT_FALSE(engine.GetTweens().IsTweening(element));
}

}  // namespace
