#include "game/publisher/Storage.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/io/FileStore.hpp"

namespace game {

Storage Storage::Load(const std::filesystem::path& file) {
    Storage s;
    s.path_ = file;
    const auto text = engine::Files().ReadFile(file);
    if (!text || text->empty()) return s;
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
        engine::Log::Warningf("{}: the kit storage is not a JSON object, starting afresh", file.string());
        return s;
    }
    try {
        if (auto it = doc.find("idfv"); it != doc.end()) s.idfv = it->get<std::string>();
        if (auto it = doc.find("consetWasGranted"); it != doc.end()) s.consetWasGranted = it->get<bool>();
        if (auto it = doc.find("rateAppPopupWasShowed"); it != doc.end()) s.rateAppPopupWasShowed = it->get<bool>();
        if (auto it = doc.find("adsGroupPeriodEnds"); it != doc.end())
            s.adsGroupPeriodEnds = it->get<std::map<std::string, int>>();
        if (auto it = doc.find("adsGroupPeriodImpressions"); it != doc.end())
            s.adsGroupPeriodImpressions = it->get<std::map<std::string, int>>();
    } catch (const nlohmann::json::exception&) {
        engine::Log::Warningf("{}: a kit storage field has the wrong type, starting afresh", file.string());
        Storage fresh;
        fresh.path_ = file;
        return fresh;
    }
    return s;
}

void Storage::save() const {
    if (path_.empty()) return;
    const nlohmann::ordered_json doc = {
        {"idfv", idfv},
        {"consetWasGranted", consetWasGranted},
        {"rateAppPopupWasShowed", rateAppPopupWasShowed},
        {"adsGroupPeriodEnds", adsGroupPeriodEnds},
        {"adsGroupPeriodImpressions", adsGroupPeriodImpressions},
    };
    if (!engine::Files().WriteFileAtomic(path_, doc.dump(2)))
        engine::Log::Warningf("{}: could not save the kit storage", path_.string());
}

}  // namespace game
