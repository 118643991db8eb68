#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/io/CheckedNumber.hpp"

namespace {

using engine::NumberFromJson;
using engine::NumberFromText;
using engine::WholeFromJson;
using engine::WholeFromText;
using nlohmann::json;
constexpr long long LLMAX = std::numeric_limits<long long>::max();

TEST(CheckedNumberTest, WholeNumbersFromTextAreAllDigitsAndInRange) {
    const struct {
        const char* text;
        std::optional<long long> expected;
    } cases[] = {
        {"40", 40},
        {"-3", -3},
        {"0", 0},
        {"", std::nullopt},
        {" 4", std::nullopt},
        {"4 ", std::nullopt},
        {"+4", std::nullopt},
        {"4.0", std::nullopt},
        {"1e3", std::nullopt},
        {"abc", std::nullopt},
        {"0x10", std::nullopt},
        {"12345678901234567890123", std::nullopt},  // past 64 bits
        {"9223372036854775807", LLMAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WholeFromText(c.text, std::numeric_limits<long long>::min(), LLMAX), c.expected) << c.text;
    EXPECT_EQ(WholeFromText("2147483647", 1, 1'000'000), std::nullopt);
}

TEST(CheckedNumberTest, NumbersFromTextAreFiniteAndPlain) {
    for (const char* bad :
         {"nan", "NaN", "inf", "-inf", "1e400", "1e-400", " 1", "1 ", "0x1p3", "", "1,5", "--1", "-", ".", "e5"})
        EXPECT_EQ(NumberFromText(bad, -1e300, 1e300), std::nullopt) << bad;
    EXPECT_EQ(NumberFromText("2.5", 0, 10), 2.5);
    EXPECT_EQ(NumberFromText("-1e2", -1000, 0), -100.0);
    EXPECT_EQ(NumberFromText("128.5", 4, 128), std::nullopt);
}

// JSON integers past the signed range are too large, never negative; exponents and fractions
// are not whole numbers.
TEST(CheckedNumberTest, WholeNumbersFromJsonNeverWrap) {
    const struct {
        const char* text;
        std::optional<long long> expected;
    } cases[] = {
        {"40", 40},
        {"9223372036854775807", LLMAX},
        {"9223372036854775808", std::nullopt},
        {"18446744073709551615", std::nullopt},
        {"-9223372036854775808", std::numeric_limits<long long>::min()},
        {"1e30", std::nullopt},
        {"2.0", std::nullopt},
        {"\"7\"", std::nullopt},
        {"true", std::nullopt},
        {"null", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WholeFromJson(json::parse(c.text), std::numeric_limits<long long>::min(), LLMAX), c.expected)
            << c.text;
    EXPECT_EQ(NumberFromJson(json::parse("1e30"), 0, 1e6), std::nullopt);
    EXPECT_EQ(NumberFromJson(json::parse("0.25"), 0, 1), 0.25);
    engine::LogCapture log;
    EXPECT_EQ(engine::CheckedWhole("kit.json", "analyticsMaxBytes", json::parse("1e30"), 1, 100, 50), 50);
    EXPECT_TRUE(log.Contains("kit.json: \"analyticsMaxBytes\" is 1e+30, not a whole number from 1 to 100; using 50"));
}

}  // namespace
