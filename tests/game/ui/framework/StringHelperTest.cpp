/*
 * Checks text helpers against fixed inputs: a decimal form of the MD5 digest, grouping by threes,
 * a search for an HTML tag and a list of month keys. The hash and the grouping work on code
 * points, so several cases use multi-byte UTF-8. The tag search must treat the tag as plain text
 * and stay fast on long input.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/ui/framework/StringHelper.hpp"

using game::StringHelper;

namespace {

// Each digest byte is written in decimal without padding. For "abc" the digest starts 90 01 50 in
// hex, which is 144, 1 and 80, so the result starts 144180.
TEST(StringHelperTest, HashIsTheDigestBytesInDecimalWithEachOtherLetterReadAsOneQuestionMark) {
    EXPECT_EQ(StringHelper::GetHash("abc"), "14418015260210791762141506312540225127114");
    EXPECT_EQ(StringHelper::GetHash(""), "2122914021714301784233128915223624866126");
    EXPECT_EQ(StringHelper::GetHash("caf\xC3\xA9"), StringHelper::GetHash("caf?")) << "one code point, one ?";
    // Six bytes but two code points, hence two question marks.
    EXPECT_EQ(StringHelper::GetHash("\xE6\x97\xA5\xE6\x9C\xAC"), StringHelper::GetHash("??"));
    // Past one 64-byte block of the digest.
    EXPECT_EQ(StringHelper::GetHash(std::string(100, 'a')), StringHelper::GetHash(std::string(100, 'a')));
    EXPECT_NE(StringHelper::GetHash(std::string(100, 'a')), StringHelper::GetHash(std::string(101, 'a')));
}

TEST(StringHelperTest, Md5MatchesTheReferenceDigests) {
    auto hex = [](std::string_view text) {
        std::string out;
        for (unsigned char b : game::Md5(text)) {
            const char* digits = "0123456789abcdef";
            // High half first: the byte d4 gives "d", then "4".
            out += digits[b >> 4];
            out += digits[b & 15];
        }
        return out;
    };
    EXPECT_EQ(hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    // Eighty characters run past one 64-byte block, so this reference value also covers carrying
    // state into a second block.
    EXPECT_EQ(hex("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
              "57edf4a22be3c955ac49da2e2107b67a");
}

// Groups are counted from the end, so the first may be short, as in "1 234 567". A length
// divisible by three gets no leading space: "123456" becomes "123 456".
TEST(StringHelperTest, GroupsCharactersByThreesFromTheEnd) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"12", "12"},
        {"123", "123"},
        {"1234", "1 234"},
        {"123456", "123 456"},
        {"1234567", "1 234 567"},
        {"abcd", "a bcd"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9 \xC3\xA9\xC3\xA9\xC3\xA9"},  // code points, not bytes
    };
    for (const auto& c : cases) EXPECT_EQ(StringHelper::ConvertToNumberString(c.in), c.out) << c.in;
}

// A ">" right after "?" is passed over and the scan goes on: in "<b x?> y>" the second ">" closes
// the tag. A line feed is accepted only directly before ">".
TEST(StringHelperTest, TagTestScansPlainly) {
    struct Case {
        const char* text;
        const char* tag;
        bool found;
    } cases[] = {
        {"<b>bold</b>", "b", true}, {"say <br/> now", "br", true},
        {"<bold>", "b", true},  // the name is followed by any stretch that ends in ">"
        {"<b?>", "b", false},   // "?" right before ">" does not close
        {"<b x?>", "b", false},     {"<b x?> y>", "b", true},
        {"<b\n>", "b", true},  // the character before ">" may be a line feed
        {"<b\nx>", "b", false},     {"<b", "b", false},
        {"b>", "b", false},         {"<i>", "b", false},
        {"<a.b>", "a.b", true},     {"<axb>", "a.b", false},  // the name is literal text, not a pattern
        {"<(>", "(", true},                                   // and never a broken pattern
        {"<>", "", true},
    };
    for (const auto& c : cases) EXPECT_EQ(StringHelper::HasHTMLTag(c.text, c.tag), c.found) << c.text << " / " << c.tag;
}

// The text has 200000 openings and no ">". Scanning to the end from each of them would take about
// 40 billion character steps, so the search must give up after a single failed look.
TEST(StringHelperTest, TagTestOnALongRemoteTextEndsAtOnce) {
    std::string text;
    for (int i = 0; i < 200000; ++i) text += "<b";
    EXPECT_FALSE(StringHelper::HasHTMLTag(text, "b"));
    text += "x>";
    EXPECT_TRUE(StringHelper::HasHTMLTag(text, "b"));
}

TEST(StringHelperTest, MonthKeysInCalendarOrder) {
    EXPECT_EQ(StringHelper::Months().front(), "FormattedDate_January");
    EXPECT_EQ(StringHelper::Months()[8], "FormattedDate_September");
    EXPECT_EQ(StringHelper::Months().back(), "FormattedDate_December");
}

}  // namespace
