/*
 * Turns the text of the configuration document into a checked RemoteConfig and answers look-ups on
 * it. Parse walks the document section by section through small readers that throw ShapeError on a
 * wrong shape, so a single bad member rejects the whole document; a message text that is too long
 * costs only its own variant. Message look-ups read a per-language index rather than
 * game_messages, so buildLocalizedMessages has to run after Parse and before them. The free
 * functions at the end fill in placeholders and reduce locales to language codes.
 */
#include "game/publisher/RemoteConfig.hpp"

#include <fmt/format.h>

#include <cctype>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Random.hpp"
#include "engine/io/CheckedNumber.hpp"

namespace game {

namespace {
using nlohmann::json;

// Thrown inside the parser only; Parse turns it into a fault line.
struct ShapeError {
    // Ends up unchanged in Parse's *fault, so it names the member and the complaint in one line.
    std::string what;
};

// Throws rather than returns, so the code after a call can rely on the condition. The message is
// built by the caller even when the check passes.
void Expect(bool ok, const std::string& what) {
    if (!ok) throw ShapeError{what};
}

// An absent or null member leaves out untouched, so the record's own default stands. A wrong type
// gives up the document: "place": 5 reports "ads_places[].place is not a string".
void ReadString(const json& obj, const char* name, std::string& out, const std::string& where) {
    auto it = obj.find(name);
    if (it == obj.end() || it->is_null()) return;
    Expect(it->is_string(), where + "." + name + " is not a string");
    out = it->get<std::string>();
}

// Has two separate refusals: 3.0 fails the first because the parser stores it as a floating-point
// value, while 2147483648 is an integer but lies one above the int limit. Only a value within the
// limits reaches the cast.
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
    // The lower bound is -max() because min() of a float is its smallest positive normal value.
    // The range is checked before the cast, as converting a double beyond a float's range is
    // undefined.
    const auto v = engine::NumberFromJson(*it, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    Expect(v.has_value(), where + "." + name + " is not a number within the range of a float");
    out = static_cast<float>(*v);
}

// Finds a section and checks its type through the json member function passed in. Null means
// absent or null, and the caller then skips the section and keeps its defaults. The pointer leads
// into obj and is good only while that lives.
const json* Member(const json& obj, const char* name, bool (json::*isType)() const noexcept, const char* typeName) {
    auto it = obj.find(name);
    if (it == obj.end() || it->is_null()) return nullptr;
    Expect(((*it).*isType)(), std::string(name) + " is not " + typeName);
    return &*it;
}

// Code points that draw nothing in a label and that no font pack holds: C0 and C1 controls
// but the line break, the byte order mark, zero-width spaces and joiners, and the explicit
// direction marks, embeddings, overrides and isolates (labels take their direction from
// their letters).
bool DrawsNothing(char32_t c) {
    // Tab and carriage return fall under the first test and are dropped too. The line and
    // paragraph separators, U+2028 and U+2029, lie between two of the ranges and stay.
    return (c < 0x20 && c != '\n') || (c >= 0x7F && c <= 0x9F) || c == 0xFEFF || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x2069);
}

// One code point of valid UTF-8 (the JSON parser checked it) at `at`; moves past it.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
    // The lead byte tells how many bytes follow, and the shifted mask strips its length bits. For
    // C3 A9, extra is 1 and the mask 0x1F, leaving 3; then (3 << 6) | 0x29 gives U+00E9.
    const auto lead = static_cast<unsigned char>(text[at]);
    const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? lead : lead & (0x3Fu >> extra);
    ++at;
    // The size test keeps the loop inside the text should a sequence end early.
    for (int i = 0; i < extra && at < text.size(); ++i, ++at)
        c = (c << 6) | (static_cast<unsigned char>(text[at]) & 0x3Fu);
    return c;
}

// A served text of at most MAX_SERVED_TEXT_CHARS characters, without the ones that draw
// nothing; none when it is longer (refused: the built-in text stands).
std::optional<std::string> ServedText(std::string_view text) {
    // Works on code points, not bytes, so the limit is the same for Latin and Chinese texts. An
    // empty text comes back as an empty string, not as a refusal.
    std::string out;
    out.reserve(text.size());
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t from = at;
        const char32_t c = NextCodePoint(text, at);
        // Counts before the filter, so characters that draw nothing use up the limit as well: 1000
        // letters pass, 1000 letters and one zero-width space are refused.
        if (++count > MAX_SERVED_TEXT_CHARS) return std::nullopt;
        // Copies the original bytes from..at, so nothing has to be encoded again.
        if (!DrawsNothing(c)) out.append(text, from, at - from);
    }
    return out;
}

// Checks a flow, which is JSON text held inside a JSON string. "[0,4]" passes, "[-1]" does not,
// and "[]" passes only where mayBeEmpty is set.
void CheckFlow(const std::string& text, const char* name, bool mayBeEmpty) {
    if (text.empty()) return;  // the level flow falls back to the scene's flow
    // With exceptions off, malformed text yields a discarded value; that is not an array either,
    // so the next check reports it.
    const json flow = json::parse(text, nullptr, false);
    Expect(flow.is_array(), std::string("game_settings.") + name + " is not a JSON array");
    Expect(mayBeEmpty || !flow.empty(), std::string("game_settings.") + name + " names no level");
    for (const auto& v : flow)
        Expect(engine::WholeFromJson(v, 0, std::numeric_limits<int>::max()).has_value(),
               std::string("game_settings.") + name + " holds an entry that is not a level index");
}
}  // namespace

// Codes are compared exactly, in lower case: "DE" counts as unknown and gets English. The
// reference points into this record and must not outlive it.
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
    // The fallback goes one step only: with text_de and text_en both empty, "de" gives an empty
    // string.
    return text->empty() ? text_en : *text;
}

// Fills a local RemoteConfig and hands it out only after the last section has passed, so a caller
// never sees a half-read one. Members it does not ask for are ignored, and "{}" gives a
// configuration of defaults.
std::optional<RemoteConfig> RemoteConfig::Parse(std::string_view text, std::string* fault) {
    // Exceptions are off here, so malformed text shows as a discarded value. The parser also
    // refuses invalid UTF-8, which NextCodePoint depends on.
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
                // A null section is skipped, but a null entry inside a list is not an object and
                // rejects the document.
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
                // These numbers are held to the range of an int and nothing narrower; zero and
                // negative values get through.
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
            // Refers to the section inside c, so each reader writes straight into the result and
            // members not served keep their defaults.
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
            // Read as an int like the rest: a timestamp above 2147483647 rejects the whole
            // document.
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
            // The flows are stored as text. CheckFlow parses them only to check them and drops the
            // parsed form.
            ReadString(*gs, "flowJson", r.flowJson, w);
            ReadString(*gs, "bonusFlowJson", r.bonusFlowJson, w);
            // A level flow of no level would replace every level; an empty picture flow means
            // every picture level.
            CheckFlow(r.flowJson, "flowJson", false);
            CheckFlow(r.bonusFlowJson, "bonusFlowJson", true);
        }
        if (const json* msgs = Member(doc, "game_messages", &json::is_array, "an array")) {
            // Counts refused variants, not texts; first keeps the code and field of the earliest
            // one.
            int refused = 0;
            std::string first;
            for (const auto& m : *msgs) {
                Expect(m.is_object(), "game_messages holds an entry that is not an object");
                RemoteLocalizedMessages r;
                const std::string w = "game_messages[]";
                ReadString(m, "code", r.code, w);
                bool fits = true;
                // Points into this round's r, so the fields must be filled and filtered before r
                // is moved into the list.
                const std::pair<const char*, std::string*> fields[] = {
                    {"text_en", &r.text_en}, {"text_ru", &r.text_ru}, {"text_de", &r.text_de}, {"text_fr", &r.text_fr},
                    {"text_es", &r.text_es}, {"text_it", &r.text_it}, {"text_pt", &r.text_pt}, {"text_ja", &r.text_ja},
                    {"text_zh", &r.text_zh}, {"text_ko", &r.text_ko}, {"text_ar", &r.text_ar}};
                for (const auto& [name, field] : fields) {
                    ReadString(m, name, *field, w);
                    // The loop goes on after a refusal, so that a later field of the wrong type
                    // still rejects the document.
                    if (auto served = ServedText(*field)) {
                        *field = std::move(*served);
                    } else if (fits) {
                        // Clearing fits makes a variant with several long texts count once: with
                        // text_en and text_de both too long, refused grows by 1 and first can only
                        // name text_en.
                        fits = false;
                        if (refused++ == 0) first = r.code + "." + name;
                    }
                }
                // A text too long for any label: the whole variant is left out, so the code
                // keeps its other variants or the game's own text.
                if (fits) c.game_messages.push_back(std::move(r));
            }
            // Refused texts do not fail the document. The line travels inside the result because
            // *fault is written only when Parse returns nothing.
            if (refused > 0)
                c.refusedTexts = fmt::format(
                    "{} of game_messages (first: {}) hold a text over {} characters; the "
                    "built-in texts stand for them",
                    refused == 1 ? std::string("1 entry") : fmt::format("{} entries", refused), first,
                    MAX_SERVED_TEXT_CHARS);
        }
        return c;
    } catch (const ShapeError& e) {
        if (fault) *fault = e.what;
    } catch (const json::exception& e) {
        // Errors the JSON library throws itself end the same way, as a fault line and an empty
        // result.
        if (fault) *fault = e.what();
    }
    return std::nullopt;
}

// Names may repeat in the document; the first one wins. The pointer leads into ads_places, so it
// dies when that list changes or the configuration is replaced. Null when no entry matches.
const RemoteConfigAdsPlace* RemoteConfig::findAdsPlace(std::string_view place) const {
    for (const auto& p : ads_places)
        if (p.place == place) return &p;
    return nullptr;
}

// Same rules as findAdsPlace: first match in document order, null for none.
const RemoteConfigAdsGroup* RemoteConfig::findAdsGroup(std::string_view group) const {
    for (const auto& g : ads_groups)
        if (g.group == group) return &g;
    return nullptr;
}

// Variants sharing a code gather under it in document order: two entries with code "hello" give a
// list of two texts. Clearing first lets a call with another language replace the index instead of
// adding to it.
void RemoteConfig::buildLocalizedMessages(std::string_view language) {
    localized_.clear();
    for (const auto& m : game_messages) localized_[m.code].push_back(m.TextFor(language));
}

// False for every code until buildLocalizedMessages has run. One variant is enough for true, even
// if its text is empty.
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
    // A single text is returned without a draw, so it does not advance the random sequence.
    // Otherwise the index relies on Range leaving out its upper bound: of three texts it may pick
    // 0, 1 or 2.
    const std::string& picked = texts.size() == 1
                                    ? texts.front()
                                    : texts[static_cast<std::size_t>(random.Range(0, static_cast<int>(texts.size())))];
    const std::optional<std::string> values[5] = {val1, val2, val3, val4, val5};
    return ReplacePlaceholders(picked, values, 5);
}

// Makes one pass per value: "{1} of {2}" with "3" and "10" becomes "3 of {2}", then "3 of 10". An
// absent value leaves its token in the text. values must point to at least count entries.
std::string ReplacePlaceholders(std::string text, const std::optional<std::string>* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (!values[i]) continue;
        const std::string token = "{" + std::to_string(i + 1) + "}";
        std::string out;
        std::size_t from = 0;
        // Searches the old text and writes to out, so an inserted value that holds its own token
        // is not searched again in this pass and cannot loop.
        for (std::size_t at; (at = text.find(token, from)) != std::string::npos; from = at + token.size()) {
            out.append(text, from, at - from);
            out += *values[i];
        }
        out.append(text, from, std::string::npos);
        text = std::move(out);
    }
    return text;
}

// An exact comparison: "DE" and "de-AT" are false, so a locale goes through LanguageFromLocale
// first.
bool IsTextLanguage(std::string_view code) {
    for (std::string_view language : TEXT_LANGUAGES)
        if (code == language) return true;
    return false;
}

// Takes the leading letters in lower case and accepts exactly two. "C" and "fil-PH" therefore give
// "en", while "nl-NL" gives "nl", which is not among TEXT_LANGUAGES.
std::string LanguageFromLocale(std::string_view locale) {
    std::string lang;
    for (char c : locale) {
        // The cast matters: isalpha is undefined for the negative values a plain char can hold.
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lang.size() == 2 ? lang : "en";
}

}  // namespace game
