#pragma once
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace service {

// Requests per device: a bucket of `burst` tokens refilled at `perSecond`; a request takes one
// or is refused. The table forgets devices that have been quiet when it grows past its cap,
// so a flood of made-up ids cannot grow it without end.
class RateLimit {
public:
    using Clock = std::chrono::steady_clock;

    RateLimit(double perSecond, double burst, std::size_t maxDevices = 100000)
        : perSecond_(perSecond), burst_(burst), maxDevices_(maxDevices) {}

    bool Take(const std::string& device, Clock::time_point now = Clock::now()) {
        std::lock_guard lock(mutex_);
        if (buckets_.size() >= maxDevices_ && !buckets_.count(device)) Forget(now);
        auto [it, fresh] = buckets_.try_emplace(device, Bucket{burst_, now});
        Bucket& b = it->second;
        if (!fresh) {
            b.tokens = std::min(burst_, b.tokens + perSecond_ * std::chrono::duration<double>(now - b.at).count());
            b.at = now;
        }
        if (b.tokens < 1.0) return false;
        b.tokens -= 1.0;
        return true;
    }

private:
    struct Bucket {
        double tokens;
        Clock::time_point at;
    };
    // Drops the buckets that would be full again by now (their devices lose nothing).
    void Forget(Clock::time_point now) {
        const auto refill = std::chrono::duration<double>(burst_ / perSecond_);
        for (auto it = buckets_.begin(); it != buckets_.end();)
            it = now - it->second.at >= refill ? buckets_.erase(it) : std::next(it);
        if (buckets_.size() >= maxDevices_) buckets_.clear();
    }

    double perSecond_;
    double burst_;
    std::size_t maxDevices_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace service
