// The interface's labels in every language of the built-in configuration: each key the game
// asks for has all its texts, and each text fits the element that shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/scene/Content.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/GlyphCache.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/TextLayout.hpp"
#include "engine/ui/UiAtlas.hpp"
#include "engine/ui/UiCanvas.hpp"
#include "engine/ui/Utf8.hpp"
#include "game/publisher/ConsentDialog.hpp"
#include "game/publisher/KitOverlayView.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "game/publisher/RemoteConfig.hpp"
#include "game/ui/framework/LocalizeWhenEnabled.hpp"
#include "support/InterfaceFixture.hpp"

namespace game {
namespace {

namespace fs = std::filesystem;
using testing_support::InterfaceFixture;

// A label may shrink to this share of its size to fit; a text that needs more is too long
// for its button.
constexpr float SMALLEST_SHARE = 0.8f;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const fs::path& BuiltInConfig() {
    static const fs::path file = app::AssetsDirectory() / "config" / "remote_config_tbtandroid_0.1.0.json";
    return file;
}

// The placeholders ("{1}") and numbers ("+50", "5") of a text, in order: every language keeps them.
std::vector<std::string> Tokens(const std::string& text) {
    static const std::regex token(R"(\{[1-5]\}|[+-]?[0-9]+)");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), token); it != std::sregex_iterator(); ++it)
        out.push_back(it->str());
    std::sort(out.begin(), out.end());
    return out;
}

class LabelTextsTest : public InterfaceFixture {
protected:
    void StartIn(const std::string& language) {
        StartInterface(Start().Document(ReadAll(BuiltInConfig())).Language(language));
    }

    // Every label the scene localises itself, shown or not.
    std::vector<std::pair<engine::GameObject*, std::string>> LocalizedLabels() {
        std::vector<std::pair<engine::GameObject*, std::string>> out;
        std::vector<engine::GameObject*> open;
        for (engine::GameObject* root : Scene().Roots())
            if (root->GetComponent<engine::UiCanvas>()) open.push_back(root);
        while (!open.empty()) {
            engine::GameObject* o = open.back();
            open.pop_back();
            for (engine::GameObject* child : o->Children()) open.push_back(child);
            if (auto* localize = o->GetComponent<LocalizeWhenEnabled>(); localize && o->GetComponent<engine::Text>())
                out.emplace_back(o, localize->key);
        }
        return out;
    }
};

// Keys the code passes to Translate as a literal: Translate(fallback, "key", ...).
std::set<std::string> KeysInSource() {
    static const std::regex call(
        R"re(Translate\(\s*(?:"(?:[^"\\]|\\.)*"|[^,()]+(?:\([^()]*\))?[^,()]*)\s*,\s*"([^"]+)")re");
    std::set<std::string> keys;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(TUMBLE_SOURCE_ROOT) / "src")) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
        const std::string text = ReadAll(entry.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it)
            keys.insert((*it)[1].str());
    }
    return keys;
}

TEST_F(LabelTextsTest, EveryKeyTheGameAsksForHasAllElevenTextsWithTheirPlaceholders) {
    StartIn("en");
    std::set<std::string> keys = KeysInSource();
    EXPECT_TRUE(keys.count("lvlComplete") && keys.count("hintFreeText")) << "the source scan finds the code's keys";
    for (const auto& [label, key] : LocalizedLabels()) keys.insert(key);
    for (const char* key : {ConsentDialog::TITLE_KEY, ConsentDialog::TEXT_TOP_KEY, ConsentDialog::TEXT_BOTTOM_KEY,
                            ConsentDialog::BUTTON_ACCEPT_KEY, ConsentDialog::BUTTON_OK_KEY})
        keys.insert(key);
    // A won skin shows the text under its mesh name.
    for (const std::string& skin : app::LoadSkins(app::AssetsDirectory() / "skins" / "skins.json").skins)
        keys.insert(skin);

    std::string fault;
    const auto config = RemoteConfig::Parse(ReadAll(BuiltInConfig()), &fault);
    ASSERT_TRUE(config) << fault;
    std::map<std::string, const RemoteLocalizedMessages*> messages;
    for (const auto& m : config->game_messages) EXPECT_TRUE(messages.emplace(m.code, &m).second) << m.code;
    for (const std::string& key : keys) {
        const auto found = messages.find(key);
        if (found == messages.end()) {
            ADD_FAILURE() << "no texts for \"" << key << "\"";
            continue;
        }
        const RemoteLocalizedMessages& m = *found->second;
        const std::string english[] = {m.text_en, m.text_ru, m.text_de, m.text_fr, m.text_es, m.text_it,
                                       m.text_pt, m.text_ja, m.text_zh, m.text_ko, m.text_ar};
        for (std::size_t i = 0; i < TEXT_LANGUAGES.size(); ++i) {
            EXPECT_FALSE(english[i].empty()) << key << " has no " << TEXT_LANGUAGES[i] << " text";
            EXPECT_EQ(Tokens(english[i]), Tokens(m.text_en))
                << key << " in " << TEXT_LANGUAGES[i] << ": \"" << english[i] << "\" loses or adds a placeholder";
        }
    }
}

// How wide a text is at `size`: the interface font's own glyphs where it has them; the
// scripts it lacks by their usual advance (a full square for kana, kanji and Hangul, half of
// one for Arabic letters) until the font covers them.
engine::Vec2 Measure(const engine::UiAtlas& atlas, const std::string& text, float size) {
    float widest = 0.0f;
    int lines = 0;
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        const std::string line = text.substr(from, end - from);
        float estimated = 0.0f;
        std::string own;
        for (std::size_t i = 0; i < line.size();) {
            const std::size_t start = i;
            const char32_t cp = engine::NextCodepoint(line, i);
            if (!atlas.FindGlyph(cp) && cp >= 0x2E80)
                estimated += size;
            else if (!atlas.FindGlyph(cp) && cp >= 0x0600 && cp < 0x0700)
                estimated += size * 0.5f;
            else
                own.append(line, start, i - start);
        }
        widest = std::max(widest, estimated + (own.empty() ? 0.0f : engine::MeasureText(atlas, own, size).x));
        ++lines;
        from = end + 1;
    }
    return {widest, static_cast<float>(lines) * size};
}

TEST_F(LabelTextsTest, EveryLabelFitsItsElementInEveryLanguage) {
    engine::UiAtlas atlas;
    ASSERT_TRUE(atlas.Load((fs::path(TUMBLE_TEST_BIN_DIR) / ".." / "baked").string()))
        << "the baked interface atlas (target tumble_baked)";
    // The characters the atlas lacks (accents, Cyrillic) come from the display font, as in play.
    engine::GlyphCache::Options cacheSize;
    cacheSize.pixelHeight = atlas.FontSize();
    engine::GlyphCache displayFont(cacheSize);
    displayFont.AddFontFile("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf");
    atlas.SetGlyphCache(&displayFont);
    const auto skins = app::LoadSkins(app::AssetsDirectory() / "skins" / "skins.json").skins;

    for (std::string_view language : TEXT_LANGUAGES) {
        StartIn(std::string(language));
        // What each label shows: the texts it localises itself, and those the code writes
        // into it, with the longest values they take.
        struct Shown {
            engine::GameObject* label;
            std::string key, text;
        };
        std::vector<Shown> shown;
        for (const auto& [label, key] : LocalizedLabels())
            shown.push_back({label, key, PublisherKit::getLocalizedString(key)});
        auto add = [&](const std::string& path, const std::string& key, const std::string& text) {
            engine::GameObject* label = Find(path);
            ASSERT_NE(label, nullptr) << path;
            shown.push_back({label, key, text});
        };
        add("MainScreen/currentLevel", "lvlText", PublisherKit::getLocalizedString("lvlText") + " 9999");
        add("MainScreen/currentLevel", "bonusLvlText", PublisherKit::getLocalizedString("bonusLvlText"));
        add("CongratScreen/levelCompleteText", "lvlComplete", PublisherKit::getLocalizedString("lvlComplete", "9999"));
        add("CongratScreen/levelCompleteText", "bonusLvlComplete",
            PublisherKit::getLocalizedString("bonusLvlComplete"));
        add("CongratScreen/claimBtnText", "claimBtn", PublisherKit::getLocalizedString("claimBtn") + " X5");
        for (const char* key : {"hintFreeText", "hintVideoText"})
            add("MainScreen/hintButton/priceTag/price", key, PublisherKit::getLocalizedString(key));
        for (const std::string& skin : skins)
            add("NewUnlockPopup/panel/spongeName", skin, PublisherKit::getLocalizedString(skin));

        // The kit's consent dialog, laid out as the kit's overlay shows it.
        engine::GameObject& overlay = KitOverlayView::CreateCanvas(Scene());
        auto view = std::make_unique<KitOverlayView>(overlay, *kit.network, PublisherKit::consentDialog());
        PublisherKit::consentDialog().ShowPopup();
        view->Refresh();
        for (const char* part : {"Title", "TextTop", "AcceptLabel", "TextBottom", "Ok"}) {
            engine::GameObject* label = overlay.FindPath(std::string("ConsentDialog/Panel/") + part);
            ASSERT_NE(label, nullptr) << part;
            shown.push_back({label, part, label->GetComponent<engine::Text>()->text});
        }

        for (const Shown& s : shown) {
            // Sizes as laid out, whatever scale an animation left on the way.
            for (engine::GameObject* o = s.label; o; o = o->Parent()) o->SetLocalScale({1.0f, 1.0f, 1.0f});
            const engine::Rect rect = s.label->GetComponent<engine::RectTransform>()->ScreenRect();
            const engine::TextStyle& style = s.label->GetComponent<engine::Text>()->style;
            const engine::Vec2 m = Measure(atlas, s.text, style.size);
            const float share = std::min({1.0f, rect.w / m.x, rect.h / m.y});
            EXPECT_GE(share, SMALLEST_SHARE)
                << language << " " << s.key << ": \"" << s.text << "\" needs " << m.x << "x" << m.y << " at size "
                << style.size << " in " << rect.w << "x" << rect.h;
        }
        view.reset();
        TearDown();
    }
}

}  // namespace
}  // namespace game
