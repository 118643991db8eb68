#include "game/publisher/Storage.hpp"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/io/CheckedNumber.hpp"
#include "engine/io/FileStore.hpp"
#include "engine/io/JsonFields.hpp"

namespace game {

namespace {

// Each entry through the checked conversion; a bad one is left out with one line.
template <typename T>
std::map<std::string, T> ReadCounts(const nlohmann::json& doc, const char* name, const std::string& where) {
    // The upper limit follows T, so 2147483648 is kept in a long long map but left out of an int
    // map instead of wrapping when cast.
    std::map<std::string, T> out;
    auto it = doc.find(name);
    if (it == doc.end()) return out;
    if (!it->is_object()) {
        engine::Log::Warningf("{}: \"{}\" is not an object; starting it afresh", where, name);
        return out;
    }
    for (auto& [key, v] : it->items()) {
        if (auto n = engine::WholeFromJson(v, 0, std::numeric_limits<T>::max()))
            out[key] = static_cast<T>(*n);
        else
            engine::Log::Warningf("{}: \"{}\".\"{}\" is {}, not a whole number from 0 to {}; left out", where, name,
                                  key, v.dump(), std::numeric_limits<T>::max());
    }
    return out;
}

template <typename T>
void ReadField(const nlohmann::json& doc, const char* name, bool (nlohmann::json::*isType)() const noexcept, T& out,
               const std::string& where) {
    auto it = doc.find(name);
    if (it == doc.end()) return;
    if (((*it).*isType)())
        out = it->get<T>();
    else
        engine::Log::Warningf("{}: \"{}\" is {} {}, of the wrong type; using its default", where, name,
                              it->is_array() || it->is_object() ? "an" : "a", it->type_name());
}

}  // namespace

Storage Storage::Load(const std::filesystem::path& file) {
    Storage s;
    s.path_ = file;
    engine::FileRead read = engine::Files().Read(file, engine::MAX_DATA_FILE_BYTES);
    if (read.fault == engine::ReadFault::Missing) return s;
    if (read.fault == engine::ReadFault::TooLarge) {
        // Read as damaged, but kept: moved aside under a name of its own.
        if (const auto aside = engine::Files().MoveAside(file, ".corrupt", engine::AsideMode::KeepOlder)) {
            engine::Log::Warningf("{}: the kit storage is too large ({}); kept as {}, starting afresh", file.string(),
                                  read.error, aside->filename().string());
            return s;
        }
    }
    if (!read.text) {
        // Unknown content (a folder, a pipe, no permission, too large): kept as it is.
        s.detached_ = true;
        engine::Log::Warningf("{}: cannot read the kit storage ({}); playing on without saving it", file.string(),
                              read.error);
        return s;
    }
    const std::string& text = *read.text;
    if (text.empty()) return s;
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        engine::Log::Warningf("{}: the kit storage is not a JSON object, starting afresh", file.string());
        return s;
    }
    // Each field on its own: a wrongly typed one keeps its default, with one line, and every
    // other field stands (the consent and the rating must not come back for one bad field).
    ReadField(doc, "idfv", &nlohmann::json::is_string, s.idfv, file.string());
    ReadField(doc, "consetWasGranted", &nlohmann::json::is_boolean, s.consetWasGranted, file.string());
    ReadField(doc, "consentDeclined", &nlohmann::json::is_boolean, s.consentDeclined, file.string());
    ReadField(doc, "rateAppPopupWasShowed", &nlohmann::json::is_boolean, s.rateAppPopupWasShowed, file.string());
    s.adsGroupPeriodEnds = ReadCounts<long long>(doc, "adsGroupPeriodEnds", file.string());
    s.adsGroupPeriodImpressions = ReadCounts<int>(doc, "adsGroupPeriodImpressions", file.string());
    return s;
}

void Storage::save() const {
    if (path_.empty() || detached_) return;
    const std::string doc = engine::OrderedJsonObject({
        {"idfv", idfv},
        {"consetWasGranted", consetWasGranted},
        {"consentDeclined", consentDeclined},
        {"rateAppPopupWasShowed", rateAppPopupWasShowed},
        {"adsGroupPeriodEnds", adsGroupPeriodEnds},
        {"adsGroupPeriodImpressions", adsGroupPeriodImpressions},
    });
    if (!engine::Files().WriteFileAtomic(path_, doc))
        engine::Log::Warningf("{}: could not save the kit storage", path_.string());
}

}  // namespace game
