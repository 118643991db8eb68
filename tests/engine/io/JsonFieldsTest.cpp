#include <gtest/gtest.h>

#include <map>

#include "engine/io/JsonFields.hpp"

namespace engine {
namespace {

// Fields stay in the order given (not sorted), values are written as json writes them, and
// the text reads back as the same object.
TEST(JsonFieldsTest, KeepsTheOrderAndReadsBack) {
    const std::map<std::string, long long> counts = {{"b", 2}, {"a", -1}};
    const std::string text = OrderedJsonObject({{"zeta", "q\"uote\n"}, {"alpha", true}, {"mid", counts}, {"n", 1.5}});
    EXPECT_EQ(text, R"({"zeta":"q\"uote\n","alpha":true,"mid":{"a":-1,"b":2},"n":1.5})");
    const auto back = nlohmann::json::parse(text);
    EXPECT_EQ(back["zeta"], "q\"uote\n");
    EXPECT_EQ(back["mid"]["b"], 2);
    EXPECT_EQ(OrderedJsonObject({}), "{}");
}

}  // namespace
}  // namespace engine
