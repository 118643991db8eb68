// tumble-service as the game and a hostile sender meet it: batches taken once, faults refused
// with their 4xx before anything is stored, the configuration documents it publishes.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <nlohmann/json.hpp>

#include "engine/platform/PlatformGzip.hpp"
#include "support/ServiceProcess.hpp"

namespace {

using servicetest::Postgres;
using servicetest::RunCommand;
using servicetest::ServiceProcess;
using testing_support::TempFolder;

// One event as the game writes it; no values (null) is the empty list.
std::string Line(const std::string& device, const std::string& name, nlohmann::json values, int level = 1) {
    // A call that passes {} hands over a null json, which dump() would write as null; turning it
    // into an array makes the event carry "values": [] instead.
    if (values.is_null()) values = nlohmann::json::array();
    return nlohmann::json{{"time", 1700000000}, {"event", name},      {"values", std::move(values)},
                          {"appKey", "tbt"},    {"idfa", ""},         {"idfv", device},
                          {"os", "linux"},      {"model", "desktop"}, {"version", "0.1.0"},
                          {"segment", 0},       {"level", level},     {"currency1", 0},
                          {"currency2", 0}}
        .dump();
}

// Levels run from 1 to count, so the lines of one batch differ from each other: a count of 3 gives
// levels 1, 2 and 3. Each line ends in a newline, the last one included.
std::string Lines(const std::string& device, int count) {
    std::string body;
    for (int i = 0; i < count; ++i) body += Line(device, "level_started", nlohmann::json::array(), i + 1) + "\n";
    return body;
}

std::string Path(const std::string& batch, const std::string& device) {
    return "/v1/events?batch=" + batch + "&device=" + device;
}

// The service's answer to headers that announce `length` bytes, of which only the first 64 KB
// are sent: a cap on the size must answer without waiting for the rest.
int AnswerToAnnounced(int port, std::size_t length) {
    // A plain socket is used because the announced length must differ from what is sent, while an
    // HTTP client would send the whole body it announces.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    // Ten seconds bound the recv below: if the service waited for the rest of the body, recv would
    // time out and the result would be -1 rather than a test that hangs.
    const timeval wait{10, 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return -1;
    const std::string head = "POST " + Path("big", "DEV") +
                             " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n";
    // The service may answer and close before all of this is sent. MSG_NOSIGNAL turns a write to a
    // closed connection into an error return; without it SIGPIPE would end the test program.
    send(s, head.data(), head.size(), MSG_NOSIGNAL);
    const std::string part(64 * 1024, 'x');
    send(s, part.data(), part.size(), MSG_NOSIGNAL);
    char answer[256] = {};
    const auto n = recv(s, answer, sizeof answer - 1, 0);
    close(s);
    int status = -1;
    // "HTTP/1.1 " takes nine characters and the code three, so more than 12 bytes are sure to hold
    // the whole status. A timeout or an early close gives a smaller n and leaves -1, which matches
    // no expected status.
    if (n > 12) std::sscanf(answer, "HTTP/1.1 %d", &status);
    return status;
}

// The parameter picks the store, and every test gets its own store, service process and client
// from SetUp, so the counts a test checks start from an empty store.
class ServiceTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (std::string(GetParam()) == "postgresql") {
            postgres_ = std::make_unique<Postgres>();
            // The skip leaves SetUp here and the test body does not run. TearDown still does, and
            // resetting the empty client_ and service_ pointers has no effect.
            if (postgres_->address.empty()) GTEST_SKIP() << "no PostgreSQL could be started: " << postgres_->why;
            store_ = postgres_->address;
        } else {
            store_ = "sqlite:" + (dir_ / "events.db").string();
        }
        service_ = std::make_unique<ServiceProcess>(store_, dir_ / "config");
        ASSERT_GT(service_->port, 0) << "the service did not start";
        client_ = std::make_unique<httplib::Client>("127.0.0.1", service_->port);
        // A service that hangs makes the request fail after ten seconds, which Post reports as -1.
        client_->set_read_timeout(10, 0);
        client_->set_write_timeout(10, 0);
    }
    // The order runs from user to used: the client goes before the service it talks to, and the
    // service before the database it stores in.
    void TearDown() override {
        client_.reset();
        service_.reset();
        postgres_.reset();
    }
    // Returns the HTTP status, or -1 when no answer came. With gzipHeader false no
    // Content-Encoding is sent even for a compressed body, which is how the tests make the service
    // recognise gzip by its bytes.
    int Post(const std::string& path, const std::string& body, bool gzipHeader = false) {
        httplib::Headers headers;
        if (gzipHeader) headers.emplace("Content-Encoding", "gzip");
        const auto r = client_->Post(path, headers, body, "text/plain");
        return r ? r->status : -1;
    }
    // Runs the service binary's dump command on the same store while the service is still up, and
    // counts newlines, as each stored event is one line of the dump.
    long long Stored() {
        const auto r = RunCommand(std::string(TUMBLE_SERVICE_BIN) + " dump --store '" + store_ + "'");
        return std::count(r.out.begin(), r.out.end(), '\n');
    }

    // Declared first so that it is destroyed last, after the service and database members, since
    // the SQLite file and the config folder lie inside it.
    TempFolder dir_{"tumble-service"};
    std::unique_ptr<Postgres> postgres_;
    std::string store_;
    std::unique_ptr<ServiceProcess> service_;
    std::unique_ptr<httplib::Client> client_;
};

// The batch id decides what is a retry, not the bytes: b2 comes first compressed and then plain
// and still counts once. The five posts carry 3, 3, 2, 2 and 1 events, 11 in all, of which 3 + 2 +
// 1 = 6 may be stored. A retry is still answered 200, as the first sending was.
TEST_P(ServiceTest, ABatchIsStoredOnceWhateverTheRetries) {
    EXPECT_EQ(Post(Path("b1", "DEV"), engine::GzipCompress(Lines("DEV", 3)), true), 200);
    EXPECT_EQ(Post(Path("b1", "DEV"), engine::GzipCompress(Lines("DEV", 3)), true), 200) << "a retry";
    EXPECT_EQ(Post(Path("b2", "DEV"), engine::GzipCompress(Lines("DEV", 2))), 200) << "gzip named by its bytes";
    EXPECT_EQ(Post(Path("b2", "DEV"), Lines("DEV", 2)), 200) << "a retry, not compressed";
    EXPECT_EQ(Post(Path("b3", "DEV"), Lines("DEV", 1)), 200);
    EXPECT_EQ(Stored(), 6);
    const auto dump = RunCommand(std::string(TUMBLE_SERVICE_BIN) + " dump --store '" + store_ + "'");
    const auto first = nlohmann::json::parse(dump.out.substr(0, dump.out.find('\n')));
    EXPECT_EQ(first["device_id"], "DEV");
    EXPECT_EQ(first["name"], "level_started");
    EXPECT_EQ(first["sent_at"], 1700000000);
}

// Each hostile batch gets its 4xx, nothing of it is stored, and the service stays small.
TEST_P(ServiceTest, HostileInputIsRefusedAndNothingIsStored) {
    const std::string good = Line("DEV", "level_completed", {120});
    std::string invalidUtf8 = Line("DEV", "language", {"en"});
    // C3 opens a two-byte UTF-8 sequence and 28, a plain "(", cannot continue it. The bytes are
    // patched into the finished text because dump() throws on a string that is not valid UTF-8.
    invalidUtf8.replace(invalidUtf8.find("\"en\""), 4, "\"e\xC3\x28\"");
    // Line takes the level as an int, so the wrong type has to be put in afterwards, through a
    // parsed copy.
    auto level = nlohmann::json::parse(good);
    level["level"] = "1";
    const std::string textLevel = level.dump();
    // 64 MB of equal bytes shrink to well under a tenth of a megabyte, so a cap on the received
    // size alone would let this body through; the limit has to hold while it is unpacked.
    const std::string bomb = engine::GzipCompress(std::string(64 * 1024 * 1024, ' '));
    const struct {
        const char* what;
        std::string path;
        std::string body;
        bool gzipHeader;
        int status;
    } cases[] = {
        {"a text where a number goes", Path("h1", "DEV"), textLevel, false, 400},
        {"an unknown event", Path("h2", "DEV"), Line("DEV", "drop_table", {}), false, 400},
        {"values of the wrong kind", Path("h3", "DEV"), Line("DEV", "level_completed", {"much"}), false, 400},
        {"invalid UTF-8", Path("h4", "DEV"), invalidUtf8, false, 400},
        {"another device's event", Path("h5", "DEV"), Line("OTHER", "level_started", {}), false, 400},
        {"no batch id", "/v1/events?device=DEV", good, false, 400},
        {"not JSON", Path("h6", "DEV"), "{\"event\":", false, 400},
        {"gzip cut short", Path("h7", "DEV"), engine::GzipCompress(Lines("DEV", 50)).substr(0, 100), false, 400},
        {"1,001 lines", Path("h8", "DEV"), Lines("DEV", 1001), false, 413},
        {"10,000 lines", Path("h9", "DEV"), engine::GzipCompress(Lines("DEV", 10000)), false, 413},
        {"a gzip bomb", Path("h10", "DEV"), bomb, true, 413},
        {"a gzip bomb named by its bytes", Path("h11", "DEV"), bomb, false, 413},
    };
    // The cases with a batch id each use their own, so none can be answered as a retry of an
    // earlier one. Malformed content expects 400, too much of it 413.
    for (const auto& c : cases) EXPECT_EQ(Post(c.path, c.body, c.gzipHeader), c.status) << c.what;
    // Bodies over the cap are refused before they are read.
    EXPECT_EQ(AnswerToAnnounced(service_->port, 2u << 20), 413) << "a 2 MB body";
    EXPECT_EQ(AnswerToAnnounced(service_->port, 50u << 20), 413) << "a 50 MB body";
    EXPECT_EQ(Stored(), 0);
    // A peak never falls, so one reading after all the cases covers each of them. The limit is in
    // kilobytes: 100 * 1024 is 100 MB.
    const long peak = service_->PeakKilobytes();
    std::printf("the service's peak memory through the hostile input: %ld MB\n", peak / 1024);
    EXPECT_LT(peak, 100 * 1024);
    EXPECT_EQ(Post(Path("after", "DEV"), good), 200) << "and it goes on taking good batches";
}

TEST_P(ServiceTest, OneDeviceFloodingIsAnsweredWith429) {
    int taken = 0, limited = 0;
    for (int i = 0; i < 1000; ++i) {
        const int status = Post(Path("f" + std::to_string(i), "FLOOD"), Line("FLOOD", "level_started", {}));
        // Every request has a new batch id, so a refusal cannot come from the retry rule. The
        // comparisons add 0 or 1, and a status other than 200 or 429, or no answer, leaves the sum
        // below 1000.
        taken += status == 200;
        limited += status == 429;
    }
    EXPECT_EQ(taken + limited, 1000) << "every request is answered";
    EXPECT_GE(limited, 900);
    EXPECT_EQ(Post(Path("calm", "CALM"), Line("CALM", "level_started", {})), 200) << "another device is not held";
    // The extra one is the CALM event; a batch answered 429 must leave nothing in the store.
    EXPECT_EQ(Stored(), taken + 1);
    EXPECT_LT(service_->PeakKilobytes(), 100 * 1024);
}

// Each TEST_P above runs once per value, and SetUp compares the text to choose the store; a value
// other than "postgresql" gets SQLite.
INSTANTIATE_TEST_SUITE_P(Stores, ServiceTest, ::testing::Values("sqlite", "postgresql"));

// A document the game would reject is never published; a published one is served with its
// ETag, and a game that has it already gets 304.
TEST(ServiceConfigTest, PublishChecksWithTheGamesReaderAndServesWithAnETag) {
    const TempFolder dir("tumble-service");
    const auto config = dir / "config";
    const std::string publish = std::string(TUMBLE_SERVICE_BIN) + " publish ";
    // The temporary stream closes at the end of its statement, so the text is on disk before the
    // publish command reads the path returned here.
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    const struct {
        const char* text;
        const char* fault;
    } refused[] = {
        {"<html>error</html>", "does not start with"},
        {R"({"game_settings": {"flowJson": "[1,-2]"}})", "flowJson"},
        {R"({"ads_places": "all"})", "ads_places"},
        {"{\"game_settings\": ", "game_settings"},
    };
    for (const auto& r : refused) {
        const auto ran = RunCommand(publish + write("tbt.json", r.text) + " --config-dir " + config.string());
        EXPECT_NE(ran.code, 0) << r.text;
        EXPECT_EQ(std::count(ran.out.begin(), ran.out.end(), '\n'), 1) << ran.out;
        EXPECT_NE(ran.out.find("tbt.json"), std::string::npos) << ran.out;
        // A refused document must leave no file under its published name, not even a partial one.
        EXPECT_FALSE(std::filesystem::exists(config / "tbt.json")) << r.text;
    }
    const std::string doc = R"({"game_settings": {"flowJson": "[3,2,1]"}})";
    ASSERT_EQ(RunCommand(publish + write("tbt.json", doc) + " --config-dir " + config.string()).code, 0);

    // The service starts after the first publish and stays up through the second, so the later
    // request also shows that a new document is served without a restart.
    ServiceProcess service("sqlite:" + (dir / "events.db").string(), config);
    httplib::Client client("127.0.0.1", service.port);
    const auto got = client.Get("/v1/tbt?version=0.1.0&device_id=D&idfa=&_=57600");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, doc);
    const std::string etag = got->get_header_value("ETag");
    EXPECT_FALSE(etag.empty());
    const auto again = client.Get("/v1/tbt?version=0.1.0", {{"If-None-Match", etag}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);
    EXPECT_EQ(client.Get("/v1/other")->status, 404);
    // %2F decodes to a slash, making the name "../tbt"; it must get 404 although a document called
    // tbt exists.
    EXPECT_EQ(client.Get("/v1/..%2Ftbt")->status, 404);

    const std::string next = R"({"game_settings": {"flowJson": "[1,2]"}})";
    ASSERT_EQ(RunCommand(publish + write("tbt.json", next) + " --config-dir " + config.string()).code, 0);
    // The ETag belongs to the first document, so it no longer matches and the full new body comes
    // back instead of 304.
    const auto changed = client.Get("/v1/tbt", {{"If-None-Match", etag}});
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->status, 200);
    EXPECT_EQ(changed->body, next);
    service.Stop();
}

}  // namespace
