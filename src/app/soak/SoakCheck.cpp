/*
 * Turns a killed game's printed lines and its settings file into plain values and checks them
 * against the previous snapshot. ParseReport and ReadStore gather the evidence, and CheckKill
 * compares the store before and after with the report in between. A change is saved before it is
 * printed, so the store may run ahead of the report by one reward and one buy, but may not lag
 * behind it. CheckKill collects its faults as text, so one kill can show several.
 */
#include "app/soak/SoakCheck.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <numeric>
#include <set>
#include <sstream>

#include "engine/core/Log.hpp"
#include "engine/prefs/Prefs.hpp"
#include "game/progress/StoredKeys.hpp"

namespace app::soak {

using namespace game;

ChildReport ParseReport(std::string_view text) {
    ChildReport report;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string what;
        words >> what;
        if (what == "ready") {
            report.ready = true;
        } else if (what == "coins") {
            long long previous = 0, now = 0;
            // A missing or non-numeric amount makes the extraction fail, and the line then counts
            // as unknown. "coins 50 70" gives a reward of 20, "coins 70 10" a spend of 60, and
            // equal amounts record nothing.
            if (words >> previous >> now) {
                if (now > previous) report.rewards.push_back(static_cast<int>(now - previous));
                if (now < previous) report.spends.push_back(static_cast<int>(previous - now));
                continue;
            }
            report.unknown.push_back(line);
        } else if (what == "bought") {
            std::string mesh;
            if (words >> mesh)
                report.bought.push_back(mesh);
            else
                report.unknown.push_back(line);
        } else if (!what.empty()) {
            report.unknown.push_back(line);
        }
    }
    return report;
}

std::optional<StoreSnapshot> ReadStore(const std::filesystem::path& file, const SoakRules& rules, std::string* fault) {
    StoreSnapshot s;
    s.owned = {rules.defaultSponge};
    std::error_code ec;
    // Tested before the store itself, because a store that was set aside may leave no file under
    // its own name and would then pass for a fresh install.
    if (std::filesystem::exists(file.string() + ".corrupt", ec)) {
        *fault = "the store was found damaged and set aside (" + file.string() + ".corrupt)";
        return std::nullopt;
    }
    // Without a file the snapshot keeps level 1, no coins, no chests and just the default skin.
    if (!std::filesystem::exists(file, ec)) return s;
    // The capture must exist before Prefs opens the file, since a logged warning or error is how a
    // failed open is noticed here.
    engine::LogCapture log;
    engine::Prefs prefs(file);
    if (log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error) > 0) {
        *fault = "the store does not open: " + log.Lines().front().text;
        return std::nullopt;
    }
    s.level = prefs.GetInt(keys::CURRENT_PLAYER_LEVEL.name, keys::CURRENT_PLAYER_LEVEL.defaultInt);
    s.coins = prefs.GetInt(keys::COINS.name, keys::COINS.defaultInt);
    s.chests = prefs.GetInt(keys::CHEST_OPENED_COUNT.name, keys::CHEST_OPENED_COUNT.defaultInt);
    const std::string owned = prefs.GetString(keys::UNLOCKED_SPONGES.name);
    if (prefs.HasKey(std::string(keys::UNLOCKED_SPONGES.name) + ".damaged")) {
        *fault = "the owned skins were found damaged";
        return std::nullopt;
    }
    if (!owned.empty()) {
        // With exceptions turned off, bad text yields a discarded value. The elements are checked
        // as well, because converting a non-string one to std::string would throw.
        const auto doc = nlohmann::json::parse(owned, nullptr, false);
        if (doc.is_discarded() || !doc.is_array() ||
            !std::all_of(doc.begin(), doc.end(), [](const nlohmann::json& v) { return v.is_string(); })) {
            *fault = "the owned skins are not a JSON list of names: " + owned;
            return std::nullopt;
        }
        s.owned = doc.get<std::vector<std::string>>();
    }
    return s;
}

std::vector<std::string> CheckKill(const StoreSnapshot& before, const StoreSnapshot& after, const ChildReport& report,
                                   const SoakRules& rules) {
    std::vector<std::string> faults;
    if (after.level < before.level)
        faults.push_back(fmt::format("the level went back from {} to {}", before.level, after.level));
    if (after.chests < before.chests)
        faults.push_back(fmt::format("the chest counter went back from {} to {}", before.chests, after.chests));
    if (after.coins < 0) faults.push_back(fmt::format("the coins are negative ({})", after.coins));

    // The size test must come first, as std::equal reads as many elements from the new list as the
    // old one holds. The count and order checks further down only make sense when the old skins
    // are still in front.
    const bool keepsEarlier = after.owned.size() >= before.owned.size() &&
                              std::equal(before.owned.begin(), before.owned.end(), after.owned.begin());
    if (!keepsEarlier) faults.push_back(fmt::format("owned skins were lost: {} became {}", before.owned, after.owned));
    if (after.owned.empty() || after.owned.front() != rules.defaultSponge)
        faults.push_back(fmt::format("the owned skins do not start with the default skin: {}", after.owned));
    if (std::set<std::string>(after.owned.begin(), after.owned.end()).size() != after.owned.size())
        faults.push_back(fmt::format("a skin is owned twice: {}", after.owned));
    for (const auto& mesh : after.owned)
        if (std::find(rules.catalogue.begin(), rules.catalogue.end(), mesh) == rules.catalogue.end())
            faults.push_back("an owned skin is not in the catalogue: " + mesh);

    // Every buy the game reported was saved; at most one more may have been saved just
    // before the kill, too late to be reported.
    const long long gained = static_cast<long long>(after.owned.size()) - static_cast<long long>(before.owned.size());
    const auto reported = static_cast<long long>(report.bought.size());
    if (keepsEarlier) {
        // With 3 skins before and 2 reported buys, 5 or 6 skins afterwards pass; 4 means a
        // reported buy is missing, 7 that more than one went unreported.
        if (gained < reported || gained > reported + 1)
            faults.push_back(fmt::format("{} skins were reported bought but {} were stored", reported, gained));
        // New skins are appended, so reported buy i belongs at index before.owned.size() + i. The
        // second condition stops the loop when fewer skins were stored than reported.
        for (std::size_t i = 0; i < report.bought.size() && before.owned.size() + i < after.owned.size(); ++i)
            if (after.owned[before.owned.size() + i] != report.bought[i])
                faults.push_back(
                    fmt::format("bought {} but stored {}", report.bought[i], after.owned[before.owned.size() + i]));
    }
    for (int spend : report.spends)
        if (spend != rules.price)
            faults.push_back(fmt::format("{} coins were spent, a skin costs {}", spend, rules.price));

    // Buying turns coins into skins: coins plus the price of every skin bought only grow,
    // by what the levels paid. One reward may have been saved but not reported.
    auto wealth = [&](const StoreSnapshot& s) {
        // The default skin was never paid for, hence the minus one. The product is taken in long
        // long so that a high price cannot overflow an int.
        return static_cast<long long>(s.coins) +
               static_cast<long long>(rules.price) * static_cast<long long>(s.owned.size() - 1);
    };
    // Example at price 60: 50 coins and 1 skin, then a reward of 20 and one buy, leave 10 coins
    // and 2 skins. Wealth goes from 50 to 70, so the growth of 20 equals what was earned.
    const long long growth = wealth(after) - wealth(before);
    const long long earned = std::accumulate(report.rewards.begin(), report.rewards.end(), 0LL);
    if (growth < earned || growth > earned + rules.maxLevelReward)
        faults.push_back(fmt::format(
            "coins and skins do not match what was paid: the levels paid {} (+ up to {} unreported) "
            "but coins + skins grew by {} (coins {} -> {}, skins {} -> {})",
            earned, rules.maxLevelReward, growth, before.coins, after.coins, before.owned.size(), after.owned.size()));
    for (const auto& line : report.unknown) faults.push_back("the game printed an unexpected line: " + line);
    return faults;
}

}  // namespace app::soak
