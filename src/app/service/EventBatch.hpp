#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace service {

// One stored event: a row of the table `events`.
struct EventRow {
    std::string batchId;
    std::string deviceId;
    std::string name;
    std::string value;  // none: empty; one value: its text; two: "a,b"
    long long level = 0;
    long long sentAt = 0;  // the device's clock, seconds since 1970
    std::string appKey;
    std::string version;
    long long segment = 0;
};

// What the service takes in one POST.
inline constexpr std::size_t MAX_BODY_BYTES = 512 * 1024;       // as sent (gzip or not)
inline constexpr std::size_t MAX_INFLATED_BYTES = 1024 * 1024;  // after gzip
inline constexpr std::size_t MAX_BATCH_LINES = 1000;

struct BatchCheck {
    std::vector<EventRow> rows;
    int status = 200;   // 200, or 400 / 413 with `fault`
    std::string fault;  // one line naming the first fault ("line 3: ...")
};

// Checks a batch of JSON lines as the game sends them: every line an object naming a known
// event with values of its kind, every field of its type, the text valid UTF-8, the device
// the one the batch names; at most MAX_BATCH_LINES lines. Nothing is taken from a batch with
// a fault.
BatchCheck CheckBatch(std::string_view body, const std::string& batchId, const std::string& deviceId);

// A batch or device id as the game makes them: 1 to 64 letters, digits, '-' or '_'.
bool IsPlainId(std::string_view id);

}  // namespace service
