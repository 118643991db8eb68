#include <gtest/gtest.h>

#include "engine/render/Texture.hpp"

namespace engine {
namespace {

TEST(TextureRegionTest, ReportsTheRectangleAroundRegionsSinceASerial) {
    Bitmap px;
    px.width = 100;
    px.height = 50;
    px.rgba.resize(100 * 50 * 4);
    auto t = Texture::Make(px);
    Texture::Region r;
    EXPECT_FALSE(t->RegionsSince(0, r));  // nothing changed
    t->MarkRegion({10, 5, 4, 4});
    t->MarkRegion({30, 20, 10, 2});
    ASSERT_TRUE(t->RegionsSince(0, r));
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.y, 5);
    EXPECT_EQ(r.w, 30);
    EXPECT_EQ(r.h, 17);
    ASSERT_TRUE(t->RegionsSince(1, r));  // only the second
    EXPECT_EQ(r.x, 30);
    EXPECT_EQ(r.w, 10);
    // A region reaching past the edge is cut to the image.
    t->MarkRegion({95, 45, 20, 20});
    ASSERT_TRUE(t->RegionsSince(2, r));
    EXPECT_EQ(r.x + r.w, 100);
    EXPECT_EQ(r.y + r.h, 50);
    // Too far behind: the caller must send the whole image.
    for (int i = 0; i < 100; ++i) t->MarkRegion({0, 0, 1, 1});
    EXPECT_FALSE(t->RegionsSince(0, r));
    EXPECT_TRUE(t->RegionsSince(t->RegionSerial() - 1, r));
}

}  // namespace
}  // namespace engine
