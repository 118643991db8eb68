#include <gtest/gtest.h>

#include "engine/platform/LinkOpener.hpp"

namespace engine::platform {
namespace {

TEST(LinkOpenerTest, OnlyPlainWebLinksAreOpened) {
    struct Case {
        const char* url;
        bool open;
    };
    const Case cases[] = {
        {"https://example.org/page?a=1&b=2", true},
        {"HTTP://example.org", true},
        {"http://", false},  // nothing after the scheme
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},  // would be an option of the opener
        {"mailto:a@example.org", false},
        {"https://example.org/a b", false},  // a space could split the argument
        {"https://example.org/\n--x", false},
        {"https://example.org/\x7f", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsOpenableLink(c.url), c.open) << c.url;
}

}  // namespace
}  // namespace engine::platform
