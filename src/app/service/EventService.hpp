#pragma once
#include <atomic>

namespace httplib {
class Server;
}

namespace service {

class ConfigFolder;
class IEventStore;
class RateLimit;

// What the service counts while it runs (printed when it stops).
struct ServiceCounters {
    std::atomic<long long> batches{0}, repeats{0}, events{0}, refused{0}, limited{0};
};

// The service's two routes on the server:
//   POST /v1/events?batch=ID&device=ID   a batch of JSON lines (gzip or not); 200 stored or a
//                                        repeat, 400 a fault, 413 too large, 429 too many
//                                        from the device, 503 the store failed
//   GET  /v1/<app key>                   the published configuration document, ETag and 304
void Mount(httplib::Server& server, IEventStore& store, const ConfigFolder& configs, RateLimit& limit,
           ServiceCounters& counters);

}  // namespace service
