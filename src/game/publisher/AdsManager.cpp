#include "game/publisher/AdsManager.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "game/publisher/KitAnalytics.hpp"
#include "game/publisher/KitClock.hpp"
#include "game/publisher/RemoteConfigManager.hpp"
#include "game/publisher/Storage.hpp"

namespace game {

AdsManager::AdsManager(const KitClock& clock, IAdNetwork& network, Storage& storage, KitAnalytics& analytics,
                       const RemoteConfigManager& remote)
    : clock_(clock), network_(network), storage_(storage), analytics_(analytics), remote_(remote) {}

long long AdsManager::Now() const {
    return clock_.currentTimestamp();
}

void AdsManager::setConfiguredUnits(std::string banner, std::string interstitial, std::string rewarded) {
    configuredBanner_ = std::move(banner);
    configuredInterstitial_ = std::move(interstitial);
    configuredRewarded_ = std::move(rewarded);
}

void AdsManager::Defer(std::function<void()> call) {
    deferred_.push_back({frame_, std::move(call)});
}

void AdsManager::trackPlaceEvent(const std::string& place, const std::string& eventName) {
    auto it = placesLastEvent.find(place);
    if (it != placesLastEvent.end() && it->second == eventName) return;
    placesLastEvent[place] = eventName;
    analytics_.trackEvent(eventName, {place});
}

bool AdsManager::shouldSkipPlace(const std::string& place) {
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
    if (now - startedAt <= g->skip_after_start) {
        trackPlaceEvent(place, "ads_skip_start");
        return true;
    }
    if (g->force_impression_every >= 1) {
        int& r = placeRequests[g->group];
        long long& t = placeLastRequest[g->group];
        if (now - t >= 2) {
            ++r;
            t = now;
        }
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
    if (end < now || count < g->skip_period_limit) return false;
    trackPlaceEvent(place, "ads_skip_period");
    return true;
}

void AdsManager::updateImpression(const std::string& place) {
    const RemoteConfigAdsPlace* p = remote_.config().findAdsPlace(place);
    if (!p) return;
    const RemoteConfigAdsGroup* g = remote_.config().findAdsGroup(p->group);
    if (!g) return;
    placeRequests[g->group] = 0;
    const long long now = Now();
    int& end = storage_.adsGroupPeriodEnds[g->group];
    int& count = storage_.adsGroupPeriodImpressions[g->group];
    if (end < now) {
        end = static_cast<int>(now + g->skip_period_duration);
        count = 1;
    } else {
        count = std::max(1, count + 1);
    }
    storage_.save();
}

bool AdsManager::isRewardedAvailable(const std::string& place) {
    if (!initialized || shouldSkipPlace(place)) return false;
    if (lastRewardedFetchAt != 0 && network_.isRewardedLoaded()) return true;
    trackPlaceEvent(place, "rewarded_not_loaded");
    return false;
}

void AdsManager::showRewarded(const std::string& place, std::function<void(bool)> onClose) {
    auto refuse = [&] {
        if (onClose) Defer([cb = std::move(onClose)] { cb(false); });
    };
    if (!initialized || shouldSkipPlace(place) || rewardedPending()) return refuse();
    if (lastRewardedFetchAt == 0 || !network_.isRewardedLoaded()) {
        trackPlaceEvent(place, "rewarded_not_loaded");
        return refuse();
    }
    trackPlaceEvent(place, "rewarded_tag");
    rewardedCallback = onClose ? std::move(onClose) : [](bool) {};
    lastRewardedPlace = place;
    wasRewarded = false;
    rewardedShowing_ = true;
    rewardGraceLeft_ = -1;
    network_.showRewarded();
}

void AdsManager::AnswerRewarded(bool rewarded) {
    rewardedShowing_ = false;
    rewardGraceLeft_ = -1;
    if (!rewardedCallback) return;
    Defer([cb = std::move(rewardedCallback), rewarded] { cb(rewarded); });
    rewardedCallback = nullptr;
}

bool AdsManager::showInterstitial(const std::string& place, std::function<void()> onClose) {
    if (!initialized) return false;
    engine::Log::Info("Showing Interstitial");
    if (shouldSkipPlace(place)) return false;
    if (lastIntersititalFetchAt != 0 && network_.isInterstitialReady() && !interstitialCallback) {
        trackPlaceEvent(place, "interstitial_tag");
        interstitialCallback = onClose ? std::move(onClose) : [] {};
        lastIntersititalPlace = place;
        network_.showInterstitial();
        return true;
    }
    trackPlaceEvent(place, "interstitial_not_loaded");
    return false;
}

void AdsManager::showBanner() {
    if (!initialized || playTime_ < bannerLoadDelay) {
        shouldShowBannerAfterInit = true;
        if (!initialized) bannerRequestedBeforeStart_ = true;
        return;
    }
    ShowBannerNow();
}

void AdsManager::ShowBannerNow() {
    shouldShowBannerAfterInit = false;
    if (remote_.config().ads_settings.banner_disabled == 1) return;
    bannerWasCreated = true;
    bannerIsShowing = true;
    engine::Log::Info("Showing banner for unit " + bannerAdUnitId);
    network_.showBanner();
}

std::optional<bool> AdsManager::shouldShowGdprPopup() const {
    const auto applies = network_.isGdprApplicable();
    if (!applies) return std::nullopt;
    if (!*applies) return false;
    const ConsentStatus s = network_.consentStatus();
    return s == ConsentStatus::Unknown || s == ConsentStatus::Denied;
}

void AdsManager::grantConsent() {
    storage_.consetWasGranted = true;
    storage_.save();
    network_.grantConsent();
}

void AdsManager::revokeConsent() {
    storage_.consetWasGranted = false;
    storage_.save();
    network_.revokeConsent();
    ShowConsentDialog(true);
}

void AdsManager::ShowConsentDialog(bool afterWithdrawal) {
    if (openConsentDialog_) openConsentDialog_(afterWithdrawal);
}

void AdsManager::start() {
    if (startStep_ != StartStep::Idle) return;
    const bool online = hasNetwork_ ? hasNetwork_() : true;
    if (!online && !storage_.consetWasGranted) ShowConsentDialog();
    network_.initialise(this);
    startStep_ = StartStep::WaitSdk;
}

void AdsManager::StepStart() {
    switch (startStep_) {
        case StartStep::WaitSdk:
            if (!sdkInitialized) return;
            startStep_ = StartStep::WaitGdprAnswer;
            [[fallthrough]];
        case StartStep::WaitGdprAnswer: {
            const auto ask = shouldShowGdprPopup();
            if (!ask) return;
            engine::Log::Info("GDPR status is clear");
            if (*ask) {
                if (storage_.consetWasGranted)
                    grantConsent();
                else
                    ShowConsentDialog();
            }
            startStep_ = StartStep::WaitConsent;
            [[fallthrough]];
        }
        case StartStep::WaitConsent:
            if (shouldShowGdprPopup().value_or(true)) return;
            FinishStart();
            return;
        case StartStep::Idle:
        case StartStep::Done:
            return;
    }
}

void AdsManager::FinishStart() {
    const auto& s = remote_.config().ads_settings;
    bannerAdUnitId = configuredBanner_.empty() ? s.banner_placement : configuredBanner_;
    interstitialAdUnitId = configuredInterstitial_.empty() ? s.interstitial_placement : configuredInterstitial_;
    rewardedAdUnitId = configuredRewarded_.empty() ? s.rewarded_placement : configuredRewarded_;
    network_.createUnits(bannerAdUnitId, interstitialAdUnitId, rewardedAdUnitId);
    const long long now = Now();
    startedAt = lastIntersititalShowedAt = lastRewardedShowedAt = now;
    initialized = true;
    shouldFetchIntersitital = shouldFetchRewarded = true;
    startStep_ = StartStep::Done;
}

void AdsManager::LoadPass() {
    const long long now = Now();
    const auto& s = remote_.config().ads_settings;
    const bool interstitialReady = lastIntersititalFetchAt != 0 && network_.isInterstitialReady();
    const bool rewardedReady = lastRewardedFetchAt != 0 && network_.isRewardedLoaded();
    if (s.watchdog_interstitial >= 1 && !interstitialReady && now - lastIntersititalFetchAt > s.watchdog_interstitial) {
        analytics_.trackEvent("interstitial_watchdog");
        shouldFetchIntersitital = true;
    }
    if (s.watchdog_rewarded >= 1 && !rewardedReady && now - lastRewardedFetchAt > s.watchdog_rewarded) {
        analytics_.trackEvent("rewarded_watchdog");
        shouldFetchRewarded = true;
    }
    if (shouldFetchIntersitital && now - lastIntersititalFetchAt >= 1) {
        analytics_.trackEvent("interstitial_fetch");
        if (!network_.isInterstitialReady()) network_.requestInterstitial();
        lastIntersititalFetchAt = now;
        shouldFetchIntersitital = false;
    }
    if (shouldFetchRewarded && now - lastRewardedFetchAt >= 1) {
        analytics_.trackEvent("rewarded_fetch");
        if (!network_.isRewardedLoaded()) network_.requestRewarded();
        lastRewardedFetchAt = now;
        shouldFetchRewarded = false;
    }
}

void AdsManager::update(double dt) {
    ++frame_;
    // Answers owed from earlier frames; an answer queued now waits for a later frame.
    if (!deferred_.empty()) {
        std::vector<Deferred> due;
        for (auto it = deferred_.begin(); it != deferred_.end();) {
            if (it->frame + 2 <= frame_) {
                due.push_back(std::move(*it));
                it = deferred_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& d : due) d.call();
    }
    playTime_ += dt;
    network_.update(dt);
    if (rewardGraceLeft_ >= 0) {
        rewardGraceLeft_ -= dt;
        if (rewardGraceLeft_ < 0) AnswerRewarded(wasRewarded);
    }
    StepStart();
    if (loadRoutineRunning_ && initialized && sdkInitialized) {
        loadRoutineWait_ -= dt;
        if (loadRoutineWait_ <= 0) {
            loadRoutineWait_ += LOAD_ROUTINE_PERIOD;
            if (loadRoutineWait_ < 0) loadRoutineWait_ = 0;
            LoadPass();
        }
    }
    if (bannerRequestedBeforeStart_ && initialized && playTime_ >= bannerLoadDelay && storage_.rateAppPopupWasShowed) {
        bannerRequestedBeforeStart_ = false;
        ShowBannerNow();
    }
}

void AdsManager::onInterstitialLoaded() {
    analytics_.trackEvent("interstitial_loaded", {Now() - lastIntersititalFetchAt});
}

void AdsManager::onInterstitialFailed(const std::string& error) {
    analytics_.trackEvent("interstitial_error", {error});
    shouldFetchIntersitital = true;
}

void AdsManager::onInterstitialShown() {
    lastIntersititalShowedAt = Now();
    updateImpression(lastIntersititalPlace);
    shouldFetchIntersitital = true;
}

void AdsManager::onInterstitialDismissed() {
    shouldFetchIntersitital = true;
    if (interstitialCallback) {
        Defer(std::move(interstitialCallback));
        interstitialCallback = nullptr;
    }
}

void AdsManager::onRewardedLoaded() {
    analytics_.trackEvent("rewarded_loaded", {Now() - lastRewardedFetchAt});
}

void AdsManager::onRewardedFailed(const std::string& error) {
    analytics_.trackEvent("rewarded_error", {error});
    shouldFetchRewarded = true;
}

void AdsManager::onRewardedFailedToPlay(const std::string& error) {
    analytics_.trackEvent("rewarded_error", {error});
    shouldFetchRewarded = true;
    if (rewardedShowing_) AnswerRewarded(false);
}

void AdsManager::onRewardReceived() {
    if (!rewardedShowing_) return;
    lastRewardedShowedAt = Now();
    wasRewarded = true;
    updateImpression(lastRewardedPlace);
    if (rewardGraceLeft_ >= 0) AnswerRewarded(true);  // closed already, the reward came late
}

void AdsManager::onRewardedClosed() {
    shouldFetchRewarded = true;
    if (!rewardedShowing_) return;
    if (wasRewarded)
        AnswerRewarded(true);
    else
        rewardGraceLeft_ = REWARD_GRACE_SECONDS;
}

}  // namespace game
