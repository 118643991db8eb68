#pragma once
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "game/publisher/RuntimeInfo.hpp"

namespace game {

class AnalyticsDelivery;
class KitClock;

using AnalyticsValue = std::variant<long long, std::string>;

// The kit's analytics: each event becomes one JSON line with the device and game context,
// written to the log in the data folder and handed to the delivery (which queues it for the
// analytics service). The log is capped; when full it moves to "<name>.1" and a new one starts.
class KitAnalytics {
public:
    KitAnalytics(const KitClock& clock, std::filesystem::path file, long long maxBytes);

    // Until the device facts are known every event is dropped.
    void setContext(std::string appKey, RuntimeInfo device);
    // The events from now on carry no device identifiers.
    void forgetIdentifiers() {
        device_.idfv.clear();
        device_.idfa.clear();
    }
    bool knowsDevice() const { return knowsDevice_; }
    void setSegment(int segment) { segment_ = segment; }
    void setLevel(int level) { level_ = level; }
    void setDelivery(AnalyticsDelivery* delivery) { delivery_ = delivery; }
    int level() const { return level_; }

    void trackEvent(const std::string& name, std::vector<AnalyticsValue> values = {});

    // Names of the events delivered in this run, in order (at least the newest thousand).
    const std::vector<std::string>& sentEvents() const { return sent_; }
    // How many of the newest event names the kit's records keep (a long run sends thousands).
    static constexpr std::size_t KEPT_NAMES = 1000;
    const std::filesystem::path& file() const { return file_; }

private:
    void Append(const std::string& line);

    const KitClock& clock_;
    std::filesystem::path file_;
    long long maxBytes_;
    bool knowsDevice_ = false;
    bool writeFailed_ = false;
    std::string appKey_;
    RuntimeInfo device_;
    int segment_ = 0;
    int level_ = 0;
    std::vector<std::string> sent_;
    AnalyticsDelivery* delivery_ = nullptr;
};

}  // namespace game
