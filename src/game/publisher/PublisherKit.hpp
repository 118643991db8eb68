#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.hpp"
#include "game/publisher/KitAnalytics.hpp"
#include "game/publisher/PublisherGameConfig.hpp"
#include "game/publisher/PublisherKitConfig.hpp"

namespace game {

class AdsManager;
class AnalyticsDelivery;
class AnalyticsQueue;
class ConsentDialog;
class RemoteConfigManager;
class Storage;
struct KitHost;
struct RuntimeInfo;

// The kit's start-up stage; it only moves forward.
enum class InitState { None = 0, Platform = 1, RemoteConfig = 2, Gdpr = 3, Done = 4 };

// The game's view of the publisher's services kit. Static, like the kit it stands for; the
// program drives it with update() once per frame.
class PublisherKit {
public:
    static constexpr int KIT_VERSION = 2019041100;
    static constexpr double CHECK_PERIOD = 0.1;
    static constexpr double DEVICE_WAIT_LIMIT = 5.0;

    // --- host side -------------------------------------------------------------------------
    // Hands the kit its clock, network, ad network, folders and settings; before init.
    static void attach(const KitHost& host);
    // The device facts, when they become known after attach.
    static void setRuntimeInfo(const RuntimeInfo& device);
    // One frame of play time: the start routine, the ad manager and the ad network.
    static void update(double dt);
    // Sends the analytics events waiting now (the page is being hidden: keepAlive).
    static void flushAnalytics(bool keepAlive);

    // --- game side ---------------------------------------------------------------------------
    static void init(const PublisherKitConfig& config);
    static InitState stage();
    static float initializedProgress();
    static bool isInitialized();

    // Never absent: the built-in defaults until a configuration is loaded.
    static PublisherGameConfig& gameConfig();

    static void showBanner();
    static void hideBanner();
    static bool isRewardedAvailable(std::string_view place);
    // onClose runs exactly once, on a later frame: true only when the reward was earned.
    static void showRewarded(std::string_view place, std::function<void(bool)> onClose);
    static bool showInterstitial(std::string_view place, std::function<void()> onClose = {});
    // True the first time in the life of the installation, false afterwards.
    static bool showCustomRateAppPopup();

    static std::optional<bool> isGdprApplicable();
    static void grantGdprConsent();
    static void revokeGdprConsent();
    // The consent dialog's decline: event "gdpr_decline_consent", stored, ads not personalised.
    static void declineGdprConsent();
    // The player's stored answer: true, false (declined or withdrawn), none before any.
    static std::optional<bool> consentGranted();

    // English stands in for the device's language (its letters cannot be drawn yet), or the
    // device's language comes back; OnTextsChanged tells the labels either way.
    static void setTextsInEnglish(bool english);
    static bool textsInEnglish();
    static engine::Event<>& OnTextsChanged();

    static bool hasLocalizedMessage(const std::string& key);
    // The language whose texts the messages give: the device's when the configuration
    // carries texts in it, else "en".
    static std::string textLanguage();
    static std::string getLocalizedString(const std::string& key, const std::optional<std::string>& val1 = {},
                                          const std::optional<std::string>& val2 = {},
                                          const std::optional<std::string>& val3 = {},
                                          const std::optional<std::string>& val4 = {},
                                          const std::optional<std::string>& val5 = {});

    // Level tracking: each remembers the level and sends its analytics event.
    static void trackLevelStarted(int level);
    static void trackLevelCompleted(int level, int score);
    static void trackLevelFailed(int level, int score);
    static int currentLevel();

    static void trackEvent(const std::string& eventName);
    static void trackEvent(const std::string& eventName, int value);
    static void trackEvent(const std::string& eventName, int value1, int value2);
    static void trackEvent(const std::string& eventName, const std::string& value);

    // --- inspection (front end, tools, tests) ---------------------------------------------
    static AdsManager& adsManager();
    static ConsentDialog& consentDialog();
    static const RemoteConfigManager& remoteConfigManager();
    static Storage& storage();
    static const AnalyticsDelivery& analyticsDelivery();
    static const AnalyticsQueue& analyticsQueue();
    // Names of the analytics events delivered in this run.
    static const std::vector<std::string>& sentEvents();
    // The level events asked for since the last reset, as "level_started:3" lines (at least
    // the newest thousand).
    static const std::vector<std::string>& trackedEvents();
    // Ends the kit and lets go of the host (before the host's clock and networks go away).
    static void shutdown();
    // Back to a kit that was never started: default configuration, nothing tracked.
    static void ResetForTests();
};

}  // namespace game
