#include <gtest/gtest.h>

#include "engine/render/RenderQueue.hpp"

namespace engine {
namespace {

MeshInstance Tagged(float tag) {
    MeshInstance m{};
    m.model = glm::mat4(tag);
    return m;
}

TEST(RenderQueueTest, OneBatchPerMeshOpaqueFirstInSubmissionOrder) {
    RenderQueue q;
    q.Add(2, Tagged(1), true);
    q.Add(1, Tagged(2));
    q.Add(0, Tagged(3));
    q.Add(1, Tagged(4));
    q.Add(2, Tagged(5), true);
    q.Add(0, Tagged(6));
    q.Finish();
    ASSERT_EQ(q.Batches().size(), 3u);
    EXPECT_EQ(q.Batches()[0].mesh, 0);
    EXPECT_EQ(q.Batches()[1].mesh, 1);
    EXPECT_EQ(q.Batches()[2].mesh, 2);
    EXPECT_TRUE(q.Batches()[2].transparent);
    std::vector<float> order;
    for (auto& i : q.Instances()) order.push_back(i.model[0][0]);
    EXPECT_EQ(order, (std::vector<float>{3, 6, 2, 4, 1, 5}));
    EXPECT_EQ(q.Batches()[2].first, 4u);
    EXPECT_EQ(q.Batches()[2].count, 2u);
}

TEST(RenderQueueTest, ClearKeepsNothingFromTheLastFrame) {
    RenderQueue q;
    q.Add(0, Tagged(1));
    q.Finish();
    q.Clear();
    q.Add(3, Tagged(2));
    q.Finish();
    ASSERT_EQ(q.Batches().size(), 1u);
    EXPECT_EQ(q.Batches()[0].mesh, 3);
    EXPECT_EQ(q.Instances().size(), 1u);
}

}  // namespace
}  // namespace engine
