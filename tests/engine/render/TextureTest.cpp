#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "engine/core/Log.hpp"
#include "engine/render/ImageFile.hpp"
#include "engine/render/Texture.hpp"
#include "support/TempFolder.hpp"

namespace {

namespace fs = std::filesystem;

TEST(TextureTest, APngTextureIsReadWhenFirstAskedAndABadFileIsNamedOnceAndDrawsBlank) {
    const testing_support::TempFolder dir("tumble-texture");
    engine::Bitmap image;
    image.width = 3;
    image.height = 2;
    for (int i = 0; i < 6; ++i) image.rgba.insert(image.rgba.end(), {std::uint8_t(i * 40), 10, 20, 255});
    // Made before the file exists: nothing is read until the pixels are asked for.
    const auto lazy = engine::Texture::FromPng((dir / "a.png").string(), engine::TextureFilter::Linear);
    ASSERT_TRUE(engine::WritePng((dir / "a.png").string(), image));
    EXPECT_EQ(lazy->Width(), 3);
    EXPECT_EQ(lazy->Height(), 2);
    EXPECT_EQ(lazy->Pixels().rgba, image.rgba);
    EXPECT_EQ(lazy->Filter(), engine::TextureFilter::Linear);

    engine::LogCapture log;
    const auto broken = engine::Texture::FromPng((dir / "missing.png").string());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(broken->Width(), 0);
    EXPECT_TRUE(broken->Pixels().rgba.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);  // asked twice, named once
    EXPECT_TRUE(log.Contains("missing.png"));
}

// A folder, a pipe (which would block a plain open) and a file that is no PNG are each
// named in one line and give no pixels.
TEST(TextureTest, OnlyARegularPngFileIsDecoded) {
    const testing_support::TempFolder dir("tumble-png");
    fs::create_directories(dir / "folder.png");
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    {
        std::FILE* f = std::fopen((dir / "text.png").c_str(), "wb");
        std::fputs("not a picture", f);
        std::fclose(f);
    }
    for (const char* name : {"folder.png", "pipe.png", "text.png"}) {
        engine::LogCapture log;
        engine::Bitmap pixels;
        EXPECT_FALSE(engine::ReadPng((dir / name).string(), pixels)) << name;
        int w = -1, h = -1;
        EXPECT_FALSE(engine::ReadPngChannel((dir / name).string(), w, h)) << name;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 2) << name;
        EXPECT_TRUE(log.Contains(name));
    }
}

}  // namespace
