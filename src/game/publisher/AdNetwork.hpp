#pragma once
#include <optional>
#include <string>

namespace game {

// Consent status as the ad network reports it.
enum class ConsentStatus { Unknown, Denied, DoNotTrack, PotentialWhitelist, Consented };

// What the ad network reports back. Every call arrives on the frame thread, from the
// network's Update. A listener overrides what it cares about; the rest is ignored.
class IAdNetworkListener {
public:
    virtual ~IAdNetworkListener() = default;
    virtual void onSdkInitialized() {}
    virtual void onInterstitialLoaded() {}
    virtual void onInterstitialFailed(const std::string& /*error*/) {}
    virtual void onInterstitialExpired() {}
    virtual void onInterstitialShown() {}
    virtual void onInterstitialDismissed() {}
    virtual void onRewardedLoaded() {}
    virtual void onRewardedFailed(const std::string& /*error*/) {}
    virtual void onRewardedFailedToPlay(const std::string& /*error*/) {}
    virtual void onRewardedExpired() {}
    // The rewarded video is on the screen.
    virtual void onRewardedShown() {}
    virtual void onRewardReceived() {}
    virtual void onRewardedClosed() {}
};

// The ad network the kit drives: banner, interstitial and rewarded-video units.
class IAdNetwork {
public:
    virtual ~IAdNetwork() = default;
    virtual void initialise(IAdNetworkListener* listener) = 0;
    // Whether privacy consent rules apply: no answer until the network knows.
    virtual std::optional<bool> isGdprApplicable() const = 0;
    virtual ConsentStatus consentStatus() const = 0;
    virtual void grantConsent() = 0;
    virtual void revokeConsent() = 0;
    // The player said no: ads go on, not personalised.
    virtual void declineConsent() = 0;
    // Whether the ads shown now may be personalised (only with consent, or where the rules
    // do not apply).
    virtual bool personalisedAds() const = 0;

    virtual void createUnits(const std::string& banner, const std::string& interstitial,
                             const std::string& rewarded) = 0;
    virtual void showBanner() = 0;
    virtual void requestInterstitial() = 0;
    virtual bool isInterstitialReady() const = 0;
    virtual void showInterstitial() = 0;
    virtual void requestRewarded() = 0;
    virtual bool isRewardedLoaded() const = 0;
    virtual void showRewarded() = 0;

    // Advances the network's own timers by dt seconds; callbacks fire from here.
    virtual void update(double dt) = 0;
};

}  // namespace game
