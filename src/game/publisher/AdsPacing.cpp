/*
 * Decides from the remote configuration whether a place may show an ad, and keeps the timestamps
 * and counters that decision needs. shouldSkipPlace runs its checks in a fixed order and the first
 * match wins: place status, start window, forced impression, skip-after windows, then the group's
 * period limit. Windows are shared by all places, while request and period counters belong to a
 * group. interstitialShown and rewardPaid feed impressions back through updateImpression, which
 * changes what later checks answer.
 */
#include "game/publisher/AdsPacing.hpp"

#include <algorithm>
#include <limits>

#include "game/publisher/KitAnalytics.hpp"
#include "game/publisher/KitClock.hpp"
#include "game/publisher/RemoteConfigManager.hpp"
#include "game/publisher/Storage.hpp"

namespace game {

AdsPacing::AdsPacing(const KitClock& clock, Storage& storage, KitAnalytics& analytics,
                     const RemoteConfigManager& remote)
    : clock_(clock), storage_(storage), analytics_(analytics), remote_(remote) {}

long long AdsPacing::Now() const {
    return clock_.currentTimestamp();
}

void AdsPacing::markStarted() {
    startedAt = lastIntersititalShowedAt = lastRewardedShowedAt = Now();
}

void AdsPacing::interstitialShown(std::string_view place) {
    lastIntersititalShowedAt = Now();
    updateImpression(place);
}

void AdsPacing::rewardPaid(std::string_view place) {
    lastRewardedShowedAt = Now();
    updateImpression(place);
}

void AdsPacing::trackPlaceEvent(std::string_view place, std::string_view eventName) {
    auto it = placesLastEvent.find(place);
    // Only the latest event is kept per place, so two alternating reasons are reported at each
    // change.
    if (it != placesLastEvent.end() && it->second == eventName) return;
    if (it == placesLastEvent.end()) it = placesLastEvent.emplace(std::string(place), std::string()).first;
    it->second = eventName;
    analytics_.trackEvent(it->second, {std::string(place)});
}

const std::string& AdsPacing::lastPlaceEvent(std::string_view place) const {
    static const std::string none;
    const auto it = placesLastEvent.find(place);
    return it == placesLastEvent.end() ? none : it->second;
}

bool AdsPacing::shouldSkipPlace(std::string_view place) {
    // This must come first: before the configuration is ready, a lookup could report a place as
    // not found.
    if (!remote_.initialized) return false;
    const RemoteConfig& config = remote_.config();
    const RemoteConfigAdsPlace* p = config.findAdsPlace(place);
    if (!p) {
        trackPlaceEvent(place, "ads_place_not_found");
        return true;
    }
    if (p->status == ADS_PLACE_STATUS_OFF) {
        trackPlaceEvent(place, "ads_off");
        return true;
    }
    if (p->status == ADS_PLACE_STATUS_ALWAYS) return false;
    if (p->status != ADS_PLACE_STATUS_SKIP) return true;
    const RemoteConfigAdsGroup* g = config.findAdsGroup(p->group);
    if (!g) {
        trackPlaceEvent(p->group, "ads_group_not_found");
        return true;
    }
    const long long now = Now();
    // The bound is inclusive: with a start at 100 and a window of 30, second 130 still skips and
    // 131 passes.
    if (now - startedAt <= g->skip_after_start) {
        trackPlaceEvent(place, "ads_skip_start");
        return true;
    }
    if (g->force_impression_every >= 1) {
        int& r = placeRequests[g->group];
        long long& t = placeLastRequest[g->group];
        // Repeated checks count once per two seconds: calls at 100, 101 and 102 add two requests,
        // at 100 and 102.
        if (now - t >= 2) {
            ++r;
            t = now;
        }
        // With a value of 3, the third counted request passes even inside the skip-after windows
        // tested below.
        if (r % g->force_impression_every == 0) {
            trackPlaceEvent(place, "ads_force_impression");
            return false;
        }
    }
    if (now - lastIntersititalShowedAt <= g->skip_after_interstitial ||
        now - lastRewardedShowedAt <= g->skip_after_rewarded) {
        trackPlaceEvent(place, "ads_skip");
        return true;
    }
    if (g->skip_period_duration < 1) return false;
    const auto e = storage_.adsGroupPeriodEnds.find(g->group);
    const auto n = storage_.adsGroupPeriodImpressions.find(g->group);
    const long long end = e == storage_.adsGroupPeriodEnds.end() ? 0 : e->second;
    const int count = n == storage_.adsGroupPeriodImpressions.end() ? 0 : n->second;
    // A limit of 3 blocks after three impressions up to and including the end second; missing
    // entries read as zero and pass.
    if (end < now || count < g->skip_period_limit) return false;
    trackPlaceEvent(place, "ads_skip_period");
    return true;
}

void AdsPacing::updateImpression(std::string_view place) {
    const RemoteConfigAdsPlace* p = remote_.config().findAdsPlace(place);
    if (!p) return;
    const RemoteConfigAdsGroup* g = remote_.config().findAdsGroup(p->group);
    if (!g) return;
    placeRequests[g->group] = 0;
    const long long now = Now();
    long long& end = storage_.adsGroupPeriodEnds[g->group];
    int& count = storage_.adsGroupPeriodImpressions[g->group];
    // A duration of 60 at second 1000 gives end 1060 and count 1; an impression at 1060 makes it
    // 2, one at 1061 opens a new period.
    if (end < now) {
        // In 64 bits: the longest period a configuration can give is added without a wrap.
        end = now + static_cast<long long>(g->skip_period_duration);
        count = 1;
    } else if (count < std::numeric_limits<int>::max()) {
        // The count stops at the int maximum instead of overflowing, and a negative stored count
        // is lifted to at least 1.
        count = std::max(1, count + 1);
    }
    storage_.save();
}

}  // namespace game
