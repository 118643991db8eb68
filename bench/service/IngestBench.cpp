// tumble-service-bench: events a second the service takes (gzip batches of 200 over HTTP on
// 127.0.0.1, a few senders at once) into SQLite and into a PostgreSQL of its own, beside a
// plain INSERT loop (one statement and one commit an event) into the same store.
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "app/service/ConfigFolder.hpp"
#include "app/service/EventService.hpp"
#include "app/service/EventStore.hpp"
#include "app/service/RateLimit.hpp"
#include "engine/platform/PlatformFileStore.hpp"
#include "engine/platform/PlatformGzip.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int BATCH = 200;
// Also the size of the server's thread pool, so each sender can have a worker to itself.
constexpr int SENDERS = 4;

// One event as a line of JSON. The index moves the time on by a second each and wraps the level at
// 200, so event 450 carries level 50.
std::string Line(const std::string& device, int i) {
    return nlohmann::json{{"time", 1700000000 + i},
                          {"event", "level_completed"},
                          {"values", {i % 500}},
                          {"appKey", "tbtandroid"},
                          {"idfa", ""},
                          {"idfv", device},
                          {"os", "web"},
                          {"model", "browser"},
                          {"version", "0.1.0"},
                          {"segment", 0},
                          {"level", i % 200},
                          {"currency1", 0},
                          {"currency2", 0}}
        .dump();
}

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Events a second through the service: SENDERS devices, each posting `batches` batches.
double Ingest(service::IEventStore& store, int batches) {
    httplib::Server server;
    server.new_task_queue = [] { return new httplib::ThreadPool(SENDERS); };
    const service::ConfigFolder configs(std::filesystem::temp_directory_path());
    // The limit is set far above any rate the senders could reach.
    service::RateLimit limit(1e9, 1e9);  // the benchmark's senders are not held back
    service::ServiceCounters counters;
    service::Mount(server, store, configs, limit, counters);
    // The system picks a free port. Binding before the serving thread starts means the port is
    // already known when the clients are made.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // All bodies are built and compressed before the clock starts, so the figure leaves out the
    // senders' own JSON and gzip work.
    std::vector<std::vector<std::string>> bodies(SENDERS);
    for (int s = 0; s < SENDERS; ++s)
        for (int b = 0; b < batches; ++b) {
            std::string body;
            // Indexes run on across a sender's batches: batch 2 starts at 400, so no two events of
            // one device share a time.
            for (int i = 0; i < BATCH; ++i) (body += Line("DEV" + std::to_string(s), b * BATCH + i)) += '\n';
            bodies[s].push_back(engine::GzipCompress(body));
        }
    const auto start = Clock::now();
    std::vector<std::thread> senders;
    for (int s = 0; s < SENDERS; ++s)
        senders.emplace_back([&, s] {
            // Each thread has its own client and so its own connection.
            httplib::Client client("127.0.0.1", port);
            for (int b = 0; b < batches; ++b) {
                // The batch id joins sender and batch number, as in s2b7, so ids stay distinct
                // although every sender counts from 0.
                const auto r = client.Post("/v1/events?batch=s" + std::to_string(s) + "b" + std::to_string(b) +
                                               "&device=DEV" + std::to_string(s),
                                           {{"Content-Encoding", "gzip"}}, bodies[s][b], "text/plain");
                // With no reply at all there is no status to read, and -1 is printed.
                if (!r || r->status != 200) std::fprintf(stderr, "batch refused: %d\n", r ? r->status : -1);
            }
        });
    for (auto& t : senders) t.join();
    // Read once every sender has finished but before the server is stopped, so shutdown is not
    // timed.
    const double took = Seconds(start);
    // Stopping makes the listen call return; without it the join below would wait forever.
    server.stop();
    serving.join();
    return SENDERS * batches * BATCH / took;
}

// The baseline: a single thread calls the store directly, without HTTP or gzip, and changes only
// the time from row to row.
double PlainInserts(service::IEventStore& store, int events) {
    service::EventRow row{"plain", "DEV", "level_completed", "120", 3, 1700000000, "tbtandroid", "0.1.0", 0};
    const auto start = Clock::now();
    for (int i = 0; i < events; ++i) {
        row.sentAt = 1700000000 + i;
        store.InsertPlain(row);
    }
    return events / Seconds(start);
}

void Measure(const char* name, const std::function<std::unique_ptr<service::IEventStore>()>& open) {
    const int batches = 25;  // per sender: 4 x 25 x 200 = 20,000 events
    // Each call opens a store of its own, which is closed at the end of the statement, so the two
    // runs are never open together.
    const double ingest = Ingest(*open(), batches);
    const double plain = PlainInserts(*open(), 5000);
    std::printf("%-11s service ingest %9.0f events/s   plain INSERT loop %9.0f events/s   (x%.1f)\n", name, ingest,
                plain, ingest / plain);
    std::fflush(stdout);
}

// Returns only the first line the command prints, without its newline, or an empty string if it
// prints nothing or cannot be started.
std::string Run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
        pclose(p);
    }
    return out.substr(0, out.find('\n'));
}

}  // namespace

int main() {
    engine::platform::UsePlatformFileStore();
    std::random_device rd;
    // The random number keeps runs from sharing a folder.
    const auto dir = std::filesystem::path("/tmp") / ("tumble-ingest-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    int n = 0;
    // The counter gives each opening a new file: events0.db for the service, events1.db for the
    // plain loop.
    Measure("SQLite",
            [&] { return service::OpenSqliteStore((dir / ("events" + std::to_string(n++) + ".db")).string()); });
    const std::string script = std::string(TUMBLE_ROOT) + "/tools/service/postgres.sh";
    const std::string pg = Run("'" + script + "' start '" + (dir / "pg").string() + "'");
    // Tests that the script's first line begins with a connection address; any other output counts
    // as no server.
    if (pg.rfind("postgresql://", 0) == 0) {
        Measure("PostgreSQL", [&] {
            auto store = service::OpenPostgresStore(pg);
            return store;
        });
        // Both stores are closed by now, and the server is stopped before the folder it was given
        // is deleted.
        Run("'" + script + "' stop '" + (dir / "pg").string() + "'");
    } else {
        std::puts("PostgreSQL  not measured: no server could be started");
    }
    std::error_code ec;
    // The error code overload keeps a failed clean-up from throwing after the results are printed.
    std::filesystem::remove_all(dir, ec);
    return 0;
}
