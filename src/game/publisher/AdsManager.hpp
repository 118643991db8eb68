#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/publisher/AdNetwork.hpp"
#include "game/publisher/AdsPacing.hpp"

namespace game {

class KitAnalytics;
class KitClock;
class RemoteConfigManager;
class Storage;

// The kit's ad manager: its start (consent, the ad network, the units), the load routine
// that keeps an interstitial and a rewarded video loaded, the show operations and the ad
// network's reports. Whether a place may show an ad is its pacing's decision (AdsPacing).
// One per run.
class AdsManager final : public IAdNetworkListener {
public:
    static constexpr double LOAD_ROUTINE_PERIOD = 0.5;
    // How long a closed rewarded video waits for a reward the network reports late.
    static constexpr double REWARD_GRACE_SECONDS = 0.5;
    // How long a rewarded request waits for its video to come on the screen before it
    // answers false: a network that never reports must not hold the game.
    static constexpr double SHOW_WATCHDOG_SECONDS = 2.0;
    // How long of play a shown ad may go without reporting its close before it is taken as
    // closed (a rewarded one without its reward): a lost close must not hold the game.
    static constexpr double CLOSE_WATCHDOG_SECONDS = 60.0;

    AdsManager(const KitClock& clock, IAdNetwork& network, Storage& storage, KitAnalytics& analytics,
               const RemoteConfigManager& remote);

    // Ad units handed to the kit; a non-empty one wins over the configuration's placement.
    void setConfiguredUnits(std::string banner, std::string interstitial, std::string rewarded);
    // Opens the kit's consent dialog.
    // Opens the kit's consent dialog; afterWithdrawal: the player has just withdrawn consent.
    void setConsentDialogOpener(std::function<void(bool afterWithdrawal)> open) {
        openConsentDialog_ = std::move(open);
    }
    // Whether the device has a network connection.
    void setNetworkProbe(std::function<bool()> probe) { hasNetwork_ = std::move(probe); }

    // The ad manager's start (consent, ad network start, units); runs on in update().
    void start();
    // The load routine: every 0.5 s once the manager is initialised.
    void startLoadRoutine() { loadRoutineRunning_ = true; }
    // One frame: the network's timers, the start and load routines, deferred answers.
    void update(double dt);

    bool isRewardedAvailable(std::string_view place);
    // Answers exactly once, on a later frame: true only when the reward was earned. The
    // place's availability is checked again here; a video that is not on the screen
    // within SHOW_WATCHDOG_SECONDS, or closes without a reward, or reports no close within
    // CLOSE_WATCHDOG_SECONDS of showing, answers false; reports that come after the answer
    // are ignored.
    void showRewarded(std::string_view place, std::function<void(bool)> onClose);
    // onClose is called once: when the network reports the close, or when it has reported
    // none for CLOSE_WATCHDOG_SECONDS.
    bool showInterstitial(std::string_view place, std::function<void()> onClose);
    void showBanner();
    void hideBanner() { bannerIsShowing = false; }
    AdsPacing& pacing() { return pacing_; }

    std::optional<bool> isGdprApplicable() const { return network_.isGdprApplicable(); }
    std::optional<bool> shouldShowGdprPopup() const;
    // Stores the consent and tells the network (no event: the kit's facade sends those).
    void grantConsent();
    void revokeConsent();
    // The player said no: stored, the network shows ads not personalised, and the start goes
    // on to load them.
    void declineConsent();
    // The player's answer as stored: granted, declined (or withdrawn), or none yet.
    std::optional<bool> consentGranted() const;

    // IAdNetworkListener
    void onSdkInitialized() override { sdkInitialized = true; }
    void onInterstitialLoaded() override;
    void onInterstitialFailed(const std::string& error) override;
    void onInterstitialExpired() override { shouldFetchIntersitital = true; }
    void onInterstitialShown() override;
    void onInterstitialDismissed() override;
    void onRewardedLoaded() override;
    void onRewardedFailed(const std::string& error) override;
    void onRewardedFailedToPlay(const std::string& error) override;
    void onRewardedExpired() override { shouldFetchRewarded = true; }
    void onRewardedShown() override;
    void onRewardReceived() override;
    void onRewardedClosed() override;

    // The ad manager has finished starting: places may show ads from now on.
    bool isInitialized() const { return initialized; }
    // A rewarded answer is owed to the game (a video is showing or just closed).
    bool rewardedPending() const { return static_cast<bool>(rewardedCallback); }
    double playTime() const { return playTime_; }

private:
    enum class StartStep { Idle, WaitSdk, WaitGdprAnswer, WaitConsent, Done };

    long long Now() const;
    void StepStart();
    void FinishStart();
    void LoadPass();
    void ShowBannerNow();
    void AnswerRewarded(bool rewarded);
    void Defer(std::function<void()> call);
    void ShowConsentDialog(bool afterWithdrawal = false);

    const KitClock& clock_;
    IAdNetwork& network_;
    Storage& storage_;
    KitAnalytics& analytics_;
    const RemoteConfigManager& remote_;
    AdsPacing pacing_;
    std::function<void(bool)> openConsentDialog_;
    std::function<bool()> hasNetwork_;
    std::string configuredBanner_, configuredInterstitial_, configuredRewarded_;

    // The manager's state as the design names it.
    std::string bannerAdUnitId, interstitialAdUnitId, rewardedAdUnitId;
    bool initialized = false;
    bool sdkInitialized = false;
    bool shouldShowBannerAfterInit = false;
    bool bannerIsShowing = false;
    bool bannerWasCreated = false;
    float bannerLoadDelay = 10.0f;
    bool shouldFetchIntersitital = false;
    bool shouldFetchRewarded = false;
    long long lastIntersititalFetchAt = 0;
    long long lastRewardedFetchAt = 0;
    std::string lastIntersititalPlace, lastRewardedPlace;
    std::function<void()> interstitialCallback;
    std::function<void(bool)> rewardedCallback;
    bool wasRewarded = false;

    // The start and load routines and the answers owed to the game.
    StartStep startStep_ = StartStep::Idle;
    bool loadRoutineRunning_ = false;
    double loadRoutineWait_ = 0;
    double playTime_ = 0;
    long long frame_ = 0;
    bool bannerRequestedBeforeStart_ = false;
    bool rewardedShowing_ = false;
    double rewardGraceLeft_ = -1;           // >= 0: closed, waiting for a late reward
    double showWatchdogLeft_ = -1;          // >= 0: asked, not on the screen yet
    double closeWatchdogLeft_ = -1;         // >= 0: the rewarded video is on the screen
    double interstitialWatchdogLeft_ = -1;  // >= 0: an interstitial was shown, not closed yet
    struct Deferred {
        long long frame;
        std::function<void()> call;
    };
    std::vector<Deferred> deferred_;
};

}  // namespace game
