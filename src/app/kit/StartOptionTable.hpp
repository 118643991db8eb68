#pragma once
// The one table of start options. The desktop reads them as flags (--name=VALUE or
// --name VALUE; a switch alone is on), the page as address parameters (?name=VALUE), and
// `./tumble play` (tools/web/play.sh) reads the rows below to pass each one on: keep one row a
// line, in the form the rows have, with the flags spelled out.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/progress/StoredKeys.hpp"

namespace app {

enum class StartOptionKind {
    Whole,   // a whole number from min to max
    Number,  // a number from min to max
    Switch,  // 1/true/yes or 0/false/no
    Choice,  // one of the words of `choices`
    Text,    // a path, an address, a language, moves
};

// Where an option is taken and what it does.
enum StartOptionFlag : unsigned {
    DESKTOP = 1,          // a flag of tumble-play
    PAGE = 2,             // a parameter of the page's address
    CHANGES_GAME = 4,     // the page takes it only when served from this machine (StartGate)
    WRITES_PROGRESS = 8,  // over a stored game the page plays on a trial copy
};

struct StartOption {
    std::string_view name;
    StartOptionKind kind;
    long long min = 0, max = 0;  // Whole and Number
    unsigned flags = 0;          // StartOptionFlag
    std::string_view choices;    // Choice: the words, "a|b|c"
    std::string_view meaning;    // one line for the usage texts

    bool Has(StartOptionFlag flag) const { return (flags & flag) != 0; }
};

// clang-format off
inline constexpr std::array START_OPTIONS{
    StartOption{"level", StartOptionKind::Whole, 1, game::MAX_PLAYER_LEVEL, DESKTOP | PAGE | CHANGES_GAME | WRITES_PROGRESS, "", "start at level N"},
    StartOption{"coins", StartOptionKind::Whole, 0, 1000000000, DESKTOP | PAGE | CHANGES_GAME | WRITES_PROGRESS, "", "a fresh store (no coins stored yet) starts with N coins"},
    StartOption{"picture", StartOptionKind::Whole, 1, 100000, DESKTOP | PAGE | CHANGES_GAME, "", "start on picture level N of the picture flow"},
    StartOption{"ads", StartOptionKind::Choice, 0, 0, DESKTOP | PAGE | CHANGES_GAME, "normal|fail|slow|none|noreward|silent", "the demo ad network's behaviour"},
    StartOption{"gdpr", StartOptionKind::Choice, 0, 0, DESKTOP | PAGE | CHANGES_GAME, "apply|never|auto", "whether the consent dialog applies"},
    StartOption{"seed", StartOptionKind::Whole, 0, 9223372036854775807, DESKTOP | PAGE | CHANGES_GAME, "", "the engine's random numbers (and the kit's and the demo ad network's)"},
    StartOption{"ad-seconds", StartOptionKind::Number, 0, 600, DESKTOP | PAGE | CHANGES_GAME, "", "the countdown of a full-screen demo ad"},
    StartOption{"kit-hang", StartOptionKind::Switch, 0, 0, DESKTOP | PAGE | CHANGES_GAME, "", "the kit never reports ready"},
    StartOption{"config-url", StartOptionKind::Text, 0, 0, DESKTOP | PAGE | CHANGES_GAME, "", "the kit's configuration service (on the page: plain http on this machine only)"},
    StartOption{"analytics-url", StartOptionKind::Text, 0, 0, DESKTOP | PAGE | CHANGES_GAME, "", "the analytics service's events address (on the page: plain http on this machine only)"},
    StartOption{"lang", StartOptionKind::Text, 0, 0, DESKTOP | PAGE, "", "the language to play in (else the device's)"},
    StartOption{"data", StartOptionKind::Text, 0, 0, DESKTOP, "", "the folder of the player's data"},
    StartOption{"state-file", StartOptionKind::Text, 0, 0, DESKTOP, "", "rewrite FILE with the state JSON whenever it changes"},
    StartOption{"autoplay", StartOptionKind::Text, 0, 0, DESKTOP, "", "feed the moves (R L U D) one by one once each roll is over"},
    StartOption{"screenshot", StartOptionKind::Text, 0, 0, DESKTOP, "", "write the frame after the last move as PNG and exit"},
    StartOption{"hold-ms", StartOptionKind::Whole, 0, 60000, DESKTOP, "", "with --screenshot: play on N ms more before the picture"},
    StartOption{"soak", StartOptionKind::Whole, 1, 86400, DESKTOP, "", "the game plays itself for N seconds, then exits"},
    StartOption{"soak-speed", StartOptionKind::Whole, 1, 16, DESKTOP, "", "with --soak: game time runs N times as fast (default 1)"},
    StartOption{"soak-curve", StartOptionKind::Text, 0, 0, DESKTOP, "", "with --soak: write the memory curve to FILE"},
};
// clang-format on

const StartOption* FindStartOption(std::string_view name);
// Whether a Choice option allows the word.
bool StartChoiceAllows(const StartOption& option, std::string_view word);

// The value of an option read by its row, through the one checked conversion (a number in
// its range, a switch as 1/0); otherwise one error line naming `shownAs` ("--level",
// "?level") and none, so the caller keeps its default.
std::optional<long long> StartWhole(const StartOption& option, std::string_view text, std::string_view shownAs);
std::optional<double> StartNumber(const StartOption& option, std::string_view text, std::string_view shownAs);
std::optional<bool> StartSwitch(const StartOption& option, std::string_view text, std::string_view shownAs);

// One start option of a command line at args[i]: "--name=VALUE", "--name VALUE" (i moves past
// the value) or a switch alone ("--kit-hang", on). None when args[i] names no option of the
// table, or one that needs a value and has none.
struct StartArgument {
    const StartOption* option = nullptr;
    std::string value;
};
std::optional<StartArgument> ReadStartArgument(const std::vector<std::string>& args, std::size_t& i);

// The usage lines of the options with this flag, "  --level N  start at level N".
std::string StartOptionsUsage(StartOptionFlag where);

}  // namespace app
