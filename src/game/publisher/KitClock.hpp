#pragma once
#include <chrono>
#include <cmath>

namespace game {

// Wall-clock time for the kit's pacing rules; tests inject their own and step it.
class KitClock {
public:
    virtual ~KitClock() = default;
    // Seconds since 1 January 1970 UTC.
    virtual double Now() const = 0;
    // Whole seconds, rounded to the nearest integer.
    long long currentTimestamp() const { return std::llround(Now()); }
};

class SystemKitClock final : public KitClock {
public:
    double Now() const override {
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    }
};

// A clock that moves only when told to.
class ManualKitClock final : public KitClock {
public:
    explicit ManualKitClock(double start = 1'700'000'000.0) : now_(start) {}
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_;
};

}  // namespace game
