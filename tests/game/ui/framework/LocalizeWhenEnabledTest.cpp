/*
 * Checks that enabling an object replaces its label with the translation for the component's key
 * in the chosen language, and that a key without an entry leaves the label as it was.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/framework/LocalizeWhenEnabled.hpp"
#include "support/TestKit.hpp"

namespace {

TEST(LocalizeWhenEnabledTest, TheLabelIsLocalisedEachTimeItIsEnabled) {
    testing_support::TestKit kit;
    kit.StartKit(R"({"game_messages": [{"code": "claimBtn", "text_en": "CLAIM", "text_fr": "PRENDRE"}]})", "fr");
    engine::Engine engine;
    auto& object = engine.GetScene().CreateObject("claim");
    // Kept inactive while it is built, so the key is already set when the object is enabled.
    object.SetActive(false);
    auto& text = object.AddComponent<engine::Text>("CLAIM");
    auto& localize = object.AddComponent<game::LocalizeWhenEnabled>();
    localize.key = "claimBtn";
    auto& other = engine.GetScene().CreateObject("title").AddComponent<engine::Text>("TITLE");
    auto& unknown = other.Owner().AddComponent<game::LocalizeWhenEnabled>();
    unknown.key = "nope";
    unknown.textField = &other;
    object.SetActive(true);
    EXPECT_EQ(text.text, "PRENDRE");
    // This object was active before its key was set, so it is switched off and on to enable the
    // component again.
    other.Owner().SetActive(false);
    other.Owner().SetActive(true);
    EXPECT_EQ(other.text, "TITLE") << "no text for the key: the authored one stays";
}

}  // namespace
