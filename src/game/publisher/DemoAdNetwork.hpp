#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Random.hpp"
#include "game/publisher/AdNetwork.hpp"
#include "game/publisher/KitClock.hpp"

namespace game {

// The game's own ad network for playing and testing: a full-screen "ad" overlay with a
// countdown and a close button, a bottom banner strip, and settable fill, latency and faults.
class DemoAdNetwork final : public IAdNetwork {
public:
    enum class Failure { None, LoadFails, PlayFails };
    enum class Gdpr { Auto, Apply, Never };

    struct Settings {
        double fillRate = 1.0;     // chance that a load succeeds
        double loadLatency = 1.0;  // seconds from request to loaded (or failed)
        double initLatency = 0.2;  // seconds from initialise to initialised
        double adSeconds = 5.0;    // countdown of a full-screen ad
        Failure failure = Failure::None;
        bool rewardAfterClose = false;    // report the reward only after the close (some networks do)
        double rewardDelay = 0.0;         // with rewardAfterClose: seconds after the close
        bool closesBeforeReward = false;  // a rewarded video closes itself half-way, unrewarded
        bool silent = false;              // ads show, but nothing about them is reported (shown, reward, close)
        Gdpr gdpr = Gdpr::Auto;
        std::string language;  // two-letter device language
        std::string region;    // two-letter device region, may be empty

        // The modes of the play command's --ads= (and the page's ?ads=).
        static constexpr std::array<std::string_view, 6> MODES = {"normal", "fail",     "slow",
                                                                  "none",   "noreward", "silent"};
        static bool IsMode(std::string_view mode);
        // The settings of one of MODES; unknown words keep the defaults.
        static Settings ForMode(std::string_view mode);
        // "--gdpr=apply|never|auto"; unknown words give Auto.
        static Gdpr GdprFromName(std::string_view name);
    };

    struct Overlay {
        enum class Kind { None, Interstitial, Rewarded } kind = Kind::None;
        double secondsLeft = 0;     // countdown shown on the ad
        bool rewardEarned = false;  // the countdown of a rewarded video has run out
    };

    explicit DemoAdNetwork(Settings settings, std::uint64_t seed = 7);

    // The network's own times (its start, loads, the countdown of an ad) then pass on this
    // clock, as a real network's do however slowly the game draws; without one they follow
    // the frames' dt. The clock must outlive the network.
    void followClock(const KitClock* clock);

    // Whether the rules apply for a language and region under the Auto setting.
    static bool IsEuDevice(std::string_view language, std::string_view region);

    void initialise(IAdNetworkListener* listener) override;
    std::optional<bool> isGdprApplicable() const override;
    ConsentStatus consentStatus() const override { return consent_; }
    void grantConsent() override { consent_ = ConsentStatus::Consented; }
    void revokeConsent() override { consent_ = ConsentStatus::Denied; }
    void declineConsent() override { consent_ = ConsentStatus::Denied; }
    bool personalisedAds() const override {
        return consent_ == ConsentStatus::Consented || !isGdprApplicable().value_or(true);
    }

    void createUnits(const std::string& banner, const std::string& interstitial, const std::string& rewarded) override;
    void showBanner() override { bannerShowing_ = true; }
    void requestInterstitial() override;
    bool isInterstitialReady() const override { return interstitial_.loaded; }
    void showInterstitial() override;
    void requestRewarded() override;
    bool isRewardedLoaded() const override { return rewarded_.loaded; }
    void showRewarded() override;
    void update(double frameDt) override;

    // The player taps the close button of the overlay.
    void close();
    const Overlay& overlay() const { return overlay_; }
    bool bannerShowing() const { return bannerShowing_; }
    bool unitsCreated() const { return unitsCreated_; }
    int loadRequests() const { return loadRequests_; }
    Settings& settings() { return settings_; }

private:
    struct Unit {
        bool loading = false;
        bool loaded = false;
        double loadLeft = 0;
    };
    void StartLoad(Unit& unit);
    double Elapsed(double frameDt);

    Settings settings_;
    engine::Random random_;
    IAdNetworkListener* listener_ = nullptr;
    bool initialising_ = false;
    bool initialized_ = false;
    double initLeft_ = 0;
    ConsentStatus consent_ = ConsentStatus::Unknown;
    bool unitsCreated_ = false;
    bool bannerShowing_ = false;
    Unit interstitial_, rewarded_;
    Overlay overlay_;
    int loadRequests_ = 0;
    double lateRewardLeft_ = -1;  // >= 0: a reward still to report after the close
    const KitClock* clock_ = nullptr;
    double lastNow_ = 0;
};

}  // namespace game
