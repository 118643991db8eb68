#pragma once
#include <array>
#include <string_view>

namespace game {

// What an event's values are: none, one whole number, one text, or two whole numbers.
enum class EventValues { None, Whole, Text, TwoWhole };

struct AnalyticsEventKind {
    std::string_view name;
    EventValues values;
};

// Every event the kit and the game send, with the values each carries. The service takes
// nothing else, so a new event joins here first.
inline constexpr std::array<AnalyticsEventKind, 30> ANALYTICS_EVENTS{{
    {"app_start", EventValues::Whole},
    {"language", EventValues::Text},
    {"config_loaded", EventValues::Text},
    {"level_started", EventValues::None},
    {"level_completed", EventValues::Whole},
    {"level_failed", EventValues::Whole},
    {"hint_used", EventValues::TwoWhole},
    {"gdpr_grant_consent", EventValues::None},
    {"gdpr_revoke_consent", EventValues::None},
    {"gdpr_decline_consent", EventValues::None},
    {"gdpr_privacy_click", EventValues::None},
    {"ads_place_not_found", EventValues::Text},
    {"ads_off", EventValues::Text},
    {"ads_group_not_found", EventValues::Text},
    {"ads_skip_start", EventValues::Text},
    {"ads_force_impression", EventValues::Text},
    {"ads_skip", EventValues::Text},
    {"ads_skip_period", EventValues::Text},
    {"interstitial_tag", EventValues::Text},
    {"rewarded_tag", EventValues::Text},
    {"interstitial_not_loaded", EventValues::Text},
    {"rewarded_not_loaded", EventValues::Text},
    {"interstitial_loaded", EventValues::Whole},
    {"rewarded_loaded", EventValues::Whole},
    {"interstitial_error", EventValues::Text},
    {"rewarded_error", EventValues::Text},
    {"interstitial_watchdog", EventValues::None},
    {"rewarded_watchdog", EventValues::None},
    {"interstitial_fetch", EventValues::None},
    {"rewarded_fetch", EventValues::None},
}};

inline const AnalyticsEventKind* FindAnalyticsEvent(std::string_view name) {
    for (const auto& e : ANALYTICS_EVENTS)
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace game
