/*
 * Pins down the text form ParseHexColor takes, a hash and six hex digits in either case, and
 * checks its results against RgbColor, which builds a colour from a number and an optional alpha.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/HexColor.hpp"

namespace engine {
namespace {

TEST(HexColorTest, ReadsEachChannelInEitherCase) {
    const auto c = ParseHexColor("#ff8000");
    ASSERT_TRUE(c.has_value());
    EXPECT_FLOAT_EQ(c->r, 1.0f);
    // 0x80 is 128 and the divisor is 255, so that ff comes out as exactly 1.
    EXPECT_FLOAT_EQ(c->g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(c->b, 0.0f);
    EXPECT_FLOAT_EQ(c->a, 1.0f);
    EXPECT_EQ(ParseHexColor("#A1b2C3"), ParseHexColor("#a1b2c3"));
    EXPECT_EQ(*ParseHexColor("#3a3550"), RgbColor(0x3a3550));
    EXPECT_FLOAT_EQ(RgbColor(0x5b5f78, 0.9f).a, 0.9f);
}

TEST(HexColorTest, RefusesAnythingButSixHexDigitsAfterAHash) {
    // The last entry has the right length of 7, so only its zero byte can get it refused. The
    // length is passed because a plain C string would end at that byte, and the literal is split
    // so that \0 does not take in the digits after it.
    const std::vector<std::string> bad = {"",
                                          "#",
                                          "ff8000",
                                          "#ff800",
                                          "#ff80000",
                                          "#ff80zz",
                                          "#-12345",
                                          "# 12345",
                                          "#0x1234",
                                          "ff8000#",
                                          std::string("#ff\0"
                                                      "000",
                                                      7)};
    for (const auto& text : bad) EXPECT_FALSE(ParseHexColor(text).has_value()) << '"' << text << '"';
}

}  // namespace
}  // namespace engine
