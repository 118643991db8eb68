/*
 * Checks an uploaded batch of events, one JSON object per line, and turns it into rows. The ids
 * and the number of lines are checked before any parsing. Each line must then have the common
 * fields, a known event name, values that suit that event and the batch's own device id. A batch
 * is taken whole or not at all: the first fault ends the check and drops the rows gathered so far.
 */
#include "app/service/EventBatch.hpp"

#include <nlohmann/json.hpp>

#include "game/publisher/AnalyticsEvents.hpp"

namespace service {

namespace {

using nlohmann::json;

std::string Fault(std::size_t line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

// The fields every event line carries, and the JSON type each must have.
struct Field {
    const char* name;
    bool whole;  // a whole number, else a text
};
// The "values" field is not listed because its shape depends on the event; CheckBatch tests it
// separately.
constexpr Field FIELDS[] = {
    {"time", true},   {"event", false},   {"appKey", false}, {"idfa", false}, {"idfv", false},     {"os", false},
    {"model", false}, {"version", false}, {"segment", true}, {"level", true}, {"currency1", true}, {"currency2", true},
};

bool ValuesFit(const json& values, game::EventValues kind) {
    // Tests how the number was written, so 3 passes while 3.0 is a float and does not.
    auto whole = [](const json& v) { return v.is_number_integer(); };
    switch (kind) {
        case game::EventValues::None:
            // An event without values must still send an empty array, since CheckBatch refuses a
            // missing one.
            return values.empty();
        case game::EventValues::Whole:
            return values.size() == 1 && whole(values[0]);
        case game::EventValues::Text:
            return values.size() == 1 && values[0].is_string();
        case game::EventValues::TwoWhole:
            return values.size() == 2 && whole(values[0]) && whole(values[1]);
    }
    // Reached only for a kind outside the listed ones, which fits nothing.
    return false;
}

std::string ValueText(const json& values) {
    std::string out;
    for (const auto& v : values) {
        if (!out.empty()) out += ',';
        // Texts are added without their JSON quotes, numbers as JSON writes them: [3,5] becomes
        // "3,5".
        out += v.is_string() ? v.get<std::string>() : v.dump();
    }
    return out;
}

}  // namespace

// The same rule as for app keys, except that dots are refused.
bool IsPlainId(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    for (const char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

BatchCheck CheckBatch(std::string_view body, const std::string& batchId, const std::string& deviceId) {
    BatchCheck r;
    auto fail = [&](int status, std::string fault) {
        // Clearing the rows keeps a refused batch from returning the lines that passed before the
        // fault.
        r.rows.clear();
        r.status = status;
        r.fault = std::move(fault);
        return r;
    };
    if (!IsPlainId(batchId)) return fail(400, "the batch id is missing or not plain");
    if (!IsPlainId(deviceId)) return fail(400, "the device id is missing or not plain");
    std::size_t lines = 0;
    for (std::size_t i = 0; i < body.size(); ++i)
        if (body[i] == '\n' || i + 1 == body.size()) ++lines;
    if (lines > MAX_BATCH_LINES)
        return fail(413, "more than " + std::to_string(MAX_BATCH_LINES) + " events in one batch");
    std::size_t start = 0;
    std::size_t number = 0;
    while (start < body.size()) {
        std::size_t end = body.find('\n', start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view text = body.substr(start, end - start);
        // Steps over the newline. After a last line without one, start lands past the end and the
        // loop stops.
        start = end + 1;
        // Counted before blank lines are skipped, so a fault names the line's real place in the
        // body.
        ++number;
        if (text.empty()) continue;
        // The parser refuses text that is not UTF-8.
        const json doc = json::parse(text, nullptr, false);
        if (doc.is_discarded()) return fail(400, Fault(number, "not JSON (or not UTF-8)"));
        if (!doc.is_object()) return fail(400, Fault(number, "not an object"));
        for (const Field& f : FIELDS) {
            const auto it = doc.find(f.name);
            if (it == doc.end()) return fail(400, Fault(number, std::string("no ") + f.name));
            if (f.whole ? !it->is_number_integer() : !it->is_string())
                return fail(
                    400, Fault(number, std::string(f.name) + (f.whole ? " is not a whole number" : " is not a text")));
        }
        // The loop above has shown the field to be present and a text, so get cannot throw here;
        // the same holds for the listed fields read below.
        const std::string name = doc["event"].get<std::string>();
        const game::AnalyticsEventKind* kind = game::FindAnalyticsEvent(name);
        if (!kind) return fail(400, Fault(number, "unknown event \"" + name + "\""));
        const auto values = doc.find("values");
        if (values == doc.end() || !values->is_array() || !ValuesFit(*values, kind->values))
            return fail(400, Fault(number, "values of the wrong kind for " + name));
        // The deviceId stored in each row comes from the batch, so an event whose idfv differs
        // would be filed under the wrong device.
        if (doc["idfv"].get<std::string>() != deviceId)
            return fail(400, Fault(number, "an event of another device than the batch's"));
        EventRow row;
        row.batchId = batchId;
        row.deviceId = deviceId;
        row.name = name;
        row.value = ValueText(*values);
        row.level = doc["level"].get<long long>();
        row.sentAt = doc["time"].get<long long>();
        row.appKey = doc["appKey"].get<std::string>();
        row.version = doc["version"].get<std::string>();
        row.segment = doc["segment"].get<long long>();
        r.rows.push_back(std::move(row));
    }
    // Reached with no rows when the body is empty or holds only blank lines.
    if (r.rows.empty()) return fail(400, "no events");
    return r;
}

}  // namespace service
