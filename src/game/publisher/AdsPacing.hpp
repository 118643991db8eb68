#pragma once
#include <map>
#include <string>
#include <string_view>

namespace game {

class KitAnalytics;
class KitClock;
class RemoteConfigManager;
class Storage;

// The ad place pacing rules of the remote configuration ("ads_places", "ads_groups"):
// whether a place may show an ad now, the per-group request counters and period
// impressions, and the report of each decision to analytics, once per reason and place.
// It knows nothing of the ad network; the ad manager tells it when it started and when
// an ad was seen.
class AdsPacing {
public:
    static constexpr const char* ADS_PLACE_STATUS_OFF = "off";
    static constexpr const char* ADS_PLACE_STATUS_ALWAYS = "always";
    static constexpr const char* ADS_PLACE_STATUS_SKIP = "skip";

    AdsPacing(const KitClock& clock, Storage& storage, KitAnalytics& analytics, const RemoteConfigManager& remote);

    // The ad manager finished starting: the start window and both skip-after windows count
    // from now.
    void markStarted();
    // An interstitial came on screen, or a rewarded video paid its reward, at the place: the
    // skip-after window opens and the place's group counts an impression.
    void interstitialShown(std::string_view place);
    void rewardPaid(std::string_view place);

    // True: the place shows no ad now. Lets every place through until the remote
    // configuration has finished loading.
    bool shouldSkipPlace(std::string_view place);
    // Counts an impression for the place's group (its request count starts again) and saves
    // the kit storage, which keeps the period counters.
    void updateImpression(std::string_view place);
    // Sends the event for the place unless it is the place's last reported one (a repeat
    // allocates nothing).
    void trackPlaceEvent(std::string_view place, std::string_view eventName);
    // The last event reported for a place (or a group the place named); "" when none.
    const std::string& lastPlaceEvent(std::string_view place) const;

private:
    long long Now() const;

    const KitClock& clock_;
    Storage& storage_;
    KitAnalytics& analytics_;
    const RemoteConfigManager& remote_;

    long long startedAt = 0;
    long long lastIntersititalShowedAt = 0;
    long long lastRewardedShowedAt = 0;
    std::map<std::string, int> placeRequests;
    std::map<std::string, long long> placeLastRequest;
    std::map<std::string, std::string, std::less<>> placesLastEvent;
};

}  // namespace game
