#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The one gate for the page's start options: a link someone sends must not steer or reset a
// player's game. A game-changing option (CHANGES_GAME in the start-option table,
// app/kit/StartOptionTable.hpp) is honoured only on a page served from this machine
// (a loopback host: the developer's own tests); elsewhere it is ignored, and everything
// ignored is said in one line. One that writes progress applies to a fresh store as it is;
// over a stored game it asks for a trial store instead (a copy that is never saved), so the
// stored game is never written over.
class StartGate {
public:
    StartGate(bool loopbackPage, bool freshStore) : loopbackPage_(loopbackPage), freshStore_(freshStore) {}

    // The option's value when the game may use it; options that do not change the game pass
    // unchanged.
    std::optional<std::string> Pass(std::string_view name, std::optional<std::string> value);
    // One log line naming every option ignored so far; none when nothing was.
    void ReportIgnored() const;
    // An option passed that would write over the stored game: play on a trial store.
    bool NeedsTrialStore() const { return trial_; }
    // Some game-changing option passed: a developer's page on this machine, which plays on a
    // trial store rather than wait when another tab holds the stored game.
    bool AnyPassed() const { return passed_; }

    const std::vector<std::string>& Ignored() const { return ignored_; }

private:
    bool loopbackPage_;
    bool freshStore_;
    bool trial_ = false;
    bool passed_ = false;
    std::vector<std::string> ignored_;  // "?level"
};

}  // namespace app
