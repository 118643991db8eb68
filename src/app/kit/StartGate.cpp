/*
 * Filters the page's start options one at a time: Pass returns a value or withholds it, and notes
 * what NeedsTrialStore, AnyPassed and ReportIgnored tell later, so those are asked after the last
 * Pass.
 */
#include "app/kit/StartGate.hpp"

#include "app/kit/StartOptionTable.hpp"
#include "engine/core/Log.hpp"

namespace app {

std::optional<std::string> StartGate::Pass(std::string_view name, std::optional<std::string> value) {
    // An absent option leaves no trace in the flags or the ignored list.
    if (!value) return value;
    const StartOption* option = FindStartOption(name);
    if (!option || !option->Has(CHANGES_GAME)) return value;
    if (!loopbackPage_) {
        ignored_.push_back("?" + std::string(name));
        return std::nullopt;
    }
    if (option->Has(WRITES_PROGRESS) && !freshStore_) trial_ = true;
    passed_ = true;
    return value;
}

void StartGate::ReportIgnored() const {
    if (ignored_.empty()) return;
    std::string list;
    for (const auto& name : ignored_) list += (list.empty() ? "" : ", ") + name;
    engine::Log::Warningf(
        "start options ignored: {}; only a page served from this machine takes options that "
        "change the game",
        list);
}

}  // namespace app
