/*
 * Checks a component that writes the text for its key into a label when the label's object is
 * enabled. Each test loads a small document of texts in one language, builds labels in an engine
 * scene, gives them keys and switches their objects on, reading the label after each step. The
 * second test also changes the language under labels that are already enabled.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/ui/Text.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "game/ui/framework/LocalizeWhenEnabled.hpp"
#include "support/TestKit.hpp"

namespace {

TEST(LocalizeWhenEnabledTest, TheLabelIsLocalisedEachTimeItIsEnabled) {
    testing_support::TestKit kit;
    kit.StartKit(R"({"game_messages": [{"code": "claimBtn", "text_en": "CLAIM", "text_fr": "PRENDRE"}]})", "fr");
    engine::Engine engine;
    auto& object = engine.GetScene().CreateObject("claim");
    // Inactive until the key is set, so the first enabling already has a key to look up.
    object.SetActive(false);
    auto& text = object.AddComponent<engine::Text>("CLAIM");
    auto& localize = object.AddComponent<game::LocalizeWhenEnabled>();
    localize.key = "claimBtn";
    auto& other = engine.GetScene().CreateObject("title").AddComponent<engine::Text>("TITLE");
    auto& unknown = other.Owner().AddComponent<game::LocalizeWhenEnabled>();
    unknown.key = "nope";
    // The label is named explicitly here; the first component leaves textField unset and still
    // changes the Text on its own object.
    unknown.textField = &other;
    object.SetActive(true);
    EXPECT_EQ(text.text, "PRENDRE");
    // This object was active before its key was set, so it goes off and on to be enabled with the
    // key.
    other.Owner().SetActive(false);
    other.Owner().SetActive(true);
    EXPECT_EQ(other.text, "TITLE") << "no text for the key: the authored one stays";
}

// English stands in while the language's letters cannot be drawn: an enabled label follows
// at once and back, a disabled one when it is next enabled.
TEST(LocalizeWhenEnabledTest, AnEnabledLabelFollowsEnglishStandingInAndBack) {
    testing_support::TestKit kit;
    kit.StartKit(R"({"game_messages": [{"code": "claimBtn", "text_en": "CLAIM", "text_ja": "受け取る"}]})", "ja");
    engine::Engine engine;
    auto label = [&](const char* name) -> engine::Text& {
        auto& object = engine.GetScene().CreateObject(name);
        object.SetActive(false);
        auto& text = object.AddComponent<engine::Text>("CLAIM?");
        object.AddComponent<game::LocalizeWhenEnabled>().key = "claimBtn";
        return text;
    };
    engine::Text& shown = label("shown");
    engine::Text& hidden = label("hidden");
    shown.Owner().SetActive(true);
    EXPECT_EQ(shown.text, "受け取る");
    game::PublisherKit::setTextsInEnglish(true);
    EXPECT_EQ(shown.text, "CLAIM");
    EXPECT_EQ(game::PublisherKit::textLanguage(), "ja") << "the language asked for stays";
    hidden.Owner().SetActive(true);
    EXPECT_EQ(hidden.text, "CLAIM");
    game::PublisherKit::setTextsInEnglish(false);
    EXPECT_EQ(shown.text, "受け取る");
    // Both labels are enabled by now, so both follow without being toggled.
    EXPECT_EQ(hidden.text, "受け取る");
}

}  // namespace
