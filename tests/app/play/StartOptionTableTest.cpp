// The one table of start options against its three readers: the desktop's command line, the
// page's parameters (both through SetPlayOption) and `./tumble play` (tools/web/play.sh).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "app/kit/StartOptionTable.hpp"
#include "app/play/PlayStartOption.hpp"
#include "engine/core/Log.hpp"
#include "game/publisher/DemoAdNetwork.hpp"

namespace {

struct PlayRun {
    int status;
    std::string out;
};

// tools/web/play.sh with these arguments, its standard output and exit status.
PlayRun Play(const std::string& env, const std::string& args) {
    // The script's path is relative, hence the cd first. The env text holds assignments or -u
    // switches and may be empty; the arguments are pasted in unquoted, so the shell splits them
    // into words. Standard error is dropped, which leaves only standard output to compare.
    const std::string command =
        "cd '" TUMBLE_ROOT "' && env " + env + " bash tools/web/play.sh " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    // The output is read to its end before pclose, so a script that prints more than a pipe holds
    // is not left waiting. Each read appends just the n bytes it got.
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    // pclose waits for the shell and returns a wait status, not the exit code itself; WEXITSTATUS
    // takes the code out of it.
    const int status = pclose(pipe);
    return {WEXITSTATUS(status), out};
}

// These spellings are compared with what play.sh prints for --options. A kind without a case here
// comes out as "?" and fails that comparison.
const char* KindName(app::StartOptionKind kind) {
    switch (kind) {
        case app::StartOptionKind::Whole:
            return "Whole";
        case app::StartOptionKind::Number:
            return "Number";
        case app::StartOptionKind::Switch:
            return "Switch";
        case app::StartOptionKind::Choice:
            return "Choice";
        case app::StartOptionKind::Text:
            return "Text";
    }
    return "?";
}

// A value each kind takes.
std::string Sample(const app::StartOption& option) {
    switch (option.kind) {
        case app::StartOptionKind::Whole:
            // The lower bound is the one number known to be in range for a Whole option, whatever
            // its limits are.
            return std::to_string(option.min);
        case app::StartOptionKind::Choice:
            // The choices are one string split by bars: "apply|never|auto" gives "apply". With a
            // single choice find returns npos and the whole string is taken.
            return std::string(option.choices.substr(0, option.choices.find('|')));
        case app::StartOptionKind::Text:
            return "x";
        default:
            // Number and Switch options both come here.
            return "1";
    }
}

TEST(StartOptionTableTest, EachNameOnceAndTheAdModesAreTheNetworks) {
    std::set<std::string_view> names;
    for (const auto& option : app::START_OPTIONS) {
        // insert reports false in second when the name is already in the set, which is how a
        // duplicate row shows up.
        EXPECT_TRUE(names.insert(option.name).second) << option.name;
        EXPECT_TRUE(option.Has(app::DESKTOP) || option.Has(app::PAGE)) << option.name;
        // An implication written as "not A or B": whatever writes progress must also be marked as
        // changing the game, while the reverse is not required.
        EXPECT_TRUE(!option.Has(app::WRITES_PROGRESS) || option.Has(app::CHANGES_GAME)) << option.name;
    }
    const app::StartOption& ads = *app::FindStartOption("ads");
    for (std::string_view mode : game::DemoAdNetwork::Settings::MODES) EXPECT_TRUE(app::StartChoiceAllows(ads, mode));
    EXPECT_FALSE(app::StartChoiceAllows(ads, "often"));
    // "norm" is the start of "normal". A plain substring search in the choices would let it
    // through, so this asks for a match of the whole word.
    EXPECT_FALSE(app::StartChoiceAllows(ads, "norm"));
}

// play.sh reads the table's rows itself: a row it cannot read would be an option it refuses.
TEST(StartOptionTableTest, PlayReadsEveryRowOfTheTable) {
    const PlayRun run = Play("", "--options");
    ASSERT_EQ(run.status, 0);
    // One line per row in table order: a desktop-only switch called x would read "x Switch 1 0".
    // The texts are compared whole, so order and spacing count too.
    std::string expected;
    for (const auto& option : app::START_OPTIONS)
        expected += std::string(option.name) + " " + KindName(option.kind) + " " +
                    (option.Has(app::DESKTOP) ? "1" : "0") + " " + (option.Has(app::PAGE) ? "1" : "0") + "\n";
    EXPECT_EQ(run.out, expected);
}

// Every option reaches the front end it is for, in either form; the other one refuses it.
TEST(StartOptionTableTest, PlayPassesEveryOptionToItsFrontEnd) {
    // Mixes "--coins 500" with "--kit-hang=1" and expects both forms to end up as name=value
    // pairs, joined in the order given. The backslashes are part of the printed text, where ? and
    // & stand escaped for the shell.
    const PlayRun page = Play("-u DISPLAY -u WAYLAND_DISPLAY", "--web --dry-run --coins 500 --picture 3 --kit-hang=1");
    ASSERT_EQ(page.status, 0);
    EXPECT_NE(page.out.find("--query \\?coins=500\\&picture=3\\&kit-hang=1"), std::string::npos) << page.out;
    for (const auto& option : app::START_OPTIONS) {
        SCOPED_TRACE(std::string(option.name));
        const std::string name(option.name), value = Sample(option);
        // "--name VALUE", or a switch alone (on).
        const std::string spaced = "--" + name + (option.kind == app::StartOptionKind::Switch ? "" : " " + value);
        // Neither run names a front end: without a display the script is expected to pick the
        // page, with DISPLAY set the desktop. The page run uses the spaced form and the desktop
        // run the "=" form, so both forms are tried.
        const PlayRun web = Play("-u DISPLAY -u WAYLAND_DISPLAY", "--dry-run " + spaced);
        const PlayRun desktop = Play("DISPLAY=:99", "--dry-run --" + name + "=" + value);
        if (option.Has(app::PAGE)) {
            EXPECT_EQ(web.status, 0);
            EXPECT_NE(web.out.find(name + "=" + value), std::string::npos) << web.out;
        } else {
            // Exit status 2 is the script's refusal, as opposed to 0 for a command it would run.
            EXPECT_EQ(web.status, 2) << web.out;
        }
        EXPECT_EQ(desktop.status, option.Has(app::DESKTOP) ? 0 : 2);
        if (option.Has(app::DESKTOP)) {
            EXPECT_NE(desktop.out.find("--" + name + "=" + value), std::string::npos) << desktop.out;
        }
    }
    EXPECT_EQ(Play("", "--web --dry-run --bogus=1").status, 2);
    // A switch may stand alone, but level needs a value, so a bare --level is refused like an
    // unknown name.
    EXPECT_EQ(Play("", "--web --dry-run --level").status, 2);
}

TEST(StartOptionTableTest, ACommandLineNamesAnOptionInEitherForm) {
    // ReadStartArgument leaves i on the last word it used and the caller steps past it.
    // "--level=3" uses word 0, so i becomes 1; "--coins" "50" uses words 1 and 2, so 3;
    // "--kit-hang" alone means "1" and gives 4; "--lang" takes the next word even though it looks
    // like a flag, giving 6, the plain word "level".
    const std::vector<std::string> args{"--level=3", "--coins", "50", "--kit-hang", "--lang", "--bogus", "level"};
    std::size_t i = 0;
    const struct {
        const char* name;
        const char* value;
        std::size_t next;
    } expected[] = {{"level", "3", 1}, {"coins", "50", 3}, {"kit-hang", "1", 4}, {"lang", "--bogus", 6}};
    for (const auto& e : expected) {
        const auto arg = app::ReadStartArgument(args, i);
        ASSERT_TRUE(arg) << e.name;
        EXPECT_EQ(arg->option->name, e.name);
        EXPECT_EQ(arg->value, e.value);
        EXPECT_EQ(++i, e.next);
    }
    EXPECT_FALSE(app::ReadStartArgument(args, i)) << "a word that is no flag";
    const std::vector<std::string> tail{"--seed"};
    std::size_t at = 0;
    EXPECT_FALSE(app::ReadStartArgument(tail, at)) << "a flag without its value";
}

// The desktop and the page set the same options the same way, bad values with one line each.
TEST(StartOptionTableTest, OptionsReachTheGameAndBadValuesKeepTheDefaults) {
    engine::LogCapture log;
    app::PlayOptions o;
    // The last argument is the option as the user wrote it, used as the label in messages; the
    // name without a prefix is what selects the option.
    EXPECT_TRUE(app::SetPlayOption(o, "coins", "500", "?coins"));
    EXPECT_TRUE(app::SetPlayOption(o, "picture", "3", "?picture"));
    EXPECT_TRUE(app::SetPlayOption(o, "level", "7", "--level"));
    EXPECT_TRUE(app::SetPlayOption(o, "kit-hang", "1", "?kit-hang"));
    EXPECT_TRUE(app::SetPlayOption(o, "ads", "slow", "?ads"));
    EXPECT_TRUE(app::SetPlayOption(o, "lang", "de", "?lang"));
    EXPECT_EQ(o.coins, 500);
    EXPECT_EQ(o.picture, 3);
    EXPECT_EQ(o.level, 7);
    EXPECT_TRUE(o.kit.kitHang);
    EXPECT_EQ(o.kit.ads, "slow");
    EXPECT_EQ(o.kit.language, "de");
    EXPECT_TRUE(log.Lines().empty());

    // A fresh set of options, so the checks at the end see defaults and not the values set above.
    app::PlayOptions d;
    const struct {
        const char* name;
        const char* value;
        const char* line;
    } bad[] = {
        {"coins", "1000000001", "?coins: \"1000000001\" is not a whole number from 0 to 1000000000; using the default"},
        {"level", "0", "?level: \"0\" is not a whole number from 1 to 1000000; using the default"},
        {"picture", "3x", "?picture: \"3x\" is not a whole number from 1 to 100000; using the default"},
        {"ads", "often", "?ads: \"often\" is not one of normal|fail|slow|none|noreward|silent; using the default"},
        {"gdpr", "maybe", "?gdpr: \"maybe\" is not one of apply|never|auto; using the default"},
    };
    for (const auto& c : bad) {
        engine::LogCapture one;
        // True means the name is known, even when its value is turned down; false is left for
        // names this function does not take, as the last two checks show.
        EXPECT_TRUE(app::SetPlayOption(d, c.name, c.value, std::string("?") + c.name));
        ASSERT_EQ(one.Lines().size(), 1u) << c.name;
        EXPECT_EQ(one.Lines()[0].text, c.line);
    }
    // The defaults lie outside what a user can enter: coins may be 0, so its default is -1, while
    // level and picture start at 1 and default to 0.
    EXPECT_EQ(d.coins, -1);
    EXPECT_EQ(d.level, 0);
    EXPECT_EQ(d.picture, 0);
    EXPECT_EQ(d.kit.ads, "normal");
    EXPECT_EQ(d.kit.gdpr, "auto");
    EXPECT_FALSE(app::SetPlayOption(d, "autoplay", "R", "--autoplay")) << "the desktop's own";
    EXPECT_FALSE(app::SetPlayOption(d, "bogus", "1", "?bogus"));
}

}  // namespace
