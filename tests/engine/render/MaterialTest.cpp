#include <gtest/gtest.h>

#include "engine/render/Material.hpp"

namespace engine {
namespace {

// The drawn colours follow every change of the named ones, with "_Color" standing in for a
// slot that is not set and white when neither is.
TEST(MaterialSlots, FollowTheNamedColours) {
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 0.5f}, clear{0, 0, 0, 0}, white{1, 1, 1, 1};
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, Color>> sets;
        std::array<Color, 4> slots;
        float alpha;
    };
    const Case cases[] = {
        {"nothing set", {}, {white, white, white, white}, 1.0f},
        {"only the base colour", {{"_Color", blue}}, {blue, blue, blue, blue}, 0.5f},
        {"a slot over the base", {{"_Color", blue}, {"_FrontColor", red}}, {blue, red, blue, blue}, 1.0f},
        {"the base set after a slot", {{"_RimColor", red}, {"_Color", clear}}, {clear, clear, clear, red}, 1.0f},
        {"a slot changed twice", {{"_TopColor", red}, {"_TopColor", clear}}, {clear, white, white, white}, 1.0f},
        {"every slot cleared",
         {{"_TopColor", clear}, {"_FrontColor", clear}, {"_RightColor", clear}, {"_RimColor", clear}},
         {clear, clear, clear, clear},
         0.0f},
        {"other names change nothing", {{"_Tint", red}}, {white, white, white, white}, 1.0f},
    };
    for (const Case& c : cases) {
        Material m("m");
        for (const auto& [name, color] : c.sets) m.SetColor(name, color);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(m.SlotColors()[static_cast<std::size_t>(i)], c.slots[static_cast<std::size_t>(i)])
                << c.what << " slot " << i;
        EXPECT_EQ(m.SlotAlpha(), c.alpha) << c.what;
        const auto copy = m.Copy("copy");
        EXPECT_EQ(copy->SlotColors(), m.SlotColors()) << c.what << ": a copy draws the same";
    }
}

}  // namespace
}  // namespace engine
