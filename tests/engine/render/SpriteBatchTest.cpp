#include <gtest/gtest.h>

#include <cstdint>

#include "engine/render/SpriteBatch.hpp"
#include "engine/render/Texture.hpp"

namespace {

// A frame far past 65,535 vertices (a long served text) keeps every quad, in order, with
// indices that reach each one; the texture runs still split where the texture changes.
TEST(SpriteBatchTest, AFrameKeepsEveryQuadPastSixteenBitIndices) {
    engine::SpriteBatch batch;
    const auto picture = engine::Texture::Make(engine::Bitmap{}, engine::TextureFilter::Nearest);
    constexpr int QUADS = 20'000;
    for (int i = 0; i < QUADS; ++i) {
        if (i == QUADS - 1) batch.SetTexture(picture.get());
        batch.AddQuad({static_cast<float>(i), 0, 1, 1}, {0, 0, 1, 1}, glm::vec4(1.0f));
    }
    ASSERT_EQ(batch.Vertices().size(), 4u * QUADS);
    ASSERT_EQ(batch.Indices().size(), 6u * QUADS);
    EXPECT_EQ(batch.Vertices().back().position.x, static_cast<float>(QUADS));
    const std::uint32_t last = 4 * QUADS - 1;
    EXPECT_EQ(batch.Indices()[6 * QUADS - 1], last);
    for (std::uint32_t index : batch.Indices()) ASSERT_LE(index, last);
    ASSERT_EQ(batch.Commands().size(), 2u);
    EXPECT_EQ(batch.Commands()[0].indexCount, 6u * (QUADS - 1));
    EXPECT_EQ(batch.Commands()[1].firstIndex, 6u * (QUADS - 1));
    EXPECT_EQ(batch.Commands()[1].texture, picture.get());
}

}  // namespace
