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
    try {
        if (auto it = doc.find("idfv"); it != doc.end()) s.idfv = it->get<std::string>();
        if (auto it = doc.find("consetWasGranted"); it != doc.end()) s.consetWasGranted = it->get<bool>();
        if (auto it = doc.find("consentDeclined"); it != doc.end()) s.consentDeclined = it->get<bool>();
        if (auto it = doc.find("rateAppPopupWasShowed"); it != doc.end()) s.rateAppPopupWasShowed = it->get<bool>();
    } catch (const nlohmann::json::exception&) {
        engine::Log::Warningf("{}: a kit storage field has the wrong type, starting afresh", file.string());
        Storage fresh;
        fresh.path_ = file;
        return fresh;
    }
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
