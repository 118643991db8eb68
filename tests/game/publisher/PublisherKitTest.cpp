/*
 * Runs the publisher kit through its static PublisherKit facade, with time, ad network, HTTP and
 * folders under the test's control. Host() builds the settings, PublisherKitApp::Start takes them,
 * and Step() then moves the clock and calls update(), which carries the kit through its platform,
 * configuration and consent stages to done. Results are read back from the facade, the demo ad
 * network, captured log lines and the files in the data folder. The kit's state is shared by all
 * tests, so the fixture resets it before and after each one, and Restart() does the same to
 * imitate a new run on the same folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.hpp"
#include "engine/io/Http.hpp"
#include "game/publisher/AdsManager.hpp"
#include "game/publisher/AnalyticsDelivery.hpp"
#include "game/publisher/AnalyticsQueue.hpp"
#include "game/publisher/ConsentDialog.hpp"
#include "game/publisher/DemoAdNetwork.hpp"
#include "game/publisher/KitClock.hpp"
#include "game/publisher/KitHost.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "game/publisher/PublisherKitApp.hpp"
#include "game/publisher/RemoteConfigManager.hpp"
#include "game/publisher/Storage.hpp"
#include "support/HeldHttpClient.hpp"
#include "support/PublisherTestSupport.hpp"

namespace game {
namespace {

using testing::ReadText;
using testing::WriteText;
using testing_support::TempFolder;

// Host() passes this to the kit as the analytics secret; one test then searches the data files and
// the log for this exact text.
const char* kSecret = "5fd4502cda1699c8a0976190a9ba3e791cc16012";

// The tests depend on these values: flow [5,6,7] shows that this document is in force, segment 3
// must turn up in the events, and "greet" has no German text so that the fallback to English can
// be seen.
const char* kDocument = R"({
  "ads_places": [{"place": "ad_rewarded_skiplevel", "group": "g", "status": "always"}],
  "ads_groups": [{"group": "g"}],
  "runtime": {"segment": 3},
  "game_settings": {"flowJson": "[5,6,7]", "xcoinsalways": 1},
  "game_messages": [{"code": "gdpr_popup_title", "text_en": "Privacy", "text_de": "Datenschutz"},
                    {"code": "greet", "text_en": "Hi {1}, {1}!"}]
})";

// Answers every request at once with "no connection", and keeps the addresses asked for.
class OfflineHttpClient final : public engine::IHttpClient {
    struct Failed final : engine::IHttpRequest {
        // The third value is transportError: no answer came at all, which the kit tells apart from
        // a server that answered with an error status.
        engine::HttpResponse r{false, 0, true, "", "Couldn't connect to server"};
        bool Done() const override { return true; }
        const engine::HttpResponse& Response() const override { return r; }
        void Cancel() override {}
    };

public:
    std::unique_ptr<engine::IHttpRequest> Get(const std::string& url, const engine::HttpOptions&) override {
        urls.push_back(url);
        return std::make_unique<Failed>();
    }
    std::unique_ptr<engine::IHttpRequest> Post(const std::string&, std::string, const engine::HttpPost&,
                                               const engine::HttpOptions&) override {
        return std::make_unique<Failed>();
    }
    // Filled by Get only, in the order of the requests, so back() is the latest GET. Post leaves
    // no trace here.
    std::vector<std::string> urls;
};

class PublisherKitTest : public ::testing::Test {
protected:
    // The kit is static, so a state left by an earlier test would otherwise leak into this one.
    PublisherKitTest() { PublisherKit::ResetForTests(); }
    // A destructor's body runs before the members are destroyed, so the kit is reset while the
    // clock and the network it was given by bare pointer still exist.
    ~PublisherKitTest() override { PublisherKit::ResetForTests(); }

    // Builds the settings of a normal start. The demo network is kept as long as the consent rule
    // is the same, so a second Host() call in a test hands out the network already in use. Asking
    // for another rule destroys the old network and makes a new one.
    KitHost Host(DemoAdNetwork::Gdpr gdpr = DemoAdNetwork::Gdpr::Never) {
        if (!network || network->settings().gdpr != gdpr) {
            auto s = DemoAdNetwork::Settings{};
            s.gdpr = gdpr;
            // Both delays are longer than one 0.05 s step, so a test can look at the kit while the
            // network is still starting or loading.
            s.initLatency = 0.1;
            s.loadLatency = 0.2;
            network = std::make_unique<DemoAdNetwork>(s);
        }
        KitHost h;
        h.settings.appKeyAndroid = "tt";
        h.settings.analyticsGameKey = "0123456789abcdef0123456789abcdef";
        h.settings.analyticsGameSecret = kSecret;
        h.settings.attributionApiKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
        h.clock = &clock;
        // The fixture keeps ownership; the kit only gets the address, so the network has to
        // outlive the kit's use of it.
        h.adNetwork = network.get();
        h.dataDir = dir / "data";
        h.builtInConfigDir = dir / "builtin";
        h.appVersion = "1.2.0";
        // The third value, the device identifier, stays empty, so the identifier the tests meet is
        // the one the kit keeps in its storage.
        h.device = RuntimeInfo{"1.2.0", "", "", "linux", "desktop", "en"};
        h.seed = 11;
        return h;
    }
    // Play time and the wall clock advance together.
    void Step(double seconds, double dt = 0.05) {
        // t is a sum of rounded steps and may end a hair below the target; the small slack
        // prevents one update too many. Step(0.1) makes exactly two updates, at t = 0 and t =
        // 0.05.
        for (double t = 0; t < seconds - 1e-9; t += dt) {
            // The clock moves first, so the update already sees the new time.
            clock.Advance(dt);
            PublisherKit::update(dt);
        }
    }
    // A restart of the program on the same data folder.
    void Restart(const KitHost& host) {
        PublisherKit::ResetForTests();
        PublisherKitApp::Start(host);
    }
    // Compares whole names. sentEvents() holds bare names such as "level_started", while
    // trackedEvents() adds the arguments, as in "level_started:4", and would not match here.
    int Count(const std::string& name) const {
        const auto& e = PublisherKit::sentEvents();
        return static_cast<int>(std::count(e.begin(), e.end(), name));
    }

    TempFolder dir;
    ManualKitClock clock;
    std::unique_ptr<DemoAdNetwork> network;
};

// Follows the progress values from 0 before the start, through 0.25 while the device facts are
// awaited, to 1. With no configuration service set, 0.5 is passed within a single update and is
// never seen from outside.
TEST_F(PublisherKitTest, StagesMoveForwardWithTheirProgressAndNoServiceGoesStraightToDone) {
    EXPECT_EQ(PublisherKit::initializedProgress(), 0.0f);
    // Before any start the configuration already answers with its defaults, so the game may read
    // it at any time.
    EXPECT_EQ(PublisherKit::gameConfig().flowJson, PublisherGameConfig::DefaultFlow(200));
    KitHost host = Host();
    host.device.reset();  // facts arrive a little later
    PublisherKitApp::Start(host);
    EXPECT_EQ(PublisherKit::stage(), InitState::Platform);
    EXPECT_EQ(PublisherKit::initializedProgress(), 0.25f);
    Step(0.3);
    EXPECT_EQ(PublisherKit::stage(), InitState::Platform);
    // Host() is called only for its device facts; as the consent rule is unchanged, it leaves the
    // running network in place.
    PublisherKit::setRuntimeInfo(*Host().device);
    std::vector<float> seen;
    // One update per turn, at most 20 turns or one second, so a kit that gets stuck fails the
    // comparison below instead of looping for ever. Only changes of the value are recorded.
    for (int i = 0; i < 20 && !PublisherKit::isInitialized(); ++i) {
        Step(0.05);
        if (seen.empty() || seen.back() != PublisherKit::initializedProgress())
            seen.push_back(PublisherKit::initializedProgress());
    }
    EXPECT_EQ(seen, (std::vector<float>{0.75f, 1.0f}));  // no fetch: the configuration stage ends in the same check
    EXPECT_TRUE(PublisherKit::isInitialized());
    // Done is final: further updates must neither leave the stage nor send the start events a
    // second time.
    Step(1.0);
    EXPECT_TRUE(PublisherKit::isInitialized());
    EXPECT_EQ(Count("app_start"), 1);
    EXPECT_EQ(Count("language"), 1);
}

// A long run asks for thousands of level events: the records of them keep the newest only.
TEST_F(PublisherKitTest, ALongRunKeepsTheNewestEventsOnly) {
    PublisherKitApp::Start(Host());
    Step(0.5);
    ASSERT_TRUE(PublisherKit::isInitialized());
    // No update runs in between, so the records have to be cut down inside the tracking call
    // itself.
    for (int level = 1; level <= 10000; ++level) PublisherKit::trackLevelStarted(level);
    const auto& tracked = PublisherKit::trackedEvents();
    // The size may swing between 1000 and 2000, which leaves room to drop old entries in blocks
    // instead of one per call.
    EXPECT_LE(tracked.size(), 2000u);
    EXPECT_GE(tracked.size(), 1000u);
    EXPECT_EQ(tracked.back(), "level_started:10000");
    // The last 1000 entries must be levels 9001 to 10000 without a gap, since 10000 - 1000 + 1 =
    // 9001.
    EXPECT_EQ(tracked[tracked.size() - 1000], "level_started:9001") << "in order, none lost among the newest";
    const auto& sent = PublisherKit::sentEvents();
    EXPECT_LE(sent.size(), 2000u);
    EXPECT_EQ(sent.back(), "level_started");
}

// The request never finishes, so only the time limit can end the configuration stage. The checks
// lie at 0.1 s, 4.9 s and 5.3 s, on both sides of the 5 s limit.
TEST_F(PublisherKitTest, ConfigurationStageWaitsForTheFetch) {
    KitHost host = Host();
    host.settings.configServiceBaseUrl = "https://cfg.example/";
    // Each request reports not done for ever, so its empty response must never be taken as an
    // answer.
    struct Never final : engine::IHttpClient {
        struct R final : engine::IHttpRequest {
            engine::HttpResponse r;
            bool Done() const override { return false; }
            const engine::HttpResponse& Response() const override { return r; }
            void Cancel() override {}
        };
        std::unique_ptr<engine::IHttpRequest> Get(const std::string&, const engine::HttpOptions&) override {
            return std::make_unique<R>();
        }
        std::unique_ptr<engine::IHttpRequest> Post(const std::string&, std::string, const engine::HttpPost&,
                                                   const engine::HttpOptions&) override {
            return std::make_unique<R>();
        }
    } never;
    host.http = &never;
    PublisherKitApp::Start(host);
    Step(0.1);
    EXPECT_EQ(PublisherKit::initializedProgress(), 0.5f);
    Step(4.8);
    EXPECT_EQ(PublisherKit::stage(), InitState::RemoteConfig);
    Step(0.4);
    EXPECT_TRUE(PublisherKit::isInitialized());  // 5 s and one check
}

// The platform stage has its own limit: still waiting at 4.9 s, and by 5.4 s the kit has gone on
// without the facts and finished the remaining stages.
TEST_F(PublisherKitTest, MissingDeviceFactsStopWaitingAfterFiveSecondsWithOneLogLine) {
    KitHost host = Host();
    host.device.reset();
    engine::LogCapture log;
    PublisherKitApp::Start(host);
    Step(4.9);
    EXPECT_EQ(PublisherKit::stage(), InitState::Platform);
    Step(0.5);
    EXPECT_TRUE(PublisherKit::isInitialized());
    // The wait lasts about a hundred updates, yet the line may appear only once.
    EXPECT_EQ(log.Count("Waiting for RuntimeInfoManager"), 1);
}

TEST_F(PublisherKitTest, LocalDocumentIsInForceAtOnceAndASecondInitChangesNothing) {
    WriteText(dir / "builtin/remote_config_tt_1.2.0.json", kDocument);
    // Gives the second init something to find: if it took hold, the flow would change from [5,6,7]
    // to [1].
    WriteText(dir / "builtin/remote_config_other_1.2.0.json", R"({"game_settings": {"flowJson": "[1]"}})");
    PublisherKitApp::Start(Host());
    EXPECT_EQ(PublisherKit::gameConfig().flowJson, "[5,6,7]");
    // Capturing starts after the first start, so the one warning counted belongs to the second
    // init.
    engine::LogCapture log;
    PublisherKitConfig other;
    other.appKey = "other";
    PublisherKit::init(other);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    // Runs the remaining stages too, in case the other key would only take effect later.
    Step(0.5);
    EXPECT_EQ(PublisherKit::gameConfig().flowJson, "[5,6,7]");
    EXPECT_EQ(PublisherKit::gameConfig().xcoinsalways, 1);
}

// Lookup goes from the player's language to English and finally to the code itself, so a text is
// never empty on screen. Every {1} is replaced when an argument is given; without one the
// placeholder stays.
TEST_F(PublisherKitTest, LocalisedStringsThroughTheFacade) {
    WriteText(dir / "builtin/remote_config_tt_1.2.0.json", kDocument);
    KitHost host = Host();
    host.device->language = "de";
    PublisherKitApp::Start(host);
    EXPECT_TRUE(PublisherKit::hasLocalizedMessage("gdpr_popup_title"));
    EXPECT_EQ(PublisherKit::getLocalizedString("gdpr_popup_title"), "Datenschutz");
    EXPECT_EQ(PublisherKit::getLocalizedString("greet", std::string("Bo")), "Hi Bo, Bo!");  // no German text: English
    EXPECT_EQ(PublisherKit::getLocalizedString("greet"), "Hi {1}, {1}!");
    EXPECT_FALSE(PublisherKit::hasLocalizedMessage("nope"));
    EXPECT_EQ(PublisherKit::getLocalizedString("nope"), "nope");
}

TEST_F(PublisherKitTest, RatingPromptIsOfferedOnceInTheLifeOfTheInstallation) {
    PublisherKitApp::Start(Host());
    EXPECT_TRUE(PublisherKit::showCustomRateAppPopup());
    EXPECT_FALSE(PublisherKit::showCustomRateAppPopup());
    // Neither an update nor save() comes between the offer and the restart, so the mark has to
    // reach the disk without them.
    Restart(Host());
    EXPECT_FALSE(PublisherKit::showCustomRateAppPopup());
}

// A fresh installation's identifier is written once the game's first frame is out (the kit's
// second update), and by a clean shutdown that comes sooner; the same one is read back.
TEST_F(PublisherKitTest, AFreshIdentifierIsWrittenAfterTheFirstFrame) {
    const auto file = dir / "data/publisher_storage.json";
    for (const bool quitAtOnce : {false, true}) {
        // Without the file the next start counts as a fresh installation and makes a new
        // identifier.
        std::filesystem::remove(file);
        Restart(Host());
        const std::string idfv = PublisherKit::storage().idfv;
        ASSERT_EQ(idfv.size(), 36u);
        PublisherKit::update(0.016);  // the first frame
        EXPECT_FALSE(std::filesystem::exists(file)) << quitAtOnce;
        // The two ways to the first write: a shutdown right after the first frame, or the second
        // update.
        if (quitAtOnce)
            PublisherKit::shutdown();
        else
            PublisherKit::update(0.016);
        ASSERT_TRUE(std::filesystem::exists(file)) << quitAtOnce;
        EXPECT_NE(ReadText(file).find(idfv), std::string::npos) << quitAtOnce;
        // The file must be complete enough to read back; otherwise a player would get a new
        // identifier at each start.
        Restart(Host());
        EXPECT_EQ(PublisherKit::storage().idfv, idfv) << quitAtOnce;
    }
}

TEST_F(PublisherKitTest, StorageKeepsIdentifierAndPacingCountersAcrossRestarts) {
    PublisherKitApp::Start(Host());
    Step(0.5);
    const std::string idfv = PublisherKit::storage().idfv;
    EXPECT_EQ(idfv.size(), 36u);
    // Changing the fields touches memory only; save() below is what carries them over the restart.
    PublisherKit::storage().adsGroupPeriodEnds["g"] = 1234;
    PublisherKit::storage().adsGroupPeriodImpressions["g"] = 2;
    PublisherKit::storage().save();
    Restart(Host());
    EXPECT_EQ(PublisherKit::storage().idfv, idfv);
    EXPECT_EQ(PublisherKit::storage().adsGroupPeriodEnds["g"], 1234);
    EXPECT_EQ(PublisherKit::storage().adsGroupPeriodImpressions["g"], 2);
    // A damaged document gives the defaults and one line, never a crash.
    WriteText(dir / "data/publisher_storage.json", "{\"consetWasGranted\": \"yes\"}");
    engine::LogCapture log;
    Restart(Host());
    EXPECT_FALSE(PublisherKit::storage().consetWasGranted);
    EXPECT_TRUE(log.Contains("publisher_storage.json"));
}

// Reads the events back from the log file in the data folder, where each line is a JSON document
// of its own, and checks both the order and the context fields.
TEST_F(PublisherKitTest, EventsCarryTheirContextAndTheSecretIsWrittenNowhere) {
    WriteText(dir / "builtin/remote_config_tt_1.2.0.json", kDocument);
    engine::LogCapture log;
    PublisherKitApp::Start(Host());
    Step(0.5);
    PublisherKit::trackLevelStarted(4);
    PublisherKit::trackLevelCompleted(4, 4);
    PublisherKit::trackLevelFailed(5, 5);
    // Holds the level calls with their arguments only; the kit's own events, such as app_start,
    // are not listed here.
    EXPECT_EQ(PublisherKit::trackedEvents(),
              (std::vector<std::string>{"level_started:4", "level_completed:4:4", "level_failed:5:5"}));
    EXPECT_EQ(PublisherKit::currentLevel(), 5);
    std::vector<nlohmann::json> lines;
    std::istringstream in(ReadText(dir / "data/analytics.jsonl"));
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_GE(lines.size(), 6u);
    // Comes first because the local document is taken during the start itself, before the stages
    // run.
    EXPECT_EQ(lines[0]["event"], "config_loaded");
    EXPECT_EQ(lines[0]["values"], nlohmann::json::array({"embedded"}));
    // The last line is level_failed, so the completed level is the one before it.
    const auto& completed = lines[lines.size() - 2];
    EXPECT_EQ(completed["event"], "level_completed");
    // The level has a field of its own below, so the values hold one number although the call had
    // two.
    EXPECT_EQ(completed["values"], nlohmann::json::array({4}));
    EXPECT_EQ(completed["level"], 4);
    EXPECT_EQ(completed["segment"], 3);
    EXPECT_EQ(completed["appKey"], "tt");
    EXPECT_EQ(completed["idfv"], PublisherKit::storage().idfv);
    EXPECT_EQ(completed["version"], "1.2.0");
    EXPECT_EQ(completed["os"], "linux");
    // Goes over each file the kit has written to the folder, so a new file there is covered
    // without a change to this test.
    for (const auto& entry : std::filesystem::directory_iterator(dir / "data"))
        EXPECT_EQ(ReadText(entry.path()).find(kSecret), std::string::npos) << entry.path();
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(kSecret), std::string::npos);
}

// There are two records: trackedEvents() notes the game's calls even before a start, while
// sentEvents() stays empty until the device facts are there.
TEST_F(PublisherKitTest, EventsBeforeTheDeviceIsKnownAreDroppedButTheGameStillSeesItsCalls) {
    PublisherKit::trackLevelStarted(1);  // the kit was never started
    EXPECT_EQ(PublisherKit::trackedEvents(), std::vector<std::string>{"level_started:1"});
    KitHost host = Host();
    host.device.reset();
    PublisherKitApp::Start(host);
    PublisherKit::trackLevelStarted(2);
    EXPECT_TRUE(PublisherKit::sentEvents().empty());
}

// Consent: the five ways a start can meet the rules.
TEST_F(PublisherKitTest, ConsentStartSequence) {
    const struct {
        const char* name;
        DemoAdNetwork::Gdpr gdpr;
        bool storedGrant;
        bool offline;
        // Whether the dialog is up after one check, before the ad network has said if the rules
        // apply. Only an offline start without a stored grant asks that early.
        bool dialogBeforeSdk;
        // Whether the dialog is up after two more seconds, when the network has answered. As long
        // as it is, the ads must not start.
        bool dialog;
    } cases[] = {
        {"rules do not apply", DemoAdNetwork::Gdpr::Never, false, false, false, false},
        {"rules apply, nothing stored", DemoAdNetwork::Gdpr::Apply, false, false, false, true},
        {"rules apply, grant stored", DemoAdNetwork::Gdpr::Apply, true, false, false, false},
        {"first start offline", DemoAdNetwork::Gdpr::Apply, false, true, true, true},
        {"offline with a stored grant", DemoAdNetwork::Gdpr::Apply, true, true, false, false},
    };
    WriteText(dir / "builtin/remote_config_tt_1.2.0.json", kDocument);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder per case, so the grant one case saves cannot answer the question for the next.
        TempFolder data;
        if (c.storedGrant) WriteText(data / "publisher_storage.json", R"({"consetWasGranted": true})");
        // Host() would reuse a network with the same rule, and with it the units already created
        // and the consent already given.
        network.reset();
        KitHost host = Host(c.gdpr);
        host.dataDir = data.path();
        OfflineHttpClient offline;
        if (c.offline) {
            host.settings.configServiceBaseUrl = "https://cfg.example/";
            host.http = &offline;
        }
        Restart(host);
        Step(0.05);  // one check: the ad manager's start has begun, the ad network is not ready yet
        EXPECT_FALSE(PublisherKit::isGdprApplicable().has_value());
        EXPECT_EQ(PublisherKit::consentDialog().active(), c.dialogBeforeSdk);
        Step(2.0);
        EXPECT_EQ(PublisherKit::consentDialog().active(), c.dialog);
        EXPECT_EQ(PublisherKit::adsManager().isInitialized(), !c.dialog);
        // The boolean counts as 1 or 0: one ad unit once the ads have started, none while the
        // question is open.
        EXPECT_EQ(network->unitsCreated(), !c.dialog);
        if (!c.dialog) {
            EXPECT_TRUE(PublisherKit::isRewardedAvailable("ad_rewarded_skiplevel"));
            continue;
        }
        // The confirm button is usable only with the box ticked.
        ConsentDialog& dialog = PublisherKit::consentDialog();
        EXPECT_FALSE(dialog.okUsable());
        EXPECT_EQ(dialog.textTitle, "Privacy");
        EXPECT_EQ(dialog.textTop, "gdpr_popup_text_top");  // no text in the configuration: the key
        dialog.ClickOk();
        EXPECT_TRUE(dialog.active());
        // Two clicks cancel each other out, so the box is unticked again and the button stays
        // locked.
        dialog.ClickAccept();
        dialog.ClickAccept();
        EXPECT_FALSE(dialog.okUsable());
        EXPECT_EQ(dialog.tickPicture(), dialog.checkedOff);
        dialog.ClickAccept();
        EXPECT_TRUE(dialog.okUsable());
        EXPECT_EQ(dialog.tickPicture(), dialog.checkedOn);
        dialog.ClickOk();
        EXPECT_FALSE(dialog.active());
        EXPECT_TRUE(PublisherKit::storage().consetWasGranted);
        EXPECT_EQ(Count("gdpr_grant_consent"), 1);
        // Two seconds leave ample time for the network's 0.1 s start and the 0.2 s load of the ad.
        Step(2.0);
        EXPECT_TRUE(PublisherKit::adsManager().isInitialized());
        EXPECT_TRUE(PublisherKit::isRewardedAvailable("ad_rewarded_skiplevel"));
    }
}

// The withdrawal has to hold in three places: in memory, in the saved file and in the ad manager's
// answer on whether to ask. The file is loaded separately, as the facade would only show the copy
// in memory.
TEST_F(PublisherKitTest, WithdrawingConsentAsksAgainAndConfirmingGrantsAgain) {
    PublisherKitApp::Start(Host(DemoAdNetwork::Gdpr::Apply));
    Step(0.5);
    PublisherKit::consentDialog().ClickAccept();
    PublisherKit::consentDialog().ClickOk();
    Step(1.0);
    ASSERT_TRUE(PublisherKit::storage().consetWasGranted);
    EXPECT_EQ(PublisherKit::isGdprApplicable(), std::optional<bool>(true));
    PublisherKit::revokeGdprConsent();
    EXPECT_EQ(Count("gdpr_revoke_consent"), 1);
    EXPECT_FALSE(PublisherKit::storage().consetWasGranted);
    EXPECT_FALSE(Storage::Load(dir / "data/publisher_storage.json").consetWasGranted);  // saved at once
    // An optional, as the answer can be unknown; here it must be a definite yes after the
    // withdrawal and a definite no after the new grant.
    EXPECT_EQ(PublisherKit::adsManager().shouldShowGdprPopup(), std::optional<bool>(true));
    ASSERT_TRUE(PublisherKit::consentDialog().active());
    EXPECT_FALSE(PublisherKit::consentDialog().wasAccepted);  // shown afresh, unticked
    PublisherKit::consentDialog().ClickAccept();
    PublisherKit::consentDialog().ClickOk();
    EXPECT_TRUE(Storage::Load(dir / "data/publisher_storage.json").consetWasGranted);
    EXPECT_EQ(PublisherKit::adsManager().shouldShowGdprPopup(), std::optional<bool>(false));
}

// Events wait until the ad SDK says whether consent rules apply; where they apply, nothing is
// kept or sent until the player consents, and the grant is the first event that goes; a
// withdrawal empties the queue again.
TEST_F(PublisherKitTest, AnalyticsLeaveOnlyWithConsentWhereItApplies) {
    KitHost host = Host(DemoAdNetwork::Gdpr::Apply);
    // Counts the posts and keeps the body, so the test can tell both that nothing left and what
    // left later.
    testing::HeldHttpClient http;
    host.http = &http;
    host.settings.analyticsServiceUrl = "https://events.example/v1/events";
    PublisherKitApp::Start(host);
    Step(0.05);
    EXPECT_EQ(PublisherKit::analyticsDelivery().consent(), DeliveryConsent::Unknown);
    EXPECT_GT(PublisherKit::analyticsQueue().size(), 0u) << "the start's events wait";
    Step(0.5);
    ASSERT_TRUE(PublisherKit::consentDialog().active());
    // An open question counts as a refusal, which also empties the queue built up while the answer
    // was unknown.
    EXPECT_EQ(PublisherKit::analyticsDelivery().consent(), DeliveryConsent::Refused);
    EXPECT_EQ(PublisherKit::analyticsQueue().size(), 0u);
    PublisherKit::trackLevelStarted(1);
    // Longer than the 31 s that are enough for a post further down, so the missing post is due to
    // consent and not to timing. The forced flush must not get round it either.
    Step(40);
    PublisherKit::flushAnalytics(true);
    EXPECT_EQ(PublisherKit::analyticsQueue().size(), 0u);
    EXPECT_EQ(http.posts, 0);
    PublisherKit::consentDialog().ClickAccept();
    PublisherKit::consentDialog().ClickOk();
    EXPECT_EQ(PublisherKit::analyticsDelivery().consent(), DeliveryConsent::Granted);
    ASSERT_GE(PublisherKit::analyticsQueue().size(), 1u);
    // The grant has to be recorded after delivery is opened; in the other order it would be
    // dropped like the level event before it.
    EXPECT_NE(PublisherKit::analyticsQueue().lines().front().find("\"gdpr_grant_consent\""), std::string::npos);
    Step(31);
    ASSERT_EQ(http.posts, 1);
    EXPECT_EQ(http.body.find("level_started"), std::string::npos) << "nothing from before the consent";
    PublisherKit::revokeGdprConsent();
    // Checked after two updates, as the delivery state has to follow the withdrawal without a new
    // start.
    Step(0.1);
    EXPECT_EQ(PublisherKit::analyticsDelivery().consent(), DeliveryConsent::Refused);
    EXPECT_EQ(PublisherKit::analyticsQueue().size(), 0u);
}

// The decline is the other answer of the same dialog: the game goes on at once with ads that
// are not personalised, nothing leaves with an identifier, the next start does not ask again,
// and the settings' privacy row brings the question back.
TEST_F(PublisherKitTest, DecliningStartsAdsNotPersonalisedWithoutIdentifiersAndHolds) {
    WriteText(dir / "builtin/remote_config_tt_1.2.0.json", kDocument);
    OfflineHttpClient http;
    KitHost host = Host(DemoAdNetwork::Gdpr::Apply);
    host.settings.configServiceBaseUrl = "https://cfg.example/";
    host.http = &http;
    PublisherKitApp::Start(host);
    Step(0.5);
    ConsentDialog& dialog = PublisherKit::consentDialog();
    ASSERT_TRUE(dialog.active());
    // No value means not answered yet, which differs from false, the declined state below.
    EXPECT_EQ(PublisherKit::consentGranted(), std::nullopt);
    ASSERT_FALSE(http.urls.empty());
    EXPECT_NE(http.urls.back().find("device_id=" + PublisherKit::storage().idfv), std::string::npos);
    dialog.ClickDecline();  // usable with the box unticked
    EXPECT_FALSE(dialog.active());
    EXPECT_EQ(PublisherKit::consentGranted(), std::optional<bool>(false));
    EXPECT_TRUE(Storage::Load(dir / "data/publisher_storage.json").consentDeclined);  // saved at once
    EXPECT_EQ(Count("gdpr_decline_consent"), 1);
    EXPECT_EQ(Count("gdpr_grant_consent"), 0);
    Step(2.0);
    EXPECT_TRUE(PublisherKit::adsManager().isInitialized());
    EXPECT_TRUE(PublisherKit::isRewardedAvailable("ad_rewarded_skiplevel"));
    EXPECT_FALSE(network->personalisedAds());
    PublisherKit::trackLevelStarted(7);
    // Reads the file afresh at each call and keeps its last line, so it returns the newest event
    // written so far.
    const auto lastEvent = [this] {
        std::istringstream in(ReadText(dir / "data/analytics.jsonl"));
        std::string line, last;
        while (std::getline(in, line)) last = line;
        return nlohmann::json::parse(last, nullptr, false);
    };
    EXPECT_EQ(lastEvent()["event"], "level_started");
    // The field stays in the event but is empty, so the shape of the events does not depend on the
    // answer.
    EXPECT_EQ(lastEvent()["idfv"], "");

    Restart(host);
    // Cleared after the restart, so the address checked below is one that was asked for during the
    // second run.
    http.urls.clear();
    Step(2.0);
    // Taken anew, since the reference from before belongs to the kit that was reset.
    ConsentDialog& again = PublisherKit::consentDialog();
    EXPECT_FALSE(again.active()) << "the answer stands";
    EXPECT_TRUE(PublisherKit::adsManager().isInitialized());
    EXPECT_FALSE(network->personalisedAds());
    EXPECT_EQ(PublisherKit::consentGranted(), std::optional<bool>(false));
    ASSERT_FALSE(http.urls.empty());
    // The ampersand right after the equals sign shows that the value is empty; the name alone
    // would also match a filled one.
    EXPECT_NE(http.urls.back().find("device_id=&"), std::string::npos) << http.urls.back();
    PublisherKit::trackLevelStarted(8);
    EXPECT_EQ(lastEvent()["idfv"], "");

    PublisherKit::revokeGdprConsent();  // the privacy row
    ASSERT_TRUE(again.active());
    again.ClickAccept();
    again.ClickOk();
    EXPECT_EQ(PublisherKit::consentGranted(), std::optional<bool>(true));
    EXPECT_TRUE(network->personalisedAds());
    // A grant must also clear the stored decline, or the next start would find both answers on
    // disk.
    EXPECT_FALSE(Storage::Load(dir / "data/publisher_storage.json").consentDeclined);
}

// From the settings the player may also just close the dialog: consent stays withdrawn (the
// ad network keeps "denied", no personalised ads) and a later withdrawal asks again. The
// dialog never stacks, and the start's question offers no close.
TEST_F(PublisherKitTest, DialogAfterAWithdrawalClosesWithConsentWithdrawnAndNeverStacks) {
    PublisherKitApp::Start(Host(DemoAdNetwork::Gdpr::Apply));
    Step(0.5);
    ConsentDialog& dialog = PublisherKit::consentDialog();
    ASSERT_TRUE(dialog.active());
    // Closing is allowed only when the dialog was opened by a withdrawal, so ClickClose below does
    // nothing.
    EXPECT_FALSE(dialog.closable());
    dialog.ClickClose();  // the start's question has no close: its no is the decline
    EXPECT_TRUE(dialog.active());
    PublisherKit::revokeGdprConsent();  // while it is up: nothing happens
    EXPECT_EQ(Count("gdpr_revoke_consent"), 0);
    EXPECT_FALSE(dialog.closable());
    dialog.ClickAccept();
    dialog.ClickOk();
    Step(1.0);
    ASSERT_TRUE(PublisherKit::adsManager().isInitialized());

    PublisherKit::revokeGdprConsent();
    ASSERT_TRUE(dialog.active());
    EXPECT_TRUE(dialog.closable());
    dialog.ClickAccept();  // ticked, then a second withdrawal while it is up
    PublisherKit::revokeGdprConsent();
    // A dialog shown afresh is unticked, so the surviving tick proves that the second withdrawal
    // was ignored.
    EXPECT_TRUE(dialog.wasAccepted);  // not shown afresh over itself
    EXPECT_EQ(Count("gdpr_revoke_consent"), 1);
    dialog.ClickClose();
    EXPECT_FALSE(dialog.active());
    EXPECT_FALSE(PublisherKit::storage().consetWasGranted);
    EXPECT_FALSE(Storage::Load(dir / "data/publisher_storage.json").consetWasGranted);
    EXPECT_EQ(network->consentStatus(), ConsentStatus::Denied);
    EXPECT_EQ(Count("gdpr_grant_consent"), 1);  // only the first one
    Step(2.0);
    EXPECT_FALSE(dialog.active());  // nothing brings it back by itself

    PublisherKit::revokeGdprConsent();  // a later withdrawal asks again, and can grant again
    EXPECT_EQ(Count("gdpr_revoke_consent"), 2);
    ASSERT_TRUE(dialog.active());
    EXPECT_TRUE(dialog.closable());
    // The box was still ticked when the dialog was closed. One click grants only because reopening
    // unticks it; otherwise it would take the tick away and the confirm button would stay locked.
    dialog.ClickAccept();
    dialog.ClickOk();
    EXPECT_FALSE(dialog.active());
    EXPECT_FALSE(dialog.closable());
    EXPECT_EQ(network->consentStatus(), ConsentStatus::Consented);
}

// A kit told to hang never reports ready: it stays at the consent stage, and its ads never
// load, however long the game waits.
TEST_F(PublisherKitTest, KitToldToHangNeverReportsReady) {
    KitHost host = Host();
    host.holdBeforeDone = true;
    engine::LogCapture log;
    PublisherKitApp::Start(host);
    Step(60.0, 0.5);
    EXPECT_EQ(PublisherKit::stage(), InitState::Gdpr);
    EXPECT_FALSE(PublisherKit::isInitialized());
    EXPECT_EQ(PublisherKit::initializedProgress(), 0.75f);
    EXPECT_FALSE(PublisherKit::isRewardedAvailable("ad_rewarded_skiplevel"));
    EXPECT_EQ(log.Count("The publisher kit is told to hang: it never reports ready"), 1);
}

TEST_F(PublisherKitTest, PrivacyLinkOpensOnlyAsAnAbsoluteWebAddress) {
    // Accepted are http and https in either case of letters; other schemes, relative paths and
    // addresses with a space are refused. The last row stands for a configuration without the
    // address, where the lookup returns the code itself.
    const struct {
        const char* url;
        bool opens;
    } cases[] = {{"https://example.org/privacy", true},
                 {"HTTP://example.org/p", true},
                 {"javascript:alert(1)", false},
                 {"/privacy.html", false},
                 {"file:///etc/passwd", false},
                 {"https://example.org/a b", false},
                 {"gdpr_privacy_url", false}};
    for (const auto& c : cases) {
        TempFolder built;
        // The doubled braces make game_messages an array with one object in it; with one pair
        // fewer it would be a plain object and not the expected list.
        nlohmann::json doc = {{"game_messages", {{{"code", "gdpr_privacy_url"}, {"text_en", c.url}}}}};
        if (std::string(c.url) != "gdpr_privacy_url") WriteText(built / "remote_config_tt_1.2.0.json", doc.dump());
        KitHost host = Host();
        host.builtInConfigDir = built.path();
        std::vector<std::string> opened;
        host.openLink = [&](const std::string& u) {
            opened.push_back(u);
            return true;
        };
        Restart(host);
        // Starts after the restart, so the lines counted come from the click alone: none when the
        // link opens, one when it is refused.
        engine::LogCapture log;
        PublisherKit::consentDialog().ClickTerms();
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
        EXPECT_EQ(log.Lines().size(), c.opens ? 0u : 1u) << c.url;
        // The click is reported whether or not the link was opened.
        EXPECT_EQ(PublisherKit::sentEvents().back(), "gdpr_privacy_click");
    }
}

}  // namespace
}  // namespace game
