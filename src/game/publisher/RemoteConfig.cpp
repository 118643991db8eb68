#include "game/publisher/RemoteConfig.hpp"

#include <cctype>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Random.hpp"
#include "engine/io/CheckedNumber.hpp"

namespace game {

namespace {
using nlohmann::json;

// Thrown inside the parser only; Parse turns it into a fault line.
struct ShapeError {
    std::string what;
};

void Expect(bool ok, const std::string& what) {
    if (!ok) throw ShapeError{what};
}

void ReadString(const json& obj, const char* name, std::string& out, const std::string& where) {
    auto it = obj.find(name);
    if (it == obj.end() || it->is_null()) return;
    Expect(it->is_string(), where + "." + name + " is not a string");
    out = it->get<std::string>();
}

void ReadInt(const json& obj, const char* name, int& out, const std::string& where) {
    auto it = obj.find(name);
    if (it == obj.end() || it->is_null()) return;
    Expect(it->is_number_integer(), where + "." + name + " is not an integer");
    const auto v = engine::WholeFromJson(*it, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    Expect(v.has_value(), where + "." + name + " is out of range");
    out = static_cast<int>(*v);
}

void ReadFloat(const json& obj, const char* name, float& out, const std::string& where) {
    auto it = obj.find(name);
    if (it == obj.end() || it->is_null()) return;
    const auto v = engine::NumberFromJson(*it, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    Expect(v.has_value(), where + "." + name + " is not a number within the range of a float");
    out = static_cast<float>(*v);
}

const json* Member(const json& obj, const char* name, bool (json::*isType)() const noexcept, const char* typeName) {
    auto it = obj.find(name);
    if (it == obj.end() || it->is_null()) return nullptr;
    Expect(((*it).*isType)(), std::string(name) + " is not " + typeName);
    return &*it;
}

void CheckFlow(const std::string& text, const char* name, bool mayBeEmpty) {
    if (text.empty()) return;  // the level flow falls back to the scene's flow
    const json flow = json::parse(text, nullptr, false);
    Expect(flow.is_array(), std::string("game_settings.") + name + " is not a JSON array");
    Expect(mayBeEmpty || !flow.empty(), std::string("game_settings.") + name + " names no level");
    for (const auto& v : flow)
        Expect(engine::WholeFromJson(v, 0, std::numeric_limits<int>::max()).has_value(),
               std::string("game_settings.") + name + " holds an entry that is not a level index");
}
}  // namespace

const std::string& RemoteLocalizedMessages::TextFor(std::string_view language) const {
    const std::string* text = &text_en;
    if (language == "ru")
        text = &text_ru;
    else if (language == "de")
        text = &text_de;
    else if (language == "fr")
        text = &text_fr;
    else if (language == "es")
        text = &text_es;
    else if (language == "it")
        text = &text_it;
    else if (language == "pt")
        text = &text_pt;
    else if (language == "ja")
        text = &text_ja;
    else if (language == "zh")
        text = &text_zh;
    else if (language == "ko")
        text = &text_ko;
    else if (language == "ar")
        text = &text_ar;
    return text->empty() ? text_en : *text;
}

std::optional<RemoteConfig> RemoteConfig::Parse(std::string_view text, std::string* fault) {
    const json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        if (fault) *fault = "not valid JSON";
        return std::nullopt;
    }
    try {
        Expect(doc.is_object(), "the document is not a JSON object");
        RemoteConfig c;
        if (const json* places = Member(doc, "ads_places", &json::is_array, "an array")) {
            for (const auto& p : *places) {
                Expect(p.is_object(), "ads_places holds an entry that is not an object");
                RemoteConfigAdsPlace r;
                ReadString(p, "place", r.place, "ads_places[]");
                ReadString(p, "group", r.group, "ads_places[]");
                ReadString(p, "status", r.status, "ads_places[]");
                ReadString(p, "type", r.type, "ads_places[]");
                c.ads_places.push_back(std::move(r));
            }
        }
        if (const json* groups = Member(doc, "ads_groups", &json::is_array, "an array")) {
            for (const auto& g : *groups) {
                Expect(g.is_object(), "ads_groups holds an entry that is not an object");
                RemoteConfigAdsGroup r;
                const std::string w = "ads_groups[]";
                ReadString(g, "group", r.group, w);
                ReadInt(g, "skip_after_start", r.skip_after_start, w);
                ReadInt(g, "skip_after_interstitial", r.skip_after_interstitial, w);
                ReadInt(g, "skip_after_rewarded", r.skip_after_rewarded, w);
                ReadInt(g, "skip_period_duration", r.skip_period_duration, w);
                ReadInt(g, "skip_period_limit", r.skip_period_limit, w);
                ReadInt(g, "force_impression_every", r.force_impression_every, w);
                c.ads_groups.push_back(std::move(r));
            }
        }
        if (const json* s = Member(doc, "ads_settings", &json::is_object, "an object")) {
            const std::string w = "ads_settings";
            auto& r = c.ads_settings;
            ReadString(*s, "banner_placement", r.banner_placement, w);
            ReadString(*s, "interstitial_placement", r.interstitial_placement, w);
            ReadString(*s, "rewarded_placement", r.rewarded_placement, w);
            ReadInt(*s, "watchdog_interstitial", r.watchdog_interstitial, w);
            ReadInt(*s, "watchdog_rewarded", r.watchdog_rewarded, w);
            ReadInt(*s, "banner_disabled", r.banner_disabled, w);
            ReadString(*s, "banner_bg_color", r.banner_bg_color, w);
            ReadInt(*s, "banner_bg_padding", r.banner_bg_padding, w);
        }
        if (const json* rt = Member(doc, "runtime", &json::is_object, "an object")) {
            ReadInt(*rt, "timestamp", c.runtime.timestamp, "runtime");
            ReadInt(*rt, "segment", c.runtime.segment, "runtime");
        }
        if (const json* gs = Member(doc, "game_settings", &json::is_object, "an object")) {
            const std::string w = "game_settings";
            auto& r = c.game_settings;
            ReadInt(*gs, "some_param", r.some_param, w);
            ReadFloat(*gs, "other_param", r.other_param, w);
            ReadString(*gs, "string_param", r.string_param, w);
            ReadInt(*gs, "xcoinsalways", r.xcoinsalways, w);
            ReadString(*gs, "flowJson", r.flowJson, w);
            ReadString(*gs, "bonusFlowJson", r.bonusFlowJson, w);
            // A level flow of no level would replace every level; an empty picture flow means
            // every picture level.
            CheckFlow(r.flowJson, "flowJson", false);
            CheckFlow(r.bonusFlowJson, "bonusFlowJson", true);
        }
        if (const json* msgs = Member(doc, "game_messages", &json::is_array, "an array")) {
            for (const auto& m : *msgs) {
                Expect(m.is_object(), "game_messages holds an entry that is not an object");
                RemoteLocalizedMessages r;
                const std::string w = "game_messages[]";
                ReadString(m, "code", r.code, w);
                ReadString(m, "text_en", r.text_en, w);
                ReadString(m, "text_ru", r.text_ru, w);
                ReadString(m, "text_de", r.text_de, w);
                ReadString(m, "text_fr", r.text_fr, w);
                ReadString(m, "text_es", r.text_es, w);
                ReadString(m, "text_it", r.text_it, w);
                ReadString(m, "text_pt", r.text_pt, w);
                ReadString(m, "text_ja", r.text_ja, w);
                ReadString(m, "text_zh", r.text_zh, w);
                ReadString(m, "text_ko", r.text_ko, w);
                ReadString(m, "text_ar", r.text_ar, w);
                c.game_messages.push_back(std::move(r));
            }
        }
        return c;
    } catch (const ShapeError& e) {
        if (fault) *fault = e.what;
    } catch (const json::exception& e) {
        if (fault) *fault = e.what();
    }
    return std::nullopt;
}

const RemoteConfigAdsPlace* RemoteConfig::findAdsPlace(std::string_view place) const {
    for (const auto& p : ads_places)
        if (p.place == place) return &p;
    return nullptr;
}

const RemoteConfigAdsGroup* RemoteConfig::findAdsGroup(std::string_view group) const {
    for (const auto& g : ads_groups)
        if (g.group == group) return &g;
    return nullptr;
}

void RemoteConfig::buildLocalizedMessages(std::string_view language) {
    localized_.clear();
    for (const auto& m : game_messages) localized_[m.code].push_back(m.TextFor(language));
}

bool RemoteConfig::hasLocalizedMessage(std::string_view code) const {
    return localized_.find(code) != localized_.end();
}

std::string RemoteConfig::getLocalizedMessage(std::string_view code, engine::Random& random,
                                              const std::optional<std::string>& val1,
                                              const std::optional<std::string>& val2,
                                              const std::optional<std::string>& val3,
                                              const std::optional<std::string>& val4,
                                              const std::optional<std::string>& val5) const {
    auto it = localized_.find(code);
    if (it == localized_.end() || it->second.empty()) return std::string(code);
    const auto& texts = it->second;
    const std::string& picked = texts.size() == 1
                                    ? texts.front()
                                    : texts[static_cast<std::size_t>(random.Range(0, static_cast<int>(texts.size())))];
    const std::optional<std::string> values[5] = {val1, val2, val3, val4, val5};
    return ReplacePlaceholders(picked, values, 5);
}

std::string ReplacePlaceholders(std::string text, const std::optional<std::string>* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (!values[i]) continue;
        const std::string token = "{" + std::to_string(i + 1) + "}";
        std::string out;
        std::size_t from = 0;
        for (std::size_t at; (at = text.find(token, from)) != std::string::npos; from = at + token.size()) {
            out.append(text, from, at - from);
            out += *values[i];
        }
        out.append(text, from, std::string::npos);
        text = std::move(out);
    }
    return text;
}

bool IsTextLanguage(std::string_view code) {
    for (std::string_view language : TEXT_LANGUAGES)
        if (code == language) return true;
    return false;
}

std::string LanguageFromLocale(std::string_view locale) {
    std::string lang;
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lang.size() == 2 ? lang : "en";
}

}  // namespace game
