/*
 * Answers HTTP posts of event batches and requests for configuration documents. A posted batch
 * passes the cheap checks first (ids, rate, declared length); its body is then read under a cap,
 * inflated if needed, checked and handed to the store, and the first check that fails ends the
 * request with its answer. A configuration is looked up by its key and answered with an ETag, or
 * with 304 when the client already holds it. The handlers share the store, the rate limit and the
 * atomic counters, which belong to the caller of Mount.
 */
#include "app/service/EventService.hpp"

#include <httplib.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/service/ConfigFolder.hpp"
#include "app/service/EventBatch.hpp"
#include "app/service/EventStore.hpp"
#include "app/service/RateLimit.hpp"
#include "engine/platform/PlatformGzip.hpp"

namespace service {

namespace {

// The body is a JSON object either way: {} without a fault, {"error":"..."} with one.
void Answer(httplib::Response& res, int status, const std::string& fault = {}) {
    res.status = status;
    nlohmann::json body = nlohmann::json::object();
    if (!fault.empty()) body["error"] = fault;
    res.set_content(body.dump(), "application/json");
}

// An answer given before the body was read: the connection closes, so the unread body is
// never taken for the next request.
void AnswerUnread(httplib::Response& res, int status, const std::string& fault) {
    Answer(res, status, fault);
    res.set_header("Connection", "close");
}

void LogLine(const std::string& line) {
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

// Counts what it turns away as limited (429) or refused (400 and 413); a batch the store fails on,
// answered 503, adds to no counter.
void TakeEvents(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader,
                IEventStore& store, RateLimit& limit, ServiceCounters& counters) {
    const std::string batch = req.get_param_value("batch");
    const std::string device = req.get_param_value("device");
    if (!IsPlainId(batch) || !IsPlainId(device)) {
        ++counters.refused;
        return AnswerUnread(res, 400, "batch and device must be plain ids");
    }
    // Comes after the id check, so the rate table's keys are plain ids of at most 64 characters.
    // The token stays spent if the batch is refused further on.
    if (!limit.Take(device)) {
        ++counters.limited;
        res.set_header("Retry-After", "1");
        return AnswerUnread(res, 429, "too many requests from this device");
    }
    // Refuses by the declared length before the body is read. A chunked request declares none, and
    // the cap in the reader below holds it instead.
    if (req.has_header("Content-Length") &&
        req.get_header_value<std::uint64_t>("Content-Length") > static_cast<std::uint64_t>(MAX_BODY_BYTES)) {
        ++counters.refused;
        return AnswerUnread(res, 413, "the body is larger than " + std::to_string(MAX_BODY_BYTES) + " bytes");
    }
    // With "Content-Encoding: gzip" the server inflates as it reads; the cap then counts the
    // inflated bytes, and reading stops the moment it is passed.
    const bool inflatedByServer = req.get_header_value("Content-Encoding") == "gzip";
    const std::size_t cap = inflatedByServer ? MAX_INFLATED_BYTES : MAX_BODY_BYTES;
    std::string body;
    bool tooLarge = false;
    const bool read = reader([&](const char* data, std::size_t n) {
        // Tested before appending, so the body cannot outgrow the cap: with 524000 bytes held and
        // a cap of 524288, a piece of 288 is taken and one of 289 refused.
        if (body.size() + n > cap) {
            // Stopping here makes the reader report failure too, so this flag is what tells a 413
            // from the 400 of a broken read; it must be tested first.
            tooLarge = true;
            return false;
        }
        body.append(data, n);
        return true;
    });
    if (tooLarge) {
        ++counters.refused;
        return AnswerUnread(res, 413, "the batch is larger than " + std::to_string(cap) + " bytes");
    }
    if (!read) {
        ++counters.refused;
        return AnswerUnread(res, 400, "the body could not be read");
    }
    // The page sends gzip without naming it (so the browser need not ask first): its magic.
    if (!inflatedByServer && body.size() >= 2 && static_cast<unsigned char>(body[0]) == 0x1f &&
        static_cast<unsigned char>(body[1]) == 0x8b) {
        // The body has been read whole by now, so faults from here on go through Answer and leave
        // the connection open.
        engine::Gunzipped inflated = engine::GunzipCapped(body, MAX_INFLATED_BYTES);
        if (inflated.fault == engine::GunzipFault::TooLarge) {
            ++counters.refused;
            return Answer(res, 413, "the batch inflates past " + std::to_string(MAX_INFLATED_BYTES) + " bytes");
        }
        if (inflated.fault != engine::GunzipFault::None) {
            ++counters.refused;
            return Answer(res, 400, "the body is not whole gzip");
        }
        body = std::move(inflated.data);
    }
    BatchCheck check = CheckBatch(body, batch, device);
    if (check.status != 200) {
        ++counters.refused;
        return Answer(res, check.status, check.fault);
    }
    try {
        // False means a batch of this id is already stored. The answer is still 200, so a device
        // whose first answer was lost sees success when it sends again.
        const bool fresh = store.StoreBatch(batch, check.rows);
        if (fresh) {
            ++counters.batches;
            counters.events += static_cast<long long>(check.rows.size());
        } else {
            ++counters.repeats;
        }
        res.status = 200;
        res.set_content(nlohmann::json{{"stored", fresh ? check.rows.size() : 0}, {"repeat", !fresh}}.dump(),
                        "application/json");
    } catch (const StoreError& e) {
        LogLine(std::string("store: ") + e.what());
        Answer(res, 503, "the store is not available");
    }
}

void GiveConfig(const httplib::Request& req, httplib::Response& res, const ConfigFolder& configs) {
    // The one group in the route's pattern: 1 to 64 letters, digits, dots, underscores or hyphens,
    // so no slash.
    const std::string key = req.matches[1];
    // The game's query (version, device, cache breaker) changes nothing; it is logged.
    std::string query;
    // The inner += adds the separator unless the query is still empty and yields the query itself,
    // which then takes the pair: "a=1", then "a=1&b=2".
    for (const auto& [name, value] : req.params) (query += query.empty() ? "" : "&") += name + "=" + value;
    LogLine("GET /v1/" + key + (query.empty() ? "" : "?" + query));
    const auto doc = configs.Find(key);
    if (!doc) return Answer(res, 404, "no configuration is published for " + key);
    // Set before the comparison, so a 304 carries both headers too. With no-cache a client may
    // keep the document but must ask again before using it.
    res.set_header("ETag", doc->etag);
    res.set_header("Cache-Control", "no-cache");
    if (req.get_header_value("If-None-Match") == doc->etag) {
        res.status = 304;
        return;
    }
    res.status = 200;
    res.set_content(doc->text, "application/json");
}

}  // namespace

void Mount(httplib::Server& server, IEventStore& store, const ConfigFolder& configs, RateLimit& limit,
           ServiceCounters& counters) {
    // Pages on other origins read the answers; no credentials are ever taken.
    server.set_default_headers({{"Access-Control-Allow-Origin", "*"}});
    server.set_payload_max_length(MAX_BODY_BYTES);
    // The handlers hold references to the caller's objects, which must outlive the server's run.
    server.Post("/v1/events",
                [&](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
                    TakeEvents(req, res, reader, store, limit, counters);
                });
    // A client that names its compression asks first.
    server.Options("/v1/events", [](const httplib::Request&, httplib::Response& res) {
        res.status = 204;
        res.set_header("Access-Control-Allow-Methods", "POST");
        res.set_header("Access-Control-Allow-Headers", "Content-Type, Content-Encoding");
        res.set_header("Access-Control-Max-Age", "86400");
    });
    server.Get(R"(/v1/([A-Za-z0-9._-]{1,64}))",
               [&](const httplib::Request& req, httplib::Response& res) { GiveConfig(req, res, configs); });
}

}  // namespace service
