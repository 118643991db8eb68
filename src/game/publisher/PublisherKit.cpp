/*
 * Runs the publisher kit as one process-wide state behind static calls. The game attaches a host,
 * calls init once and then update each frame; update steps the start through Platform,
 * RemoteConfig and Gdpr to Done, and drives ads and event delivery at any stage. The services live
 * together in a KitCore, made by attach or by the first call that needs one, while the game
 * configuration, level and tracked names sit beside it and outlive it. Consent is worked out from
 * the ads manager and the storage and handed to the delivery before each send.
 */
#include "game/publisher/PublisherKit.hpp"

#include <memory>
#include <random>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/RecentList.hpp"
#include "game/publisher/AdsManager.hpp"
#include "game/publisher/AnalyticsDelivery.hpp"
#include "game/publisher/ConsentDialog.hpp"
#include "game/publisher/DemoAdNetwork.hpp"
#include "game/publisher/KitClock.hpp"
#include "game/publisher/KitHost.hpp"
#include "game/publisher/RemoteConfigManager.hpp"
#include "game/publisher/Storage.hpp"

namespace game {

namespace {

// Joins two draws of random_device, one for each 32-bit half, as a single draw would leave the
// upper half empty.
std::uint64_t FreshSeed() {
    std::random_device rd;
    return (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
}

// Builds 36 characters in the 8-4-4-4-12 layout: 32 hex digits, each from the low four bits of one
// draw, with a hyphen before digits 8, 12, 16 and 20. The digits come from the kit's own
// generator, so a fixed host seed makes them repeatable.
std::string MakeIdentifier(engine::Random& random) {
    static const char* hex = "0123456789ABCDEF";
    std::string id;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
        id += hex[random.Next() & 15];
    }
    return id;
}

// Everything the kit holds for the run, made on first use.
struct KitCore {
    // Members are built in the order they are declared below, not in the order of this list, so a
    // service must be declared after whatever it takes here: clock and random come before
    // delivery, network before ads. An empty dataDir gives storage, analytics and queue an empty
    // path. A host seed of 0 means a fresh one. The hooks capture this, so a KitCore must stay at
    // one address; KitState holds it by pointer for that reason.
    explicit KitCore(const KitHost& h)
        : host(h),
          clock(h.clock ? h.clock : &systemClock),
          random(h.seed ? h.seed : FreshSeed()),
          storage(Storage::Load(h.dataDir.empty() ? std::filesystem::path{} : h.dataDir / h.settings.storageFileName)),
          analytics(*clock, h.dataDir.empty() ? std::filesystem::path{} : h.dataDir / h.settings.analyticsFileName,
                    h.settings.analyticsMaxBytes),
          queue(h.dataDir.empty() ? std::filesystem::path{} : h.dataDir / h.settings.analyticsQueueFileName,
                {static_cast<std::size_t>(h.settings.analyticsQueueMaxEvents),
                 static_cast<std::size_t>(h.settings.analyticsQueueMaxBytes)}),
          delivery(*clock, random, queue),
          remote(analytics, random),
          network(h.adNetwork ? h.adNetwork : &ownNetwork),
          ads(*clock, *network, storage, analytics, remote),
          dialog(ConsentDialog::Hooks{
              [this](const std::string& key) { return Text(key); },
              [] { PublisherKit::grantGdprConsent(); },
              [] { PublisherKit::declineGdprConsent(); },
              [this](const std::string& name) { analytics.trackEvent(name); },
              h.openLink,
          }) {
        // A failure goes into ec and is dropped, so a folder that cannot be made does not stop the
        // start.
        if (!h.dataDir.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(h.dataDir, ec);
        }
        if (h.device) device = *h.device;
        // The stored queue is read before analytics gets its delivery, so no newly tracked event
        // can come ahead of that read.
        queue.Load();
        analytics.setDelivery(&delivery);
        ads.setConsentDialogOpener(
            [this](bool afterWithdrawal) { afterWithdrawal ? dialog.ShowClosablePopup() : dialog.ShowPopup(); });
        ads.setNetworkProbe([this] { return !remote.fetchFoundNoNetwork(); });
    }

    // Falls back to the key itself, so the dialog has something to show for a message the
    // configuration lacks.
    std::string Text(const std::string& key) {
        return remote.config().hasLocalizedMessage(key) ? remote.config().getLocalizedMessage(key, random) : key;
    }

    KitHost host;
    SystemKitClock systemClock;
    const KitClock* clock;
    engine::Random random;
    Storage storage;
    KitAnalytics analytics;
    AnalyticsQueue queue;
    AnalyticsDelivery delivery;
    RemoteConfigManager remote;
    DemoAdNetwork ownNetwork{DemoAdNetwork::Settings{}};
    IAdNetwork* network;
    AdsManager ads;
    ConsentDialog dialog;

    PublisherKitConfig config;
    std::optional<RuntimeInfo> device;  // as the host gave them
    RuntimeInfo facts;                  // as the kit uses them (identifiers filled in)
    InitState stage = InitState::None;
    // Lets the first update after init run a check at once, without waiting for CHECK_PERIOD.
    bool firstCheckDone = false;
    // A new identifier is written by the update after the first one (the game's first frame
    // is shown by then): the write is the slowest part of the kit's start.
    bool identifierUnsaved = false;
    // Counts only the updates that find an identifier unsaved, as update tests that flag first.
    int updates = 0;
    double sinceCheck = 0;
    double deviceWait = 0;
    // These three flags keep each waiting message to one log line, though the check behind it
    // repeats.
    bool loggedDeviceWait = false;
    bool loggedRemoteWait = false;
    bool loggedHold = false;
    bool textsInEnglish = false;
};

// Kept apart from KitCore so that level tracking and gameConfig() work before a core exists and
// keep their values when attach replaces it.
struct KitState {
    PublisherGameConfig gameConfig;
    int level = 0;
    std::vector<std::string> tracked;
    std::unique_ptr<KitCore> core;
};

KitState& State() {
    static KitState state;
    return state;
}

// Makes a core with a default KitHost when none is attached. Such a core is replaced by a later
// attach as long as init has not run.
KitCore& Core() {
    auto& s = State();
    if (!s.core) s.core = std::make_unique<KitCore>(KitHost{});
    return *s.core;
}

// Overwrites the whole game configuration, so changes made through gameConfig() are lost when the
// next document is taken: once in init and once when the remote stage ends.
void TakeDocument(KitCore& k) {
    State().gameConfig = k.remote.config().game_settings;
}

// Fills the gaps in the host's facts; both identifiers are replaced whatever the host gave. It may
// run twice in one start, from init and from the Platform check, and the second run finds the
// stored idfv and keeps it.
RuntimeInfo CompleteDevice(KitCore& k, RuntimeInfo info) {
    if (k.storage.idfv.empty()) {
        k.storage.idfv = MakeIdentifier(k.random);
        k.identifierUnsaved = true;
    }
    // After a no, the identifiers stay on the device: the configuration fetch and the events
    // go without them.
    info.idfv = k.storage.consentDeclined ? std::string() : k.storage.idfv;
    info.idfa = k.storage.consentDeclined ? std::string() : k.host.settings.idfa;
    if (info.version.empty()) info.version = k.host.appVersion;
    if (info.language.empty()) info.language = "en";
    return info;
}

// Events leave the device once the ad SDK says consent rules do not apply, or the player
// consented; where they apply and no consent is stored, none is sent or kept.
DeliveryConsent ConsentForDelivery(KitCore& k) {
    // The optional has three answers: empty gives Unknown, false gives Granted, and true gives
    // Granted or Refused by the stored consent. The first test asks whether there is an answer,
    // the second what it is.
    const auto applies = k.ads.isGdprApplicable();
    if (!applies) return DeliveryConsent::Unknown;
    if (!*applies || k.storage.consetWasGranted) return DeliveryConsent::Granted;
    return DeliveryConsent::Refused;
}

// The only way into the RemoteConfig stage. Delivery and analytics get the device before
// initRoutine starts, so an event tracked from there on already has its context.
void EnterRemoteConfig(KitCore& k, const RuntimeInfo& device) {
    k.facts = device;
    k.delivery.setDevice(device.idfv);
    k.analytics.setContext(k.config.appKey, device);
    k.stage = InitState::RemoteConfig;
    k.remote.initRoutine(k.host.http, k.config.appKey, device);
}

// Does one step of the start. Only Platform runs on into the next stage within the same call;
// RemoteConfig and Gdpr each end theirs, so Done is reached by the second check after init at the
// earliest.
void Check(KitCore& k, double dt) {
    switch (k.stage) {
        case InitState::None:
        case InitState::Done:
            return;
        case InitState::Platform:
            k.deviceWait += dt;
            if (k.device) {
                EnterRemoteConfig(k, CompleteDevice(k, *k.device));
            } else if (k.deviceWait >= PublisherKit::DEVICE_WAIT_LIMIT) {
                engine::Log::Warning("No device facts after 5 s; going on with empty identifiers");
                // No identifier is made on this path. Facts that arrive later change k.device but
                // not k.facts or the analytics context.
                RuntimeInfo empty;
                empty.version = k.host.appVersion;
                empty.language = "en";
                EnterRemoteConfig(k, empty);
            } else {
                if (!k.loggedDeviceWait) engine::Log::Info("Waiting for RuntimeInfoManager");
                k.loggedDeviceWait = true;
                return;
            }
            // The time spent waiting for the device must not count towards the configuration's own
            // wait.
            dt = 0;
            [[fallthrough]];
        case InitState::RemoteConfig:
            k.remote.poll(dt);
            if (!k.remote.initialized) {
                if (!k.loggedRemoteWait) engine::Log::Info("Waiting for RemoteConfigManager");
                k.loggedRemoteWait = true;
                return;
            }
            TakeDocument(k);
            k.stage = InitState::Gdpr;
            k.ads.start();
            k.analytics.trackEvent("app_start", {static_cast<long long>(PublisherKit::KIT_VERSION)});
            k.analytics.trackEvent("language", {k.facts.language});
            return;
        case InitState::Gdpr:
            // The stage does not wait for the player's consent: without the hold, the next check
            // ends the start.
            if (k.host.holdBeforeDone) {
                if (!k.loggedHold) engine::Log::Warning("The publisher kit is told to hang: it never reports ready");
                k.loggedHold = true;
                return;
            }
            k.stage = InitState::Done;
            k.ads.startLoadRoutine();
            return;
    }
}

// Records the level and the name even without a core, and does not make one. The suffix goes only
// into the tracked name, the values only to analytics: a failed level 12 with score 340 is kept as
// "level_failed:12:340". The level is set before the event is tracked, so the event belongs to the
// new level.
void Track(const char* name, int level, const std::string& suffix, std::vector<AnalyticsValue> values) {
    auto& s = State();
    s.level = level;
    engine::PushRecent(s.tracked, std::string(name) + ":" + std::to_string(level) + suffix, KitAnalytics::KEPT_NAMES);
    if (s.core) {
        s.core->analytics.setLevel(level);
        s.core->analytics.trackEvent(name, std::move(values));
    }
}

}  // namespace

// Call it before setRuntimeInfo and setTextsInEnglish: a core that has not started is thrown away
// here with what they stored in it. References handed out from that core end with it.
void PublisherKit::attach(const KitHost& host) {
    auto& s = State();
    if (s.core && s.core->stage != InitState::None) {
        engine::Log::Warning("The publisher kit is already started; attach ignored");
        return;
    }
    s.core = std::make_unique<KitCore>(host);
}

// Facts given while the stage is Platform are picked up by the next check. Once that stage is over
// they still change textLanguage(), but not the facts the start went on with.
void PublisherKit::setRuntimeInfo(const RuntimeInfo& device) {
    Core().device = device;
}

// Starts the kit once; the guard keeps a second call from sending a running start back to
// Platform. The remote manager is configured before initLocal, which works on those folders and
// that language.
void PublisherKit::init(const PublisherKitConfig& config) {
    KitCore& k = Core();
    if (k.stage != InitState::None) {
        engine::Log::Warning("PublisherKit.init was called again; the first start stays");
        return;
    }
    k.stage = InitState::Platform;
    k.config = config;
    k.ads.setConfiguredUnits(config.bannerAdUnitId, config.interstitialAdUnitId, config.rewardedAdUnitId);
    // English may already stand in for a language whose font pack could not be had.
    const std::string language = k.textsInEnglish                          ? std::string("en")
                                 : k.device && !k.device->language.empty() ? k.device->language
                                                                           : "en";
    k.delivery.configure(k.host.http, k.host.settings.analyticsServiceUrl);
    k.remote.configure({k.host.dataDir, k.host.builtInConfigDir, k.host.settings.localConfigPrefix,
                        k.host.settings.configServiceBaseUrl, language});
    // The device facts are usually known already; config_loaded then reaches analytics.
    if (k.device) k.analytics.setContext(config.appKey, CompleteDevice(k, *k.device));
    k.remote.initLocal(config.appKey, k.host.appVersion);
    // Gives the game the local values straight away; Check copies the document again when the
    // remote stage ends.
    TakeDocument(k);
}

void PublisherKit::update(double dt) {
    auto& s = State();
    if (!s.core) return;
    KitCore& k = *s.core;
    // When init made the identifier, the first update counts to 1 and writes nothing, and the
    // second counts to 2 and saves.
    if (k.identifierUnsaved && ++k.updates > 1) {
        k.identifierUnsaved = false;
        k.storage.save();
    }
    if (k.stage != InitState::None && k.stage != InitState::Done) {
        k.sinceCheck += dt;
        // The small tolerance absorbs rounding in the summed dt: ten steps of 0.1 add up to
        // slightly less than 1.0 and would miss a period of 1.0 by one frame.
        if (!k.firstCheckDone || k.sinceCheck >= CHECK_PERIOD - 1e-9) {
            k.firstCheckDone = true;
            // Passes on all the time since the last check, not just this frame's dt, so the waits
            // counted in Check stay in real seconds.
            const double step = k.sinceCheck;
            k.sinceCheck = 0;
            Check(k, step);
        }
    }
    k.ads.update(dt);
    // Read after ads.update, so an answer that arrives in this frame already governs this frame's
    // delivery.
    k.delivery.setConsent(ConsentForDelivery(k));
    k.delivery.Update();
}

void PublisherKit::flushAnalytics(bool keepAlive) {
    auto& s = State();
    if (!s.core) return;
    // Consent may have changed since the last update, so it is worked out again before anything is
    // flushed.
    s.core->delivery.setConsent(ConsentForDelivery(*s.core));
    s.core->delivery.Flush(keepAlive);
}

const AnalyticsDelivery& PublisherKit::analyticsDelivery() {
    return Core().delivery;
}
const AnalyticsQueue& PublisherKit::analyticsQueue() {
    return Core().queue;
}

// Does not make a core, so asking for the stage or the progress never starts anything.
InitState PublisherKit::stage() {
    return State().core ? State().core->stage : InitState::None;
}

float PublisherKit::initializedProgress() {
    // Uses the stage's enum number as the scale, where 4 gives 1.0; adding a stage means changing
    // the factor too.
    return static_cast<float>(static_cast<int>(stage())) * 0.25f;
}

bool PublisherKit::isInitialized() {
    return stage() == InitState::Done;
}

PublisherGameConfig& PublisherKit::gameConfig() {
    return State().gameConfig;
}

void PublisherKit::showBanner() {
    Core().ads.showBanner();
}
void PublisherKit::hideBanner() {
    Core().ads.hideBanner();
}
bool PublisherKit::isRewardedAvailable(std::string_view place) {
    return Core().ads.isRewardedAvailable(place);
}
void PublisherKit::showRewarded(std::string_view place, std::function<void(bool)> onClose) {
    Core().ads.showRewarded(place, std::move(onClose));
}
bool PublisherKit::showInterstitial(std::string_view place, std::function<void()> onClose) {
    return Core().ads.showInterstitial(place, std::move(onClose));
}

// Returns true once and false from then on. The flag is saved before the caller shows the popup,
// so closing the game while it is open does not bring it back.
bool PublisherKit::showCustomRateAppPopup() {
    Storage& st = Core().storage;
    if (st.rateAppPopupWasShowed) return false;
    st.rateAppPopupWasShowed = true;
    st.save();
    return true;
}

std::optional<bool> PublisherKit::isGdprApplicable() {
    return Core().ads.isGdprApplicable();
}

void PublisherKit::grantGdprConsent() {
    KitCore& k = Core();
    // The grant itself is the first event the consent lets out.
    k.delivery.setConsent(DeliveryConsent::Granted);
    k.analytics.trackEvent("gdpr_grant_consent");
    k.ads.grantConsent();
}

void PublisherKit::declineGdprConsent() {
    KitCore& k = Core();
    // Tracked before the identifiers are cleared below, so the order of these calls matters.
    k.analytics.trackEvent("gdpr_decline_consent");
    k.ads.declineConsent();
    // From now on no event carries the device's identifiers.
    k.facts.idfv.clear();
    k.facts.idfa.clear();
    k.analytics.forgetIdentifiers();
}

std::optional<bool> PublisherKit::consentGranted() {
    return Core().ads.consentGranted();
}

void PublisherKit::revokeGdprConsent() {
    KitCore& k = Core();
    // Never stacks: a second withdrawal while the dialog is up does nothing.
    if (k.dialog.active()) return;
    k.analytics.trackEvent("gdpr_revoke_consent");
    k.ads.revokeConsent();
}

// May be called before init, which reads the flag when it picks the language. The remote manager
// changes first because the dialog and the listeners then fetch their texts from it. A repeated
// value returns early and raises nothing.
void PublisherKit::setTextsInEnglish(bool english) {
    KitCore& k = Core();
    if (k.textsInEnglish == english) return;
    k.textsInEnglish = english;
    const std::string language = english ? std::string("en") : textLanguage();
    k.remote.setLanguage(language);
    k.dialog.RefreshTexts();
    OnTextsChanged().Raise();
}

bool PublisherKit::textsInEnglish() {
    return Core().textsInEnglish;
}

engine::Event<>& PublisherKit::OnTextsChanged() {
    // Lives outside the core, so listeners stay subscribed through attach and ResetForTests.
    static engine::Event<> event;
    return event;
}

// Gives the device's language if the kit has texts for it, otherwise "en"; with no device facts
// the empty string goes through the same test. It does not look at textsInEnglish.
std::string PublisherKit::textLanguage() {
    const KitCore& k = Core();
    const std::string language = k.device ? k.device->language : std::string();
    return IsTextLanguage(language) ? language : "en";
}

bool PublisherKit::hasLocalizedMessage(const std::string& key) {
    return Core().remote.config().hasLocalizedMessage(key);
}

// Unlike the dialog's Text, this does not check first whether the key exists; ask
// hasLocalizedMessage where that matters.
std::string PublisherKit::getLocalizedString(const std::string& key, const std::optional<std::string>& val1,
                                             const std::optional<std::string>& val2,
                                             const std::optional<std::string>& val3,
                                             const std::optional<std::string>& val4,
                                             const std::optional<std::string>& val5) {
    KitCore& k = Core();
    return k.remote.config().getLocalizedMessage(key, k.random, val1, val2, val3, val4, val5);
}

void PublisherKit::trackLevelStarted(int level) {
    Track("level_started", level, "", {});
}
void PublisherKit::trackLevelCompleted(int level, int score) {
    Track("level_completed", level, ":" + std::to_string(score), {static_cast<long long>(score)});
}
void PublisherKit::trackLevelFailed(int level, int score) {
    Track("level_failed", level, ":" + std::to_string(score), {static_cast<long long>(score)});
}
int PublisherKit::currentLevel() {
    return State().level;
}

// Goes to analytics only: trackedEvents() does not list it. Unlike the level calls, it makes a
// core if there is none.
void PublisherKit::trackEvent(const std::string& eventName) {
    Core().analytics.trackEvent(eventName);
}
void PublisherKit::trackEvent(const std::string& eventName, int value) {
    Core().analytics.trackEvent(eventName, {static_cast<long long>(value)});
}
void PublisherKit::trackEvent(const std::string& eventName, int value1, int value2) {
    Core().analytics.trackEvent(eventName, {static_cast<long long>(value1), static_cast<long long>(value2)});
}
void PublisherKit::trackEvent(const std::string& eventName, const std::string& value) {
    Core().analytics.trackEvent(eventName, {value});
}

// This reference and the ones below that come from Core() last until attach replaces the core or
// shutdown drops it, so fetch them anew instead of keeping them.
AdsManager& PublisherKit::adsManager() {
    return Core().ads;
}
ConsentDialog& PublisherKit::consentDialog() {
    return Core().dialog;
}
const RemoteConfigManager& PublisherKit::remoteConfigManager() {
    return Core().remote;
}
Storage& PublisherKit::storage() {
    return Core().storage;
}
const std::vector<std::string>& PublisherKit::sentEvents() {
    return Core().analytics.sentEvents();
}
const std::vector<std::string>& PublisherKit::trackedEvents() {
    return State().tracked;
}

// Saves an identifier that update has not written yet; otherwise a very short run would lose it
// and the next one would make another. Nothing is flushed here, so call flushAnalytics first if
// events should go out.
void PublisherKit::shutdown() {
    auto& s = State();
    if (s.core && s.core->identifierUnsaved) s.core->storage.save();
    ResetForTests();
}

// Also the last step of shutdown. It drops the core without saving, and the next call that needs
// one gets a default host, not the one attached before.
void PublisherKit::ResetForTests() {
    auto& s = State();
    s.core.reset();
    s.gameConfig = PublisherGameConfig{};
    s.level = 0;
    s.tracked.clear();
}

}  // namespace game
