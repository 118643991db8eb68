#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "game/publisher/AnalyticsQueue.hpp"

namespace engine {
class IHttpClient;
class IHttpRequest;
class Random;
}  // namespace engine

namespace game {

class KitClock;

// Whether events may leave the device: the ad SDK has not said yet whether consent rules
// apply (they wait), they do not apply or the player consented (they go), or the rules apply
// and the player has not consented (they are never sent, and none is kept).
enum class DeliveryConsent { Unknown, Granted, Refused };

// Sends the queued events to the analytics service: batches of up to BATCH_EVENTS (or what has
// waited BATCH_WAIT seconds), one gzip-compressed POST of JSON lines each, at most one in
// flight. The transfer and the compression run off the frame thread (the platform's client);
// the frame thread only starts a request and reads its outcome. A failed try (no answer, 429,
// 5xx) is tried again after a back-off that doubles from 1 s to 10 min with jitter; any other
// 4xx answer drops the batch with one log line.
class AnalyticsDelivery {
public:
    static constexpr std::size_t BATCH_EVENTS = 200;
    static constexpr double BATCH_WAIT = 30.0;
    static constexpr double FIRST_RETRY = 1.0;
    static constexpr double LAST_RETRY = 600.0;

    // url: the service's events address ("https://host/v1/events"); empty: nothing is sent.
    AnalyticsDelivery(const KitClock& clock, engine::Random& random, AnalyticsQueue& queue);
    ~AnalyticsDelivery();

    void configure(engine::IHttpClient* http, const std::string& url);
    void setDevice(std::string deviceId) { device_ = std::move(deviceId); }
    void setConsent(DeliveryConsent consent);
    DeliveryConsent consent() const { return consent_; }

    // Keeps one event line for delivery (unless consent is refused).
    void Add(std::string line);
    // One frame: reads the answer of the request in flight, starts the next when one is due.
    void Update();
    // Sends what is waiting now, without waiting for a full batch; keepAlive lets the request
    // outlive the page (the page is being hidden).
    void Flush(bool keepAlive);

    bool inFlight() const { return request_ != nullptr; }
    int failures() const { return failures_; }
    // When the next try may start (the clock's seconds); 0 when it may start now.
    double nextTryAt() const { return nextTryAt_; }
    long long delivered() const { return delivered_; }
    const std::string& url() const { return url_; }

    // The wait before try number failures+1: 1 s doubling to 10 min, times 0.5 .. 1 at random.
    static double BackOff(int failures, double unitRandom);

private:
    void Start(bool keepAlive);
    void Finish();

    const KitClock& clock_;
    engine::Random& random_;
    AnalyticsQueue& queue_;
    engine::IHttpClient* http_ = nullptr;
    std::string url_;
    std::string device_;
    DeliveryConsent consent_ = DeliveryConsent::Unknown;
    std::unique_ptr<engine::IHttpRequest> request_;
    int failures_ = 0;
    double nextTryAt_ = 0;
    double oldestAt_ = -1;  // when the oldest unsent event joined (the clock's seconds); -1: none
    long long delivered_ = 0;
};

}  // namespace game
