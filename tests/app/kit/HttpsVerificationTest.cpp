// Certificates are verified: a server on 127.0.0.1 with a self-signed certificate is refused.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/platform/PlatformHttp.hpp"
#include "support/TempFolder.hpp"

namespace {

namespace fs = std::filesystem;

TEST(HttpsVerificationTest, SelfSignedCertificateIsRefused) {
    const testing_support::TempFolder dir("tumble-tls");
    const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
    // Our own fixed command and paths; nothing from outside reaches the shell.
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout '" + key +
                             "' -out '" + cert + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << "openssl could not make a certificate";

    httplib::SSLServer server(cert.c_str(), key.c_str());
    ASSERT_TRUE(server.is_valid());
    int served = 0;
    server.Get("/.*", [&](const httplib::Request&, httplib::Response& res) {
        ++served;
        res.set_content("{}", "application/json");
    });
    // Binding before the thread starts makes the port known here and lets the system pick a free
    // one.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    // Waits up to 500 * 2 ms = 1 s for the server to run, so that the client meets its certificate
    // and not a closed port.
    for (int i = 0; i < 500 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));

    auto http = engine::CreatePlatformHttpClient();
    auto request = http->Get("https://127.0.0.1:" + std::to_string(port) + "/app");
    for (int i = 0; i < 500 && !request->Done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(request->Done());
    EXPECT_FALSE(request->Response().ok);
    EXPECT_NE(request->Response().error.find("certificate"), std::string::npos) << request->Response().error;
    EXPECT_TRUE(request->Response().body.empty());
    // The handshake comes before any HTTP, so a refused certificate means the handler never ran.
    EXPECT_EQ(served, 0);

    // stop() makes listen_after_bind return; join would otherwise wait forever.
    server.stop();
    thread.join();
}

}  // namespace
