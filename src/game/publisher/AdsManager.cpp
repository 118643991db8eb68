/*
 * Starts the ad network behind the player's consent, keeps an interstitial and a rewarded video
 * loaded, and shows them on request. update() drives it all: answers owed from earlier frames go
 * out, the network reports through the on... methods, the timers count down, and then the start
 * and load steps run. The reports mostly set flags that LoadPass acts on later. Callbacks to the
 * game go through Defer, so none of them runs inside a network report or a show call. start() must
 * be called before places can show ads, and startLoadRoutine() before anything is loaded.
 */
#include "game/publisher/AdsManager.hpp"

#include "engine/core/Log.hpp"
#include "game/publisher/KitAnalytics.hpp"
#include "game/publisher/KitClock.hpp"
#include "game/publisher/RemoteConfigManager.hpp"
#include "game/publisher/Storage.hpp"

namespace game {

namespace {
// Counts a timer of seconds left down (negative: not running); true on the frame it runs out.
bool RunsOut(double& left, double dt) {
    // A timer that has run out is negative, so it reports true once and then rests. Reaching
    // exactly 0 is not yet out: 0.5 s at 0.25 s a frame goes 0.25, 0, -0.25 and fires on the third
    // frame.
    if (left < 0) return false;
    left -= dt;
    return left < 0;
}
}  // namespace

AdsManager::AdsManager(const KitClock& clock, IAdNetwork& network, Storage& storage, KitAnalytics& analytics,
                       const RemoteConfigManager& remote)
    : clock_(clock),
      network_(network),
      storage_(storage),
      analytics_(analytics),
      remote_(remote),
      pacing_(clock, storage, analytics, remote) {}

long long AdsManager::Now() const {
    return clock_.currentTimestamp();
}

void AdsManager::setConfiguredUnits(std::string banner, std::string interstitial, std::string rewarded) {
    configuredBanner_ = std::move(banner);
    configuredInterstitial_ = std::move(interstitial);
    configuredRewarded_ = std::move(rewarded);
}

// Stamps the call with the current frame number; update() runs it once that number is at least two
// behind.
void AdsManager::Defer(std::function<void()> call) {
    deferred_.push_back({frame_, std::move(call)});
}

// Not a pure query: a place that is let through but finds no video reports "rewarded_not_loaded".
// A video counts as loaded only after LoadPass has made its first fetch.
bool AdsManager::isRewardedAvailable(std::string_view place) {
    if (!initialized || pacing_.shouldSkipPlace(place)) return false;
    if (lastRewardedFetchAt != 0 && network_.isRewardedLoaded()) return true;
    pacing_.trackPlaceEvent(place, "rewarded_not_loaded");
    return false;
}

// Refusals are answered too, with a deferred false. A second request while an answer is owed is
// refused this way and leaves the first one's callback and timers alone.
void AdsManager::showRewarded(std::string_view place, std::function<void(bool)> onClose) {
    auto refuse = [&] {
        if (onClose) Defer([cb = std::move(onClose)] { cb(false); });
    };
    if (!initialized || pacing_.shouldSkipPlace(place) || rewardedPending()) return refuse();
    if (lastRewardedFetchAt == 0 || !network_.isRewardedLoaded()) {
        pacing_.trackPlaceEvent(place, "rewarded_not_loaded");
        return refuse();
    }
    pacing_.trackPlaceEvent(place, "rewarded_tag");
    // A missing callback becomes an empty function, because rewardedPending() and AnswerRewarded
    // read a set callback as an answer still owed.
    rewardedCallback = onClose ? std::move(onClose) : [](bool) {};
    lastRewardedPlace = place;
    wasRewarded = false;
    // Set before the network is asked: the shown, reward and close reports are ignored for the
    // answer while this is false.
    rewardedShowing_ = true;
    rewardGraceLeft_ = -1;
    showWatchdogLeft_ = SHOW_WATCHDOG_SECONDS;
    network_.showRewarded();
}

// The single way out for a shown rewarded video. It stops all three timers and gives the callback
// away, so a second call finds nothing to answer.
void AdsManager::AnswerRewarded(bool rewarded) {
    rewardedShowing_ = false;
    rewardGraceLeft_ = -1;
    showWatchdogLeft_ = -1;
    closeWatchdogLeft_ = -1;
    if (!rewardedCallback) return;
    Defer([cb = std::move(rewardedCallback), rewarded] { cb(rewarded); });
    // A moved-from function has no specified content, so it is emptied here; otherwise
    // rewardedPending() could stay true and block later videos.
    rewardedCallback = nullptr;
}

// Returning false means onClose will not be called, so the caller has to go on by itself. A show
// still waiting for its close also gives false, reported as not loaded.
bool AdsManager::showInterstitial(std::string_view place, std::function<void()> onClose) {
    if (!initialized) return false;
    engine::Log::Info("Showing Interstitial");
    if (pacing_.shouldSkipPlace(place)) return false;
    if (lastIntersititalFetchAt != 0 && network_.isInterstitialReady() && !interstitialCallback) {
        pacing_.trackPlaceEvent(place, "interstitial_tag");
        interstitialCallback = onClose ? std::move(onClose) : [] {};
        lastIntersititalPlace = place;
        // Counted from the request, not from the shown report, so it also covers an interstitial
        // that reports nothing at all.
        interstitialWatchdogLeft_ = CLOSE_WATCHDOG_SECONDS;
        network_.showInterstitial();
        return true;
    }
    pacing_.trackPlaceEvent(place, "interstitial_not_loaded");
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

// Needs the unit ids that FinishStart sets; both callers check initialized first. A banner
// disabled in the configuration uses up the request without showing.
void AdsManager::ShowBannerNow() {
    shouldShowBannerAfterInit = false;
    if (remote_.config().ads_settings.banner_disabled == 1) return;
    bannerWasCreated = true;
    bannerIsShowing = true;
    engine::Log::Info("Showing banner for unit " + bannerAdUnitId);
    network_.showBanner();
}

// No value while the network does not know whether the rules apply. Where they do, Unknown and
// Denied call for the question; the other statuses count as settled.
std::optional<bool> AdsManager::shouldShowGdprPopup() const {
    const auto applies = network_.isGdprApplicable();
    if (!applies) return std::nullopt;
    if (!*applies) return false;
    const ConsentStatus s = network_.consentStatus();
    return s == ConsentStatus::Unknown || s == ConsentStatus::Denied;
}

// Grant, decline and revoke each write both flags, so a stored yes and a stored no never stand
// together. The answer is saved before the network hears of it.
void AdsManager::grantConsent() {
    storage_.consetWasGranted = true;
    storage_.consentDeclined = false;
    storage_.save();
    network_.grantConsent();
}

void AdsManager::revokeConsent() {
    // A withdrawal is a no until the dialog it opens is answered otherwise.
    storage_.consetWasGranted = false;
    storage_.consentDeclined = true;
    storage_.save();
    network_.revokeConsent();
    ShowConsentDialog(true);
}

void AdsManager::declineConsent() {
    storage_.consetWasGranted = false;
    storage_.consentDeclined = true;
    storage_.save();
    network_.declineConsent();
}

std::optional<bool> AdsManager::consentGranted() const {
    if (storage_.consetWasGranted) return true;
    if (storage_.consentDeclined) return false;
    return std::nullopt;
}

void AdsManager::ShowConsentDialog(bool afterWithdrawal) {
    if (openConsentDialog_) openConsentDialog_(afterWithdrawal);
}

// Calls after the first do nothing. Without a network probe the device is taken to be online.
void AdsManager::start() {
    if (startStep_ != StartStep::Idle) return;
    const bool online = hasNetwork_ ? hasNetwork_() : true;
    // The test is for a missing answer, not for a no: a stored false is still a value, so a player
    // who declined is not asked again.
    if (!online && !consentGranted()) ShowConsentDialog();
    network_.initialise(this);
    startStep_ = StartStep::WaitSdk;
}

// Called each frame and returns at the first thing still missing. The cases fall through, so when
// everything is known the whole start can finish in one frame.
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
                // The network still wants an answer here although one may be stored, so a stored
                // yes or no is passed to it again instead of asking the player.
                if (storage_.consetWasGranted)
                    grantConsent();
                else if (storage_.consentDeclined)
                    network_.declineConsent();  // the answer stands: not asked again
                else
                    ShowConsentDialog();
            }
            startStep_ = StartStep::WaitConsent;
            [[fallthrough]];
        }
        // Checked anew each frame until the dialog's answer arrives through grantConsent or
        // declineConsent. An unknown status counts as still waiting.
        case StartStep::WaitConsent:
            // A no is an answer too: the ads load, not personalised.
            if (shouldShowGdprPopup().value_or(true) && !storage_.consentDeclined) return;
            FinishStart();
            return;
        case StartStep::Idle:
        case StartStep::Done:
            return;
    }
}

// Runs once, as the last start step. The configuration is read here for the unit ids, so
// placements that change later do not reach the units already created.
void AdsManager::FinishStart() {
    const auto& s = remote_.config().ads_settings;
    bannerAdUnitId = configuredBanner_.empty() ? s.banner_placement : configuredBanner_;
    interstitialAdUnitId = configuredInterstitial_.empty() ? s.interstitial_placement : configuredInterstitial_;
    rewardedAdUnitId = configuredRewarded_.empty() ? s.rewarded_placement : configuredRewarded_;
    network_.createUnits(bannerAdUnitId, interstitialAdUnitId, rewardedAdUnitId);
    pacing_.markStarted();
    initialized = true;
    // Makes the first LoadPass request both kinds of ad.
    shouldFetchIntersitital = shouldFetchRewarded = true;
    startStep_ = StartStep::Done;
}

// The watchdogs come first so that a flag they raise is served in the same pass. With a watchdog
// of 30 and the last fetch at 1000, 1030 is still in time and 1031 fetches again. A value below 1
// turns the watchdog off.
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
    // Failed loads only raise the flag, so this gap of at least 1 between fetches keeps a failing
    // network from being asked on every pass.
    if (shouldFetchIntersitital && now - lastIntersititalFetchAt >= 1) {
        analytics_.trackEvent("interstitial_fetch");
        if (!network_.isInterstitialReady()) network_.requestInterstitial();
        // Stamped even when an ad was ready and nothing was requested, since the show methods
        // refuse while this is 0.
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
        // Due calls are moved out before they run, because a callback may show another ad and so
        // add to deferred_ during the loop.
        std::vector<Deferred> due;
        for (auto it = deferred_.begin(); it != deferred_.end();) {
            // An answer queued while frame_ is 10 runs in frame 12, not 11.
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
    // Reports come before the timers are counted, so a reward arriving in the frame where its
    // grace would end is still paid.
    network_.update(dt);
    if (RunsOut(rewardGraceLeft_, dt)) AnswerRewarded(wasRewarded);
    if (RunsOut(showWatchdogLeft_, dt)) {
        engine::Log::Warning("Rewarded video did not show; answering no reward");
        AnswerRewarded(false);
    }
    if (RunsOut(closeWatchdogLeft_, dt)) {
        engine::Log::Warningf("Rewarded video reported no close in {:.0f} s; taking it as closed, no reward",
                              CLOSE_WATCHDOG_SECONDS);
        // The close report that normally asks for the next video did not come, so it is asked for
        // here.
        shouldFetchRewarded = true;
        AnswerRewarded(false);
    }
    if (RunsOut(interstitialWatchdogLeft_, dt)) {
        engine::Log::Warningf("Interstitial reported no close in {:.0f} s; taking it as closed",
                              CLOSE_WATCHDOG_SECONDS);
        // Takes the same path as a real close, which stops the timer, asks for the next ad and
        // defers the callback.
        onInterstitialDismissed();
    }
    StepStart();
    if (loadRoutineRunning_ && initialized && sdkInitialized) {
        loadRoutineWait_ -= dt;
        if (loadRoutineWait_ <= 0) {
            // Adding the period keeps the rhythm: 0.1 s left and a 0.2 s frame leave 0.4 s. After
            // a long frame the wait is cut to 0, so missed passes are not made up one by one.
            loadRoutineWait_ += LOAD_ROUTINE_PERIOD;
            if (loadRoutineWait_ < 0) loadRoutineWait_ = 0;
            LoadPass();
        }
    }
    // Serves a banner asked for before the manager was initialised, once the play time and the
    // stored popup flag allow it.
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

// The impression counts when the ad is on the screen, not when it was requested.
void AdsManager::onInterstitialShown() {
    pacing_.interstitialShown(lastIntersititalPlace);
    shouldFetchIntersitital = true;
}

void AdsManager::onInterstitialDismissed() {
    shouldFetchIntersitital = true;
    interstitialWatchdogLeft_ = -1;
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

// The next video is fetched in any case, but an answer is given only if one is owed.
void AdsManager::onRewardedFailedToPlay(const std::string& error) {
    analytics_.trackEvent("rewarded_error", {error});
    shouldFetchRewarded = true;
    if (rewardedShowing_) AnswerRewarded(false);
}

// Swaps the 2 s wait for the screen for the 60 s wait for the close.
void AdsManager::onRewardedShown() {
    if (!rewardedShowing_) return;
    showWatchdogLeft_ = -1;
    closeWatchdogLeft_ = CLOSE_WATCHDOG_SECONDS;
}

// Before the close the reward is only remembered, and the answer waits for onRewardedClosed.
void AdsManager::onRewardReceived() {
    if (!rewardedShowing_) return;
    wasRewarded = true;
    pacing_.rewardPaid(lastRewardedPlace);
    if (rewardGraceLeft_ >= 0) AnswerRewarded(true);  // closed already, the reward came late
}

void AdsManager::onRewardedClosed() {
    shouldFetchRewarded = true;
    if (!rewardedShowing_) return;
    closeWatchdogLeft_ = -1;
    // Close and reward may come in either order. Without a reward yet, the answer waits 0.5 s for
    // it and is false if none comes.
    if (wasRewarded)
        AnswerRewarded(true);
    else
        rewardGraceLeft_ = REWARD_GRACE_SECONDS;
}

}  // namespace game
