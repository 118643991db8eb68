#pragma once
// A JSON object written with its fields in the order given (documents whose readers expect
// a field order), through the one json type the game builds: no second, ordered one.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

using JsonField = std::pair<std::string_view, nlohmann::json>;

// Compact, as nlohmann::json::dump() writes it; text that is not UTF-8 is refused the same way.
std::string OrderedJsonObject(std::initializer_list<JsonField> fields);

}  // namespace engine
