/*
 * Dumps each key and value separately and joins them by hand, because a plain nlohmann::json
 * object would sort its keys.
 */
#include "engine/io/JsonFields.hpp"

namespace engine {

std::string OrderedJsonObject(std::initializer_list<JsonField> fields) {
    std::string out = "{";
    for (const JsonField& field : fields) {
        if (out.size() > 1) out += ',';
        out += nlohmann::json(field.first).dump();
        out += ':';
        out += field.second.dump();
    }
    out += '}';
    return out;
}

}  // namespace engine
