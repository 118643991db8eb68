/*
 * Feeds JSON text to RemoteConfig::Parse and checks what comes out: the parsed fields, the
 * defaults of what is absent, or a refusal whose reason lands in the caller's fault string.
 * Message texts are followed one step further, through the length cap and the character filter at
 * parse time, then through buildLocalizedMessages, which must run for a language before messages
 * are looked up. The last tests take the helpers for placeholders and locale names on their own.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/Random.hpp"
#include "game/publisher/RemoteConfig.hpp"

namespace game {
namespace {

// Shared by several tests, so its odd spots matter: the second ads_places entry repeats a name
// with another status, text_fr is empty to force the English fallback, text_de uses {1} once where
// English uses it twice, and bonusFlowJson is left out to show a default. flowJson is a string
// that itself holds a JSON array.
const char* kFullDocument = R"({
  "ads_places": [{"place": "ad_rewarded_skiplevel", "group": "rewarded", "status": "skip", "type": "rewarded"},
                 {"place": "ad_rewarded_skiplevel", "group": "second", "status": "off"}],
  "ads_groups": [{"group": "rewarded", "skip_after_start": 60, "skip_after_interstitial": 30, "skip_after_rewarded": 20,
                  "skip_period_duration": 600, "skip_period_limit": 2, "force_impression_every": 3}],
  "ads_settings": {"banner_placement": "b", "interstitial_placement": "i", "rewarded_placement": "r",
                   "watchdog_interstitial": 45, "watchdog_rewarded": 50, "banner_disabled": 1},
  "runtime": {"timestamp": 1700000000, "segment": 4},
  "game_settings": {"xcoinsalways": 1, "other_param": 3.5, "flowJson": "[3,1,2]"},
  "game_messages": [{"code": "hello", "text_en": "Hello {1} and {1}", "text_de": "Hallo {1}", "text_fr": ""}],
  "unknown_member": {"ignored": true}
})";

TEST(RemoteConfigTest, ParsesEveryMemberAndKeepsDefaultsOfMissingFields) {
    std::string fault;
    auto c = RemoteConfig::Parse(kFullDocument, &fault);
    ASSERT_TRUE(c) << fault;
    // The first entry of a name wins.
    ASSERT_NE(c->findAdsPlace("ad_rewarded_skiplevel"), nullptr);
    // The duplicate entry says "off", so reading "skip" proves the later one did not overwrite the
    // first.
    EXPECT_EQ(c->findAdsPlace("ad_rewarded_skiplevel")->status, "skip");
    EXPECT_EQ(c->findAdsPlace("ad_missing"), nullptr);
    const auto* g = c->findAdsGroup("rewarded");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->skip_after_start, 60);
    EXPECT_EQ(g->force_impression_every, 3);
    EXPECT_EQ(c->ads_settings.watchdog_rewarded, 50);
    EXPECT_EQ(c->ads_settings.banner_disabled, 1);
    EXPECT_EQ(c->runtime.segment, 4);
    EXPECT_EQ(c->game_settings.xcoinsalways, 1);
    EXPECT_FLOAT_EQ(c->game_settings.other_param, 3.5f);
    EXPECT_EQ(c->game_settings.flowJson, "[3,1,2]");
    EXPECT_EQ(c->game_settings.bonusFlowJson, PublisherGameConfig::DefaultFlow(75));  // missing: default stays
}

// Each row pairs a document with a fragment of the reason expected for it. The rows go from broken
// syntax through a wrong root or member type to single fields with a wrong type, range or content.
// One bad field is enough to refuse the whole document.
TEST(RemoteConfigTest, RejectsDocumentsOfTheWrongShape) {
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {"", "not valid JSON"},
        {"{\"ads_places\": [", "not valid JSON"},
        {"[1,2,3]", "not a JSON object"},
        {R"({"ads_places": {}})", "ads_places is not an array"},
        {R"({"ads_places": [3]})", "not an object"},
        {R"({"ads_groups": [{"group": "g", "skip_after_start": "60"}]})", "skip_after_start is not an integer"},
        {R"({"ads_groups": [{"group": "g", "skip_period_limit": 1e12}]})", "skip_period_limit is not an integer"},
        {R"({"ads_settings": []})", "ads_settings is not an object"},
        // Past the signed 64-bit range: too large, never read as a negative segment.
        {R"({"runtime": {"segment": 9223372036854775808}})", "runtime.segment is out of range"},
        {R"({"runtime": {"segment": 18446744073709551615}})", "runtime.segment is out of range"},
        {R"({"game_settings": {"other_param": 1e300}})", "other_param is not a number within the range of a float"},
        {R"({"game_settings": {"flowJson": "[18446744073709551615]"}})", "flowJson holds an entry"},
        {R"({"game_settings": {"flowJson": "[1,\"x\"]"}})", "flowJson holds an entry"},
        {R"({"game_settings": {"flowJson": "[1,-2]"}})", "flowJson holds an entry"},
        {R"({"game_settings": {"bonusFlowJson": "{}"}})", "bonusFlowJson is not a JSON array"},
        // A flow of no level would replace every level: refused like any malformed field, also
        // when a later duplicate of the key holds it.
        {R"({"game_settings": {"flowJson": "[]"}})", "flowJson names no level"},
        {R"({"game_settings": {"flowJson": "[1,2]", "flowJson": "[]"}})", "flowJson names no level"},
        {R"({"game_messages": [{"code": 5}]})", "code is not a string"},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that a reason left by an earlier row cannot satisfy this
        // one.
        std::string fault;
        EXPECT_FALSE(RemoteConfig::Parse(c.text, &fault)) << c.text;
        // Only a fragment is searched for, so the message may say more around it, but rewording
        // these fragments breaks the test.
        EXPECT_NE(fault.find(c.fault), std::string::npos) << c.text << " gave: " << fault;
    }
}

// A served text longer than any label takes is refused: its variant is left out (the code
// keeps its other variants, or the game's own text) and one line names the first.
TEST(RemoteConfigTest, ATextOverTheCapLeavesItsVariantOut) {
    // This character takes two bytes in UTF-8, so the text sits exactly at the cap in characters
    // and at twice the cap in bytes. A limit counted in bytes would refuse it.
    std::string longest;  // counted in characters, not bytes
    for (std::size_t i = 0; i < MAX_SERVED_TEXT_CHARS; ++i) longest += "\u00e9";
    const std::string tooLong(MAX_SERVED_TEXT_CHARS + 1, 'x');
    // Three entries: one with a good English text beside a German one that is a single character
    // too long, one exactly at the cap, and one far over it. nlohmann::json turns a braced list of
    // string-led pairs into an object, so each inner list becomes one message and the list around
    // them an array.
    const nlohmann::json doc = {{"game_messages",
                                 {{{"code", "lvlText"}, {"text_en", "LEVEL"}, {"text_de", tooLong}},
                                  {{"code", "lvlText"}, {"text_en", longest}},
                                  {{"code", "shop"}, {"text_en", std::string(20000, 'y')}}}}};
    auto c = RemoteConfig::Parse(doc.dump());
    ASSERT_TRUE(c);
    // Only the second entry survives. The first is dropped whole, its acceptable "LEVEL" included,
    // because one oversized text refuses the entire variant.
    ASSERT_EQ(c->game_messages.size(), 1u);
    EXPECT_EQ(c->game_messages[0].text_en, longest);
    c->buildLocalizedMessages("en");
    EXPECT_FALSE(c->hasLocalizedMessage("shop"));
    // The count covers lvlText and shop, while the named text is the first one refused.
    EXPECT_NE(c->refusedTexts.find("2 entries"), std::string::npos) << c->refusedTexts;
    EXPECT_NE(c->refusedTexts.find("lvlText.text_de"), std::string::npos) << c->refusedTexts;
    // An empty text such as text_fr is not counted as refused.
    EXPECT_TRUE(RemoteConfig::Parse(kFullDocument)->refusedTexts.empty());
}

// Characters that would draw as boxes or steer nothing in a label are dropped; the line
// break and every letter stay.
TEST(RemoteConfigTest, ServedTextsLoseTheCharactersThatDrawNothing) {
    // The raw strings keep the backslashes, so the JSON parser decodes the escapes, not the
    // compiler. Tab and carriage return vanish without leaving a space, while real spaces around
    // removed direction marks stay. The last row guards against a filter that is too broad:
    // accented, Arabic and Japanese letters must pass unchanged.
    const struct {
        const char* served;
        const char* kept;
    } cases[] = {
        {R"(\ufeffPLAY)", R"(PLAY)"},
        {R"(A\u0000B\u0007C\tD\rE\u007f\u0085F)", R"(ABCDEF)"},
        {R"(two\nlines)", R"(two\nlines)"},
        {R"(\u202eevil\u202c \u2067x\u2069 \u200fa\u200eb)", R"(evil x ab)"},
        {R"(zero\u200bwidth\u200c\u200d\u2060join)", R"(zerowidthjoin)"},
        {R"(caf\u00e9 \u0645\u0631\u062d\u0628\u0627 \u65e5\u672c)",
         R"(caf\u00e9 \u0645\u0631\u062d\u0628\u0627 \u65e5\u672c)"},
    };
    for (const auto& tc : cases) {
        // Joined by hand rather than dumped from a json value, which would escape the backslashes
        // again and hide the characters under test.
        const std::string doc = std::string(R"({"game_messages": [{"code": "k", "text_en": ")") + tc.served + "\"}]}";
        auto c = RemoteConfig::Parse(doc);
        ASSERT_TRUE(c) << tc.served;
        ASSERT_EQ(c->game_messages.size(), 1u) << tc.served;
        // The expected text goes through the same JSON decoding, so both sides are compared as
        // decoded UTF-8.
        EXPECT_EQ(c->game_messages[0].text_en,
                  nlohmann::json::parse(std::string("\"") + tc.kept + "\"").get<std::string>())
            << tc.served;
    }
}

// An empty object is a valid document, unlike the empty string, which is refused as invalid JSON.
// The main flow then falls back to DefaultFlow(200), where the bonus flow uses 75.
TEST(RemoteConfigTest, EmptyDocumentHoldsOnlyDefaults) {
    auto c = RemoteConfig::Parse("{}");
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->ads_places.empty());
    EXPECT_EQ(c->game_settings.flowJson, PublisherGameConfig::DefaultFlow(200));
    EXPECT_EQ(c->runtime.segment, 0);
}

// German has its own text, French has an empty one and Korean has none, so the last two both fall
// back to English.
TEST(RemoteConfigTest, LocalisedTextsFollowTheDeviceLanguageWithEnglishFallback) {
    auto c = RemoteConfig::Parse(kFullDocument);
    ASSERT_TRUE(c);
    engine::Random random(1);
    const struct {
        const char* language;
        const char* expected;
    } cases[] = {
        {"de", "Hallo Ann"}, {"fr", "Hello Ann and Ann"}, {"ko", "Hello Ann and Ann"}, {"en", "Hello Ann and Ann"}};
    for (const auto& lc : cases) {
        // Rebuilt on the same object for each language, so a rebuild must replace the previous
        // texts. If "Hallo {1}" stayed behind, the French lookup could pick it.
        c->buildLocalizedMessages(lc.language);
        EXPECT_EQ(c->getLocalizedMessage("hello", random, std::string("Ann")), lc.expected) << lc.language;
    }
    // Absent values leave their placeholders; a missing key comes back unchanged.
    c->buildLocalizedMessages("en");
    // With no value passed, both occurrences of {1} survive, though the loop above had both
    // replaced by "Ann".
    EXPECT_EQ(c->getLocalizedMessage("hello", random), "Hello {1} and {1}");
    EXPECT_FALSE(c->hasLocalizedMessage("bye"));
    EXPECT_EQ(c->getLocalizedMessage("bye", random, std::string("x")), "bye");
}

TEST(RemoteConfigTest, VariantsOfAKeyArePickedAtRandom) {
    auto c = RemoteConfig::Parse(R"({"game_messages": [{"code": "k", "text_en": "a"}, {"code": "k", "text_en": "b"},
                                                         {"code": "other", "text_en": "x"}]})");
    ASSERT_TRUE(c);
    c->buildLocalizedMessages("en");
    engine::Random random(5);
    std::set<std::string> seen;
    // With even picks, 64 draws would miss one of the two variants about once in 2^63 runs.
    // Comparing the whole set also shows that "x", which belongs to another key, is never drawn.
    for (int i = 0; i < 64; ++i) seen.insert(c->getLocalizedMessage("k", random));
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b"}));
}

TEST(RemoteConfigTest, PlaceholdersAreReplacedByTheirOwnValueOnly) {
    const std::optional<std::string> values[5] = {std::string("{2}"), std::nullopt, std::string("c"), std::nullopt,
                                                  std::string("e")};
    // A value that looks like a later placeholder is still replaced in turn; absent ones stay.
    EXPECT_EQ(ReplacePlaceholders("{1}|{2}|{3}|{4}|{5}|{3}", values, 5), "{2}|{2}|c|{4}|e|c");
}

// The language is the part before the first underscore or hyphen, in lower case: "zh-Hant-TW"
// gives "zh" and "EN" gives "en". Where that part is not two letters long, as in "C", "POSIX", the
// empty string or "fil", the result is "en".
TEST(RemoteConfigTest, LanguageCodeFromLocale) {
    const std::pair<const char*, const char*> cases[] = {{"de_DE.UTF-8", "de"}, {"zh-Hant-TW", "zh"}, {"zh_CN", "zh"},
                                                         {"pt-BR", "pt"},       {"EN", "en"},         {"C", "en"},
                                                         {"POSIX", "en"},       {"", "en"},           {"fil_PH", "en"}};
    for (const auto& [locale, language] : cases) EXPECT_EQ(LanguageFromLocale(locale), language) << locale;
}

}  // namespace
}  // namespace game
