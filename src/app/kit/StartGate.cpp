/*
 * Filters the page's start options by looking each name up in GAME_CHANGING_OPTIONS, and gathers
 * in ignored_ the names it turned away for one later warning.
 */
#include "app/kit/StartGate.hpp"

#include "engine/core/Log.hpp"

namespace app {

std::optional<std::string> StartGate::Pass(std::string_view name, std::optional<std::string> value) {
    if (!value) return value;
    for (const auto& option : GAME_CHANGING_OPTIONS) {
        if (option.name != name) continue;
        if (!loopbackPage_) {
            ignored_.push_back("?" + std::string(name));
            return std::nullopt;
        }
        // "level" over a stored game asks for the trial store; "seed" does not, and neither does
        // "level" on a fresh store.
        if (option.writesProgress && !freshStore_) trial_ = true;
        passed_ = true;
        return value;
    }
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
