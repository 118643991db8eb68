#include "game/publisher/PublisherKit.hpp"

namespace game {

namespace {
struct KitState {
    PublisherGameConfig config;
    int level = 0;
    std::vector<std::string> events;
};
KitState& State() {
    static KitState state;
    return state;
}
void Track(const char* name, int level, const std::string& suffix) {
    State().level = level;
    State().events.push_back(std::string(name) + ":" + std::to_string(level) + suffix);
}
}  // namespace

PublisherGameConfig& PublisherKit::gameConfig() { return State().config; }

void PublisherKit::trackLevelStarted(int level) { Track("level_started", level, ""); }
void PublisherKit::trackLevelCompleted(int level, int score) { Track("level_completed", level, ":" + std::to_string(score)); }
void PublisherKit::trackLevelFailed(int level, int score) { Track("level_failed", level, ":" + std::to_string(score)); }

int PublisherKit::currentLevel() { return State().level; }
const std::vector<std::string>& PublisherKit::trackedEvents() { return State().events; }
void PublisherKit::ResetForTests() { State() = KitState{}; }

}  // namespace game
