/*
 * Builds one JSON line per event and passes the same text to the log file and the delivery, each
 * of them optional. setContext has to come first, because trackEvent returns at once until the
 * device is known. The setters change fields that later lines copy; lines already built keep their
 * old values.
 */
#include "game/publisher/KitAnalytics.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/core/RecentList.hpp"
#include "engine/io/FileStore.hpp"
#include "engine/io/JsonFields.hpp"
#include "game/publisher/AnalyticsDelivery.hpp"
#include "game/publisher/KitClock.hpp"

namespace game {

KitAnalytics::KitAnalytics(const KitClock& clock, std::filesystem::path file, long long maxBytes)
    : clock_(clock), file_(std::move(file)), maxBytes_(maxBytes) {}

// Replaces the whole device record, so a call after forgetIdentifiers restores whatever
// identifiers it is given.
void KitAnalytics::setContext(std::string appKey, RuntimeInfo device) {
    appKey_ = std::move(appKey);
    device_ = std::move(device);
    knowsDevice_ = true;
}

void KitAnalytics::trackEvent(const std::string& name, std::vector<AnalyticsValue> values) {
    if (!knowsDevice_) return;
    auto out = nlohmann::json::array();
    // Each value keeps its own JSON type: 3 and "en" become [3,"en"].
    for (auto& v : values) std::visit([&](auto& x) { out.push_back(x); }, v);
    const std::string line = engine::OrderedJsonObject({
        {"time", clock_.currentTimestamp()},
        {"event", name},
        {"values", std::move(out)},
        {"appKey", appKey_},
        {"idfa", device_.idfa},
        {"idfv", device_.idfv},
        {"os", device_.deviceOs},
        {"model", device_.deviceModel},
        {"version", device_.version},
        {"segment", segment_},
        {"level", level_},
        {"currency1", 0},
        {"currency2", 0},
    });
    engine::PushRecent(sent_, std::string(name), KEPT_NAMES);
    if (!file_.empty()) Append(line);
    if (delivery_) delivery_->Add(line);
}

void KitAnalytics::Append(const std::string& line) {
    engine::IFileStore& files = engine::Files();
    const auto size = files.FileSize(file_);
    // The 1 is the newline. With a cap of 1000, a 950-byte log and a 50-byte line make 1001, so
    // the log moves first; a log without a size skips this.
    if (size && static_cast<long long>(*size + line.size() + 1) > maxBytes_)
        files.MoveAside(file_, ".1", engine::AsideMode::Replace);
    if (!files.AppendToFile(file_, line + '\n') && !writeFailed_) {
        writeFailed_ = true;
        engine::Log::Warningf("{}: could not write analytics events", file_.string());
    }
}

}  // namespace game
