/*
 * Looks up and reads start options by their table rows. ReadStartArgument splits a command-line
 * argument into a row and its text; StartWhole, StartNumber and StartSwitch then convert that
 * text, with the row giving the number range. Nothing here changes the table, so pointers to its
 * rows stay valid for the whole run.
 */
#include "app/kit/StartOptionTable.hpp"

#include <fmt/format.h>

#include "app/kit/NumberOption.hpp"

namespace app {

const StartOption* FindStartOption(std::string_view name) {
    for (const auto& option : START_OPTIONS)
        if (option.name == name) return &option;
    return nullptr;
}

bool StartChoiceAllows(const StartOption& option, std::string_view word) {
    std::string_view rest = option.choices;
    while (!rest.empty()) {
        const std::size_t bar = rest.find('|');
        // Compares whole words, so "no" does not match "normal". For the last word `bar` is npos
        // and substr takes all that remains.
        if (rest.substr(0, bar) == word) return true;
        if (bar == std::string_view::npos) break;
        rest.remove_prefix(bar + 1);
    }
    return false;
}

std::optional<long long> StartWhole(const StartOption& option, std::string_view text, std::string_view shownAs) {
    return WholeNumberOption(shownAs, text, option.min, option.max);
}

std::optional<double> StartNumber(const StartOption& option, std::string_view text, std::string_view shownAs) {
    return NumberOption(shownAs, text, static_cast<double>(option.min), static_cast<double>(option.max));
}

std::optional<bool> StartSwitch(const StartOption&, std::string_view text, std::string_view shownAs) {
    return SwitchOption(shownAs, text);
}

std::optional<StartArgument> ReadStartArgument(const std::vector<std::string>& args, std::size_t& i) {
    const std::string_view arg = args[i];
    if (arg.rfind("--", 0) != 0) return std::nullopt;
    const std::size_t equals = arg.find('=');
    const StartOption* option =
        FindStartOption(arg.substr(2, equals == std::string_view::npos ? arg.npos : equals - 2));
    if (!option) return std::nullopt;
    if (equals != std::string_view::npos) return StartArgument{option, std::string(arg.substr(equals + 1))};
    // A bare switch never takes the next argument: in "--kit-hang 1" the "1" stays behind.
    if (option->kind == StartOptionKind::Switch) return StartArgument{option, "1"};
    // Leaves `i` as it was, so the caller still sees the option itself.
    if (i + 1 >= args.size()) return std::nullopt;
    return StartArgument{option, args[++i]};
}

std::string StartOptionsUsage(StartOptionFlag where) {
    std::string lines;
    for (const auto& option : START_OPTIONS) {
        if (!option.Has(where)) continue;
        std::string value;
        switch (option.kind) {
            case StartOptionKind::Whole:
            case StartOptionKind::Number:
                value = " N";
                break;
            case StartOptionKind::Choice:
                value = fmt::format("={}", option.choices);
                break;
            case StartOptionKind::Text:
                value = " VALUE";
                break;
            case StartOptionKind::Switch:
                break;
        }
        // Name and value share 40 columns: "level" has 5 letters, so its value is padded to 35. A
        // longer value pushes its meaning to the right.
        lines += fmt::format("  --{}{:<{}} {}\n", option.name, value, 40 - option.name.size(), option.meaning);
    }
    return lines;
}

}  // namespace app
