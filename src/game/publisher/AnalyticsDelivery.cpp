/*
 * Sends queued event lines to the analytics service in batches, one request at a time. Add puts
 * lines in the queue, Update starts a batch when it is full, old enough or already begun, and
 * Finish reads the outcome on a later Update. A batch stays in the queue until its outcome is
 * settled, so a retry sends it again under the same id. Nothing goes out without an accepted
 * address, a client and granted consent.
 */
#include "game/publisher/AnalyticsDelivery.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/io/Http.hpp"
#include "game/publisher/KitClock.hpp"
#include "game/publisher/RemoteConfigManager.hpp"

namespace game {

namespace {
// Each digit takes the low four bits of one draw, so the id holds 128 bits; a draw ending in
// binary 1010 gives "a".
std::string NewBatchId(engine::Random& random) {
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) id += hex[random.Next() & 15];
    return id;
}

}  // namespace

AnalyticsDelivery::AnalyticsDelivery(const KitClock& clock, engine::Random& random, AnalyticsQueue& queue)
    : clock_(clock), random_(random), queue_(queue) {}

AnalyticsDelivery::~AnalyticsDelivery() = default;

// An empty or refused address leaves url_ empty, which is what keeps Update and Flush from
// sending; Add still queues events.
void AnalyticsDelivery::configure(engine::IHttpClient* http, const std::string& url) {
    http_ = http;
    url_.clear();
    if (url.empty()) return;
    if (const std::string why = engine::HttpUrlRefusal(url); !why.empty()) {
        engine::Log::Warningf("analytics service {}: refused ({}); events stay on the device", url, why);
        return;
    }
    url_ = url;
    // What an earlier run left goes out as soon as consent allows.
    if (queue_.size() > 0) oldestAt_ = clock_.Now() - BATCH_WAIT;
}

// The fourth failure gives 1 * 2^3 = 8 s, and a unitRandom of 0.5 makes that 6 s. The eleventh
// would be 1024 s and is capped at 600 before the jitter.
double AnalyticsDelivery::BackOff(int failures, double unitRandom) {
    const double full = std::min(LAST_RETRY, FIRST_RETRY * std::pow(2.0, std::max(0, failures - 1)));
    return full * (0.5 + 0.5 * std::clamp(unitRandom, 0.0, 1.0));
}

void AnalyticsDelivery::setConsent(DeliveryConsent consent) {
    if (consent == consent_) return;
    consent_ = consent;
    if (consent == DeliveryConsent::Refused) {
        // Nothing gathered without consent ever leaves: what waits is forgotten, and the
        // request in flight (if any) is let go unread.
        if (request_) request_->Cancel();
        request_.reset();
        queue_.Clear();
        oldestAt_ = -1;
    }
}

void AnalyticsDelivery::Add(std::string line) {
    if (consent_ == DeliveryConsent::Refused) return;
    queue_.Push(std::move(line));
    // Only the first event of an empty wait sets the time; later ones must not push the batch
    // back.
    if (oldestAt_ < 0) oldestAt_ = clock_.Now();
}

void AnalyticsDelivery::Update() {
    if (request_) {
        if (!request_->Done()) return;
        // Clears request_, so the next batch can start in this same frame.
        Finish();
    }
    if (url_.empty() || !http_ || consent_ != DeliveryConsent::Granted || queue_.size() == 0) return;
    const double now = clock_.Now();
    if (now < nextTryAt_) return;
    const bool full = queue_.size() >= BATCH_EVENTS;
    const bool waited = oldestAt_ >= 0 && now - oldestAt_ >= BATCH_WAIT;
    // A batch already begun is a retry and goes as soon as the back-off ends, whatever its size or
    // age.
    if (full || waited || queue_.batchCount() > 0) Start(false);
}

// Does not look at nextTryAt_, so it may send during a back-off.
void AnalyticsDelivery::Flush(bool keepAlive) {
    if (request_ || url_.empty() || !http_ || consent_ != DeliveryConsent::Granted || queue_.size() == 0) return;
    Start(keepAlive);
}

void AnalyticsDelivery::Start(bool keepAlive) {
    // A batch that went out before (a retry, or a restart mid-send) goes again under its id.
    if (queue_.batchCount() == 0) queue_.StartBatch(NewBatchId(random_), std::min(queue_.size(), BATCH_EVENTS));
    engine::HttpPost post;
    post.contentType = "text/plain; charset=utf-8";  // no preflight in the browser
    post.gzip = true;
    post.keepAlive = keepAlive;
    const std::string url = url_ + (url_.find('?') == std::string::npos ? "?" : "&") +
                            "batch=" + RemoteConfigManager::UrlEncode(queue_.batchId()) +
                            "&device=" + RemoteConfigManager::UrlEncode(device_);
    engine::HttpOptions options;
    options.maxBytes = 64 * 1024;
    options.timeoutMs = 15000;
    request_ = http_->Post(url, queue_.BatchBody(), post, options);
}

void AnalyticsDelivery::Finish() {
    // Copied, because the request is destroyed on the next line.
    const engine::HttpResponse r = request_->Response();
    request_.reset();
    // 503 or no answer keeps the batch for another try; 404 does not.
    const bool keep = !r.ok && (r.status == 0 || r.status == 429 || r.status >= 500 || r.status < 400);
    if (keep) {
        ++failures_;
        nextTryAt_ = clock_.Now() + BackOff(failures_, (random_.Next() >> 8) / 16777216.0);
        return;
    }
    if (!r.ok)
        engine::Log::Warningf("analytics service refused a batch of {} events ({}); they are dropped",
                              queue_.batchCount(), r.error);
    else
        delivered_ += static_cast<long long>(queue_.batchCount());
    // Reached by delivered and dropped batches alike, so a refusal does not delay the batch after
    // it.
    failures_ = 0;
    nextTryAt_ = 0;
    queue_.FinishBatch();
    // What is left has waited at least as long as this batch did: it goes next.
    oldestAt_ = queue_.size() > 0 ? clock_.Now() - BATCH_WAIT : -1;
}

}  // namespace game
