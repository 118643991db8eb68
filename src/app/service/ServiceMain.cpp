// tumble-service: the publisher's side of the game's live operations. It takes the analytics
// events the game sends, gives the game its published configuration document, publishes a
// new one after checking it with the game's own reader, and writes the operator's report.
#include <httplib.h>
#include <signal.h>

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/kit/NumberOption.hpp"
#include "app/service/ConfigFolder.hpp"
#include "app/service/EventService.hpp"
#include "app/service/EventStore.hpp"
#include "app/service/RateLimit.hpp"
#include "app/service/Report.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/PlatformFileStore.hpp"

namespace {

// Exit code 2 marks a wrong command line, 1 (from Fail) a command that could not do its work.
int Usage() {
    std::fputs(
        "usage: tumble-service serve --port N --store sqlite:FILE|postgresql://... --config-dir DIR [--host ADDR]\n"
        "       tumble-service publish FILE --config-dir DIR [--app-key KEY]\n"
        "       tumble-service report --store URL --report FILE.html\n"
        "       tumble-service dump --store URL\n",
        stderr);
    return 2;
}

// "--name value" and "--name=value"; the words that are not options stay in `words`.
struct Args {
    std::map<std::string, std::string> options;
    std::vector<std::string> words;
    bool bad = false;

    Args(int argc, char** argv) {
        for (int i = 1; i < argc; ++i) {
            std::string a = argv[i];
            if (a.rfind("--", 0) != 0) {
                words.push_back(a);
                continue;
            }
            // Splits at the first '=', so --store=sqlite:a=b gives the name "store" and the value
            // "sqlite:a=b". Without one, the next word is taken as the value whatever it looks
            // like, and an option with no word after it marks the line bad. A later option
            // replaces an earlier one of the same name.
            const auto eq = a.find('=');
            if (eq != std::string::npos)
                options[a.substr(2, eq - 2)] = a.substr(eq + 1);
            else if (i + 1 < argc)
                options[a.substr(2)] = argv[++i];
            else
                bad = true;
        }
    }
    // Null when the option was not given. The pointer leads into the map, so it holds as long as
    // this object does.
    const std::string* Get(const std::string& name) const {
        const auto it = options.find(name);
        return it == options.end() ? nullptr : &it->second;
    }
};

int Fail(const std::string& line) {
    std::fprintf(stderr, "tumble-service: %s\n", line.c_str());
    return 1;
}

int Serve(const Args& args) {
    const std::string* port = args.Get("port");
    const std::string* store = args.Get("store");
    const std::string* dir = args.Get("config-dir");
    if (!port || !store || !dir) return Usage();
    // 0 is allowed and asks for a free port, chosen at the bind below.
    const auto number = app::WholeNumberOption("--port", *port, 0, 65535);
    if (!number) return 2;
    const std::string host = args.Get("host") ? *args.Get("host") : "127.0.0.1";
    // The store, configurations, limit and counters are declared before the server, so they are
    // destroyed after it; the handlers from Mount hold references to them.
    std::unique_ptr<service::IEventStore> events;
    try {
        events = service::OpenEventStore(*store);
    } catch (const service::StoreError& e) {
        return Fail(e.what());
    }
    const service::ConfigFolder configs(*dir);
    // A device sends a batch every 30 s at most in play; a burst of 20 covers a backlog.
    service::RateLimit limit(5.0, 20.0);
    service::ServiceCounters counters;
    httplib::Server server;
    // A few workers, each holding at most one batch: the memory stays small under any load.
    server.new_task_queue = [] { return new httplib::ThreadPool(4); };
    // A connection occupies one of the four workers while it is open, so the timeouts, in seconds,
    // and the limit on requests per connection keep slow or lasting clients from holding them for
    // long.
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);
    server.set_keep_alive_max_count(100);
    service::Mount(server, *events, configs, limit, counters);

    // SIGINT and SIGTERM stop the server from a thread of its own.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before the stopper and the server's workers start, because threads inherit the
    // mask. In a thread that left these signals unblocked, one of them would end the process at
    // once, and the closing counts would not be printed. sigwait needs them blocked as well.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that hangs up mid-answer ends its connection, not the service.
    signal(SIGPIPE, SIG_IGN);
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    });
    stopper.detach();

    // Yields the port in use, or a value not above 0 on failure. Binding apart from listening lets
    // the line below name the real port when 0 was asked for.
    const int bound = *number == 0
                          ? server.bind_to_any_port(host)
                          : (server.bind_to_port(host, static_cast<int>(*number)) ? static_cast<int>(*number) : -1);
    if (bound <= 0) return Fail("cannot listen on " + host + ":" + *port);
    std::printf("tumble-service listening on http://%s:%d/ (store %s, configurations in %s)\n", host.c_str(), bound,
                store->c_str(), dir->c_str());
    // Flushed because the next call blocks until the server stops; into a pipe the line would
    // otherwise sit in the buffer.
    std::fflush(stdout);
    server.listen_after_bind();
    std::printf("tumble-service stopped: %lld batches (%lld events) stored, %lld repeats, %lld refused, %lld limited\n",
                counters.batches.load(), counters.events.load(), counters.repeats.load(), counters.refused.load(),
                counters.limited.load());
    return 0;
}

int Publish(const Args& args) {
    const std::string* dir = args.Get("config-dir");
    // The words are the command itself and the file, hence 2.
    if (args.words.size() != 2 || !dir) return Usage();
    const std::filesystem::path file = args.words[1];
    // Without --app-key the key is the file name less its last extension: conf/game.v2.json is
    // published as game.v2.
    const std::string key = args.Get("app-key") ? *args.Get("app-key") : file.stem().string();
    std::string error;
    const auto text = engine::Files().ReadFile(file, &error);
    if (!text) return Fail(file.string() + ": " + error);
    // Publish reports through its result: an empty string means published, otherwise the text is
    // the reason.
    if (const std::string fault = service::ConfigFolder(*dir).Publish(key, *text); !fault.empty())
        return Fail(file.string() + ": " + fault);
    std::printf("published %s as %s\n", file.string().c_str(),
                (std::filesystem::path(*dir) / (key + ".json")).string().c_str());
    return 0;
}

int Report(const Args& args) {
    const std::string* store = args.Get("store");
    const std::string* out = args.Get("report");
    if (!store || !out) return Usage();
    try {
        // ReadEvents returns the rows by value, so the store can close at the end of this
        // statement and is not held open while the report is built.
        const auto events = service::OpenEventStore(*store)->ReadEvents();
        const auto funnel = service::BuildFunnel(events);
        std::string error;
        if (!engine::Files().WriteFileAtomic(*out, service::ReportHtml(funnel, *store), &error))
            return Fail(*out + ": " + error);
        std::printf("%s: %lld players, %zu levels, %lld events\n", out->c_str(), funnel.players, funnel.levels.size(),
                    funnel.events);
        return 0;
    } catch (const service::StoreError& e) {
        return Fail(e.what());
    }
}

// Writes one JSON object a line to stdout, oldest event first. The app key, version and segment
// are left out.
int Dump(const Args& args) {
    const std::string* store = args.Get("store");
    if (!store) return Usage();
    try {
        for (const auto& e : service::OpenEventStore(*store)->ReadEvents()) {
            const nlohmann::json line{{"batch_id", e.batchId}, {"device_id", e.deviceId}, {"name", e.name},
                                      {"value", e.value},      {"level", e.level},        {"sent_at", e.sentAt}};
            std::puts(line.dump().c_str());
        }
        return 0;
    } catch (const service::StoreError& e) {
        return Fail(e.what());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before the commands, since Publish and Report reach their files through
    // engine::Files().
    engine::platform::UsePlatformFileStore();
    const Args args(argc, argv);
    if (args.bad || args.words.empty()) return Usage();
    const std::string& command = args.words[0];
    if (command == "serve" && args.words.size() == 1) return Serve(args);
    // Takes no word count here, as Publish expects a file name and checks for it itself; the other
    // commands refuse extra words.
    if (command == "publish") return Publish(args);
    if (command == "report" && args.words.size() == 1) return Report(args);
    if (command == "dump" && args.words.size() == 1) return Dump(args);
    return Usage();
}
