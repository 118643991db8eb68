#pragma once
#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/publisher/PublisherGameConfig.hpp"

namespace engine {
class Random;
}

namespace game {

// The longest served text a label takes, in characters: a longer one is refused (a label of
// thousands of characters would cover the screen and slow every frame).
inline constexpr std::size_t MAX_SERVED_TEXT_CHARS = 1000;

// Records of the kit's configuration document; member names are the document's.
struct RemoteConfigAdsPlace {
    std::string place;
    std::string group;
    std::string status;
    std::string type;
};

struct RemoteConfigAdsGroup {
    std::string group;
    int skip_after_start = 0;
    int skip_after_interstitial = 0;
    int skip_after_rewarded = 0;
    int skip_period_duration = 0;
    int skip_period_limit = 0;
    int force_impression_every = 0;
};

struct RemoteConfigAdsSettings {
    std::string banner_placement;
    std::string interstitial_placement;
    std::string rewarded_placement;
    int watchdog_interstitial = 0;
    int watchdog_rewarded = 0;
    int banner_disabled = 0;
    std::string banner_bg_color;
    int banner_bg_padding = 0;
};

struct RemoteConfigRuntime {
    int timestamp = 0;
    int segment = 0;
};

// One variant of a localised message: a text per language.
struct RemoteLocalizedMessages {
    std::string code;
    std::string text_en, text_ru, text_de, text_fr, text_es, text_it, text_pt, text_ja, text_zh, text_ko, text_ar;

    // The text for a two-letter language code; English when that text is empty or unknown.
    const std::string& TextFor(std::string_view language) const;
};

// The kit's configuration document. Built without text it holds only defaults.
class RemoteConfig {
public:
    std::vector<RemoteConfigAdsPlace> ads_places;
    std::vector<RemoteConfigAdsGroup> ads_groups;
    RemoteConfigAdsSettings ads_settings;
    RemoteConfigRuntime runtime;
    PublisherGameConfig game_settings;
    std::vector<RemoteLocalizedMessages> game_messages;
    // Non-empty when message variants were left out for a text over MAX_SERVED_TEXT_CHARS:
    // the one line to log about it.
    std::string refusedTexts;

    // Parses and checks the whole document: an object whose known members have the right
    // types, and flows that are arrays of non-negative integers. On failure returns nothing
    // and puts one line naming the fault in *fault.
    static std::optional<RemoteConfig> Parse(std::string_view text, std::string* fault = nullptr);

    const RemoteConfigAdsPlace* findAdsPlace(std::string_view place) const;
    const RemoteConfigAdsGroup* findAdsGroup(std::string_view group) const;

    // Builds, per code, the list of variant texts in the device language.
    void buildLocalizedMessages(std::string_view language);
    bool hasLocalizedMessage(std::string_view code) const;
    // One of the key's texts picked uniformly at random, "{1}".."{5}" replaced by the values
    // that are present; the key itself when the document does not hold it.
    std::string getLocalizedMessage(std::string_view code, engine::Random& random,
                                    const std::optional<std::string>& val1 = {},
                                    const std::optional<std::string>& val2 = {},
                                    const std::optional<std::string>& val3 = {},
                                    const std::optional<std::string>& val4 = {},
                                    const std::optional<std::string>& val5 = {}) const;

private:
    std::map<std::string, std::vector<std::string>, std::less<>> localized_;
};

// The languages every message carries a text for, English first.
inline constexpr std::array<std::string_view, 11> TEXT_LANGUAGES = {"en", "ru", "de", "fr", "es", "it",
                                                                    "pt", "ja", "zh", "ko", "ar"};
bool IsTextLanguage(std::string_view code);

// Two-letter language code of a locale or browser language ("de_DE.UTF-8", "zh-Hant-TW",
// "pt-BR" → "de", "zh", "pt"); "en" when nothing usable is given.
std::string LanguageFromLocale(std::string_view locale);

// Every occurrence of "{n}" replaced by the n-th value, skipping values that are absent.
std::string ReplacePlaceholders(std::string text, const std::optional<std::string>* values, int count);

}  // namespace game
