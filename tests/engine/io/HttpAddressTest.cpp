// The one strict address reader: what two readers (ours and a browser's) could take to
// different hosts is refused, never guessed.
#include <gtest/gtest.h>

#include "engine/io/Http.hpp"

namespace {

TEST(HttpAddressTest, TrickyAddressesAreRefusedOrReadAsTheBrowserReadsThem) {
    const struct {
        const char* url;
        const char* host;  // the host read; null: refused
    } cases[] = {
        // The browser reads "\" as "/": this one goes to evil.example there.
        {"http://evil.example:18090\\@127.0.0.1/v1/", nullptr},
        {"http://127.0.0.1\\.evil.example/", nullptr},
        {"http://127.0.0.1@evil.example/", nullptr},
        {"http://evil.example@127.0.0.1/", nullptr},  // user information at all
        {"http://user:pw@localhost/", nullptr},
        {"http://127.0.0.1%2eevil.example/", nullptr},
        {"http://127%2e0%2e0%2e1/", nullptr},
        {"http://localhost./", nullptr},  // a trailing dot
        {"http://127.0.0.1./", nullptr},
        {"http://127.1/", nullptr},       // short forms some readers widen
        {"http://2130706433/", nullptr},  // the loopback address as one number
        {"http://0x7f.0.0.1/", nullptr},
        {"http://0177.0.0.1/", nullptr},  // octal to some readers
        {"http://127.0.0.1:/", nullptr},
        {"http://127.0.0.1:99999/", nullptr},
        {"http://127.0.0.1:8o/", nullptr},
        {"http://[::ffff:7f00:1]/", nullptr},  // not the plain loopback literal
        {"http://[::1/", nullptr},
        {"http://loc alhost/", nullptr},
        {"http://l\xC3\xB6"
         "calhost/",
         nullptr},
        {"http://127.0.0.1.evil.example/", nullptr},
        {"http://evil.example/", nullptr},
        {"http://10.0.0.1/", nullptr},
        {"file:///etc/passwd", nullptr},
        {"cfg.example/app", nullptr},
        {"https:///nohost", nullptr},
        // What is plain is read as it stands.
        {"http://127.0.0.1:18090/v1/?x=1#y", "127.0.0.1"},
        {"HTTP://LocalHost:8080/", "localhost"},
        {"http://[::1]:9000/", "[::1]"},
        {"http://127.4.5.6/", "127.4.5.6"},
        {"https://Cfg.Example:8443/app?a=b@c", "cfg.example"},  // an "@" after the host is the path's
    };
    for (const auto& c : cases) {
        const auto a = engine::ParseHttpAddress(c.url);
        if (c.host) {
            EXPECT_EQ(a.refusal, "") << c.url;
            EXPECT_EQ(a.host, c.host) << c.url;
        } else {
            EXPECT_NE(a.refusal, "") << c.url << " was read as host " << a.host;
        }
    }
    EXPECT_EQ(engine::ParseHttpAddress("http://127.0.0.1:18090/").port, 18090);
}

}  // namespace
