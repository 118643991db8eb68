/*
 * Simulates an ad network with timers instead of real ads. Requests only start a countdown; update
 * advances the start, the loads, the overlay and any late reward, and reports results to the
 * listener. One overlay is shared by interstitials and rewarded videos, so a second show is turned
 * away while one is up. Nothing is reported until initialise has supplied the listener, and in
 * silent mode shows, rewards and closes go unreported though loads still are.
 */
#include "game/publisher/DemoAdNetwork.hpp"

#include <algorithm>
#include <array>

namespace game {

bool DemoAdNetwork::Settings::IsMode(std::string_view mode) {
    for (auto m : MODES)
        if (m == mode) return true;
    return false;
}

// Each mode changes one setting from its default, so "normal" needs no branch.
DemoAdNetwork::Settings DemoAdNetwork::Settings::ForMode(std::string_view mode) {
    Settings s;
    if (mode == "fail")
        s.failure = Failure::LoadFails;
    else if (mode == "slow")
        s.loadLatency = 20.0;
    else if (mode == "none")
        s.fillRate = 0.0;
    else if (mode == "noreward")
        s.closesBeforeReward = true;
    else if (mode == "silent")
        s.silent = true;
    return s;
}

DemoAdNetwork::Gdpr DemoAdNetwork::Settings::GdprFromName(std::string_view name) {
    if (name == "apply") return Gdpr::Apply;
    if (name == "never") return Gdpr::Never;
    return Gdpr::Auto;
}

DemoAdNetwork::DemoAdNetwork(Settings settings, std::uint64_t seed) : settings_(std::move(settings)), random_(seed) {}

bool DemoAdNetwork::IsEuDevice(std::string_view language, std::string_view region) {
    // European Economic Area regions, and the languages spoken mainly there among ours.
    static constexpr std::array<std::string_view, 30> regions = {
        "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE", "IT",
        "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "IS", "LI", "NO"};
    static constexpr std::array<std::string_view, 5> languages = {"de", "fr", "es", "it", "pt"};
    for (auto r : regions)
        if (r == region) return true;
    // Either match is enough: language "de" with region "US" still counts as inside.
    for (auto l : languages)
        if (l == language) return true;
    return false;
}

void DemoAdNetwork::followClock(const KitClock* clock) {
    clock_ = clock;
    // Taking a reading here keeps the time before the clock was attached out of the first step.
    if (clock_) lastNow_ = clock_->Now();
}

double DemoAdNetwork::Elapsed(double frameDt) {
    if (!clock_) return frameDt;
    const double now = clock_->Now();
    // A clock set back never runs the network's timers backwards.
    const double elapsed = std::max(0.0, now - lastNow_);
    // The reading moves back too, so readings of 100, 90 and 95 give steps of 0 and then 5.
    lastNow_ = now;
    return elapsed;
}

void DemoAdNetwork::initialise(IAdNetworkListener* listener) {
    listener_ = listener;
    // Completion is reported from update, even with zero latency, so the listener isn't called
    // back inside this call.
    initialising_ = true;
    initLeft_ = settings_.initLatency;
}

std::optional<bool> DemoAdNetwork::isGdprApplicable() const {
    if (!initialized_) return std::nullopt;
    switch (settings_.gdpr) {
        case Gdpr::Apply:
            return true;
        case Gdpr::Never:
            return false;
        case Gdpr::Auto:
            break;
    }
    return IsEuDevice(settings_.language, settings_.region);
}

void DemoAdNetwork::createUnits(const std::string&, const std::string&, const std::string&) {
    unitsCreated_ = true;
}

void DemoAdNetwork::StartLoad(Unit& unit) {
    // A request during a load doesn't restart its timer, and a loaded ad must be used before
    // another load begins.
    if (unit.loading || unit.loaded) return;
    ++loadRequests_;
    unit.loading = true;
    unit.loadLeft = settings_.loadLatency;
}

void DemoAdNetwork::requestInterstitial() {
    StartLoad(interstitial_);
}
void DemoAdNetwork::requestRewarded() {
    StartLoad(rewarded_);
}

void DemoAdNetwork::showInterstitial() {
    if (!interstitial_.loaded || overlay_.kind != Overlay::Kind::None) return;
    overlay_ = {Overlay::Kind::Interstitial, settings_.adSeconds, false};
    // A silent network never says it used its ad up: it still reports one ready.
    if (settings_.silent) return;
    // Cleared before the report, so the listener can already request the next ad from its
    // callback.
    interstitial_.loaded = false;
    if (listener_) listener_->onInterstitialShown();
}

void DemoAdNetwork::showRewarded() {
    if (!listener_) return;
    if (!rewarded_.loaded || overlay_.kind != Overlay::Kind::None) {
        if (!settings_.silent) listener_->onRewardedFailedToPlay("no video loaded");
        return;
    }
    if (settings_.silent) {
        overlay_ = {Overlay::Kind::Rewarded, settings_.adSeconds, false};
        return;
    }
    // The video is used up even when playback then fails, so a new load is needed for another try.
    rewarded_.loaded = false;
    if (settings_.failure == Failure::PlayFails) {
        listener_->onRewardedFailedToPlay("playback failed");
        return;
    }
    overlay_ = {Overlay::Kind::Rewarded, settings_.adSeconds, false};
    listener_->onRewardedShown();
}

void DemoAdNetwork::close() {
    const Overlay shown = overlay_;
    // The overlay is emptied before the listener hears of the close, so a show made from that
    // callback isn't refused as overlapping.
    overlay_ = {};
    if (!listener_ || settings_.silent) return;
    if (shown.kind == Overlay::Kind::Interstitial) {
        listener_->onInterstitialDismissed();
    } else if (shown.kind == Overlay::Kind::Rewarded) {
        listener_->onRewardedClosed();
        // A zero delay still leaves the reward to update, so it arrives after the closed report.
        if (shown.rewardEarned && settings_.rewardAfterClose) lateRewardLeft_ = settings_.rewardDelay;
    }
}

void DemoAdNetwork::update(double frameDt) {
    // Read before the listener check, so clock time spent waiting for initialise is dropped and
    // not charged to the start.
    const double dt = Elapsed(frameDt);
    if (!listener_) return;
    if (initialising_) {
        initLeft_ -= dt;
        if (initLeft_ <= 0) {
            initialising_ = false;
            initialized_ = true;
            listener_->onSdkInitialized();
        }
    }
    auto step = [&](Unit& unit, bool interstitial) {
        if (!unit.loading) return;
        // A one-second load stepped by 0.4 finishes on the third update, when the remainder falls
        // to -0.2.
        unit.loadLeft -= dt;
        if (unit.loadLeft > 0) return;
        // Cleared before reporting, so a listener can retry a failed load straight from its
        // callback.
        unit.loading = false;
        const bool filled = settings_.failure != Failure::LoadFails && random_.Value() < settings_.fillRate;
        if (filled) {
            unit.loaded = true;
            interstitial ? listener_->onInterstitialLoaded() : listener_->onRewardedLoaded();
        } else {
            const std::string error = settings_.failure == Failure::LoadFails ? "load failed" : "no fill";
            interstitial ? listener_->onInterstitialFailed(error) : listener_->onRewardedFailed(error);
        }
    };
    step(interstitial_, true);
    step(rewarded_, false);
    // An interstitial whose countdown reaches zero stays up until close is called.
    if (overlay_.kind == Overlay::Kind::Interstitial) {
        overlay_.secondsLeft = std::max(0.0, overlay_.secondsLeft - dt);
    } else if (overlay_.kind == Overlay::Kind::Rewarded && !overlay_.rewardEarned) {
        overlay_.secondsLeft = std::max(0.0, overlay_.secondsLeft - dt);
        // A video that quits half-way closes before its countdown has paid anything.
        if (settings_.closesBeforeReward && overlay_.secondsLeft <= settings_.adSeconds / 2) {
            close();
            return;
        }
        if (overlay_.secondsLeft <= 0) {
            // The mark ends the countdown branch for this video, so its reward is reported once;
            // with rewardAfterClose, close reads the mark instead.
            overlay_.rewardEarned = true;
            if (!settings_.rewardAfterClose && !settings_.silent) listener_->onRewardReceived();
        }
    }
    // Negative means nothing is owed; crossing below zero reports the reward and disarms the timer
    // in the same step.
    if (lateRewardLeft_ >= 0) {
        lateRewardLeft_ -= dt;
        if (lateRewardLeft_ < 0) listener_->onRewardReceived();
    }
}

}  // namespace game
