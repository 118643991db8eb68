/*
 * Runs an analytics delivery against a queue file, a held HTTP client and a clock that moves when
 * the test moves it. Events enter through the delivery's Add and wait in the queue; Update or
 * Flush posts a batch, and the status given to http.last->Answer decides at the next Update
 * whether the batch leaves the queue or is tried again. Tests that concern the file itself build
 * queues directly on one path, one after another, to stand for separate runs of the game.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "game/publisher/AnalyticsDelivery.hpp"
#include "game/publisher/AnalyticsQueue.hpp"
#include "game/publisher/KitClock.hpp"
#include "support/HeldHttpClient.hpp"
#include "support/PublisherTestSupport.hpp"
#include "support/TempFolder.hpp"

namespace game {
namespace {

using testing::HeldHttpClient;
using testing_support::TempFolder;

// The number makes each line distinct, so a test can tell which event opens or ends a body:
// Event(7) is {"event":"level_started","n":7}.
std::string Event(int n) {
    return R"({"event":"level_started","n":)" + std::to_string(n) + "}";
}

// Takes the raw text after "name=" up to the next '&', with no decoding. For the last parameter
// find returns npos, and the huge length that results is cut by substr to the end of the string. A
// missing name gives an empty string.
std::string Param(const std::string& url, const std::string& name) {
    const auto at = url.find(name + "=");
    if (at == std::string::npos) return {};
    const auto start = at + name.size() + 1;
    return url.substr(start, url.find('&', start) - start);
}

// A queue in a temporary folder, its delivery to a held client, and a clock the test moves.
struct Rig {
    // With no path given the queue lives in the rig's own folder, which works because dir is
    // declared before queue and so exists by then. A restart test passes a path from a folder that
    // outlives the rig.
    explicit Rig(std::filesystem::path file = {}) : queue(file.empty() ? dir / "queue.jsonl" : file, {}) {
        queue.Load();
        delivery.configure(&http, "http://127.0.0.1:9/v1/events");
        delivery.setDevice("DEV-1");
        delivery.setConsent(DeliveryConsent::Granted);
    }
    // Adds the events numbered from up to from + count - 1, so consecutive calls can continue the
    // numbering: Add(0, 199), then Add(199, 1).
    void Add(int from, int count) {
        for (int i = from; i < from + count; ++i) delivery.Add(Event(i));
    }
    // Time moves before each Update, so the delivery sees the new time. The 1e-9 absorbs rounding:
    // ten steps of 0.1 sum to slightly less than 1.0, and without the margin Run(1.0) would take
    // an eleventh step.
    void Run(double seconds, double step = 0.1) {
        for (double t = 0; t < seconds - 1e-9; t += step) {
            clock.Advance(step);
            delivery.Update();
        }
    }

    // Order matters here: delivery is built from clock, random and queue and is given http, so it
    // comes last and is destroyed before them.
    TempFolder dir;
    ManualKitClock clock;
    engine::Random random{7};
    HeldHttpClient http;
    AnalyticsQueue queue;
    AnalyticsDelivery delivery{clock, random, queue};
};

TEST(AnalyticsDeliveryTest, ABatchGoesAtTwoHundredEventsOrAfterThirtySeconds) {
    Rig full;
    // One event short of a full batch, and no time has passed, so neither trigger is met yet.
    full.Add(0, 199);
    full.delivery.Update();
    EXPECT_EQ(full.http.posts, 0);
    full.Add(199, 1);
    full.delivery.Update();
    ASSERT_EQ(full.http.posts, 1);
    // Each event in the body ends with a newline, so counting newlines counts events.
    EXPECT_EQ(std::count(full.http.body.begin(), full.http.body.end(), '\n'), 200);
    EXPECT_EQ(full.http.body.substr(0, Event(0).size()), Event(0));
    EXPECT_TRUE(full.http.post.gzip);
    EXPECT_EQ(Param(full.http.url, "device"), "DEV-1");
    EXPECT_EQ(Param(full.http.url, "batch").size(), 32u);

    Rig few;
    few.Add(0, 3);
    // 29.8 s stays just under the limit and the further 0.3 s takes the total to 30.1 s, past it.
    few.Run(29.8);
    EXPECT_EQ(few.http.posts, 0);
    few.Run(0.3);
    EXPECT_EQ(few.http.posts, 1);
    EXPECT_EQ(std::count(few.http.body.begin(), few.http.body.end(), '\n'), 3);
}

// Delivered and refused batches leave the queue; a batch that met no answer, 429 or 5xx goes
// again under the same id after the back-off, and only one request is ever in flight.
TEST(AnalyticsDeliveryTest, TheAnswerDecidesWhetherTheBatchGoesAgain) {
    // The flag kept says whether the 200 events stay queued after the answer. Among the 4xx
    // statuses here 429 alone keeps them; status 0 stands for no answer at all.
    const struct {
        int status;
        bool kept;
    } cases[] = {{200, false}, {204, false}, {400, false}, {413, false},
                 {429, true},  {500, true},  {503, true},  {0, true}};
    for (const auto& c : cases) {
        engine::LogCapture log;
        Rig rig;
        rig.Add(0, 200);
        rig.delivery.Update();
        ASSERT_EQ(rig.http.posts, 1);
        const std::string batch = Param(rig.http.url, "batch");
        rig.Add(200, 250);  // a full batch more waits behind the one in flight
        rig.Run(1.0);
        EXPECT_EQ(rig.http.posts, 1) << c.status;
        rig.http.last->Answer(c.status);
        rig.delivery.Update();
        if (c.kept) {
            // All 200 unanswered events plus the 250 added later are still there.
            EXPECT_EQ(rig.queue.size(), 450u) << c.status;
            EXPECT_EQ(rig.http.posts, 1) << "no retry before the back-off, status " << c.status;
            // The first back-off lies between 0.5 and 1 s, so one second is enough whatever the
            // jitter.
            rig.Run(1.0);
            ASSERT_EQ(rig.http.posts, 2) << c.status;
            EXPECT_EQ(Param(rig.http.url, "batch"), batch) << c.status;
        } else {
            // The 200 settled events are gone, so the next batch opens with event 200 and needs an
            // id of its own.
            EXPECT_EQ(rig.queue.size(), 250u) << c.status;
            EXPECT_EQ(rig.http.posts, 2) << "the next batch goes at once, status " << c.status;
            EXPECT_NE(Param(rig.http.url, "batch"), batch);
            EXPECT_EQ(rig.http.body.substr(0, Event(200).size()), Event(200));
            // In this branch 400 and 413 must log the refusal, while 200 and 204 must not.
            EXPECT_EQ(log.Contains("refused a batch of 200 events"), c.status >= 400) << c.status;
        }
    }
}

TEST(AnalyticsDeliveryTest, BackOffDoublesFromOneSecondToTenMinutesWithJitter) {
    // The upper bound is 2^(failures - 1) seconds, capped at 600, and a jitter of 0 gives half of
    // it. Ten failures give 512 and 256; eleven would give 1024, so the cap makes it 600 and 300.
    // Forty failures check that a very large power still ends at the cap.
    const struct {
        int failures;
        double low, high;
    } cases[] = {{1, 0.5, 1}, {2, 1, 2}, {3, 2, 4}, {10, 256, 512}, {11, 300, 600}, {40, 300, 600}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(AnalyticsDelivery::BackOff(c.failures, 0.0), c.low) << c.failures;
        EXPECT_DOUBLE_EQ(AnalyticsDelivery::BackOff(c.failures, 1.0), c.high) << c.failures;
    }
    // Many failures in a row: every wait stays within its bounds, and a success starts over.
    Rig rig;
    rig.Add(0, 200);
    rig.delivery.Update();
    for (int n = 1; n <= 14; ++n) {
        rig.http.last->Answer(503);
        // The clock stands still during Update, so the difference to nextTryAt is exactly the wait
        // chosen for this failure.
        const double before = rig.clock.Now();
        rig.delivery.Update();
        const double wait = rig.delivery.nextTryAt() - before;
        EXPECT_GE(wait, AnalyticsDelivery::BackOff(n, 0.0) - 1e-9) << n;
        EXPECT_LE(wait, AnalyticsDelivery::BackOff(n, 1.0) + 1e-9) << n;
        // Running 0.2 s beyond the wait makes sure an Update falls after the due time; the coarse
        // step of 0.5 s keeps waits of up to ten minutes to about 1200 updates.
        rig.Run(wait + 0.2, 0.5);
        ASSERT_EQ(rig.http.posts, n + 1) << n;
    }
    rig.http.last->Answer(200);
    rig.delivery.Update();
    EXPECT_EQ(rig.delivery.failures(), 0);
    EXPECT_EQ(rig.queue.size(), 0u);
}

// A run that ends with a batch on its way sends it again after the restart under the same id
// (the service keeps one copy); the events after it follow in a batch of their own.
TEST(AnalyticsDeliveryTest, TheQueueAndTheBatchOnItsWaySurviveARestart) {
    TempFolder dir;
    const auto file = dir / "queue.jsonl";
    std::string batch;
    {
        // The rig is destroyed at the end of this block with its post unanswered, so what the next
        // queue knows comes from the file.
        Rig first(file);
        first.Add(0, 200);
        first.delivery.Update();
        batch = Param(first.http.url, "batch");
        first.Add(200, 5);
    }
    AnalyticsQueue queue(file, {});
    queue.Load();
    EXPECT_EQ(queue.size(), 205u);
    EXPECT_EQ(queue.batchId(), batch);
    ManualKitClock clock;
    engine::Random random(9);
    HeldHttpClient http;
    AnalyticsDelivery delivery(clock, random, queue);
    // The address differs from the first run's, yet the id must stay: it is read back with the
    // queue and does not depend on where the batch goes.
    delivery.configure(&http, "https://events.example/v1/events");
    delivery.setDevice("DEV-1");
    delivery.setConsent(DeliveryConsent::Granted);
    delivery.Update();
    ASSERT_EQ(http.posts, 1);
    EXPECT_EQ(Param(http.url, "batch"), batch);
    // The five later events must not join the resent batch, or the same id would stand for
    // different contents.
    EXPECT_EQ(std::count(http.body.begin(), http.body.end(), '\n'), 200);
    http.last->Answer(200);
    delivery.Update();
    // The clock has not moved since this delivery was made, so these five events go without the
    // thirty-second wait.
    ASSERT_EQ(http.posts, 2) << "what waited since the last run goes at once";
    EXPECT_NE(Param(http.url, "batch"), batch);
    EXPECT_EQ(http.body,
              Event(200) + "\n" + Event(201) + "\n" + Event(202) + "\n" + Event(203) + "\n" + Event(204) + "\n");
    http.last->Answer(200);
    delivery.Update();
    // A third queue on the same path shows that the removals reached the file, not just memory.
    AnalyticsQueue after(file, {});
    after.Load();
    EXPECT_EQ(after.size(), 0u);
}

TEST(AnalyticsDeliveryTest, AFullQueueDropsTheOldestAndCountsThem) {
    TempFolder dir;
    const auto file = dir / "queue.jsonl";
    {
        engine::LogCapture log;
        // 250 events of at most 33 characters stay far below the 1 MiB byte limit, so the limit of
        // 100 events is the one that acts.
        AnalyticsQueue queue(file, {100, 1 << 20});
        queue.Load();
        for (int i = 0; i < 250; ++i) queue.Push(Event(i));
        // How many events go at a time is left open: the size may fall below 100, as long as kept
        // and dropped events add up to 250.
        EXPECT_LE(queue.size(), 100u);
        EXPECT_EQ(queue.lines().back(), Event(249));
        EXPECT_EQ(queue.dropped(), 250 - static_cast<long long>(queue.size()));
        EXPECT_TRUE(log.Contains("analytics queue full"));
    }
    AnalyticsQueue again(file, {100, 1 << 20});
    again.Load();
    // The count of dropped events has to survive the reload along with the events.
    EXPECT_EQ(again.dropped(), 250 - static_cast<long long>(again.size()));
    EXPECT_EQ(again.lines().back(), Event(249));
    // The byte cap holds as the event cap does.
    AnalyticsQueue small(dir / "small.jsonl", {5000, 64 * 1024});
    for (int i = 0; i < 5000; ++i) small.Push(Event(i));
    EXPECT_LE(small.bytes(), 64u * 1024);
    EXPECT_EQ(small.lines().back(), Event(4999));
}

TEST(AnalyticsDeliveryTest, NothingLeavesWithoutConsentWhereItApplies) {
    Rig rig;
    rig.delivery.setConsent(DeliveryConsent::Unknown);
    // 300 events and 40 s meet both triggers for a batch, which leaves consent as the reason that
    // nothing goes.
    rig.Add(0, 300);
    rig.Run(40);
    EXPECT_EQ(rig.http.posts, 0) << "nothing goes before the rules are known";
    rig.delivery.Flush(true);
    EXPECT_EQ(rig.http.posts, 0);
    rig.delivery.setConsent(DeliveryConsent::Refused);
    EXPECT_EQ(rig.queue.size(), 0u) << "nor is anything kept where they apply and no consent was given";
    rig.Add(300, 300);
    rig.Run(40);
    EXPECT_EQ(rig.queue.size(), 0u);
    EXPECT_EQ(rig.http.posts, 0);
    // Consent is not retroactive: the body below holds just the three events added from here on.
    // Flush sends them without waiting for 200 events or thirty seconds, and its true argument
    // shows up as keepAlive on the post.
    rig.delivery.setConsent(DeliveryConsent::Granted);
    rig.Add(600, 3);
    rig.delivery.Flush(true);
    ASSERT_EQ(rig.http.posts, 1);
    EXPECT_TRUE(rig.http.post.keepAlive);
    EXPECT_EQ(std::count(rig.http.body.begin(), rig.http.body.end(), '\n'), 3);
}

TEST(AnalyticsDeliveryTest, AnAddressThePolicyRefusesSendsNothing) {
    engine::LogCapture log;
    Rig rig;
    // Replaces the loopback address the rig configured. The log capture is already in place, so a
    // message from this call is caught too.
    rig.delivery.configure(&rig.http, "http://events.example/v1/events");
    rig.Add(0, 200);
    rig.Run(31);
    EXPECT_EQ(rig.http.posts, 0);
    EXPECT_TRUE(log.Contains("plain http is allowed only to a loopback address"));
}

}  // namespace
}  // namespace game
