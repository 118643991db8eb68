#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Links.hpp"
#include "engine/platform/LinkOpener.hpp"

namespace engine {
namespace {

// Every link asked for is remembered, whether the opener takes it, refuses it or is missing.
TEST(LinksTest, RemembersTheLastLinkAskedForWhateverTheOpenerSays) {
    Links::ResetForTests();
    EXPECT_FALSE(Links::LastOpenedUrl().has_value());
    EXPECT_FALSE(Links::Open("https://example.org/a"));  // no opener: nothing opens
    EXPECT_EQ(Links::LastOpenedUrl(), "https://example.org/a");

    std::vector<std::string> opened;
    Links::SetBackend([&](std::string_view url) {
        if (!platform::IsOpenableLink(url)) return false;
        opened.emplace_back(url);
        return true;
    });
    EXPECT_TRUE(Links::Open("https://example.org/b"));
    EXPECT_FALSE(Links::Open("javascript:alert(1)"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/b"});
    EXPECT_EQ(Links::LastOpenedUrl(), "javascript:alert(1)");
    Links::ResetForTests();
    EXPECT_FALSE(Links::LastOpenedUrl().has_value());
    EXPECT_FALSE(Links::Open("https://example.org/c"));  // the opener went with the reset
}

}  // namespace
}  // namespace engine
