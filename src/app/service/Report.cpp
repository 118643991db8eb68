/*
 * Works stored events out into per-level, per-place and return figures, and draws those as one
 * HTML page. BuildFunnel makes a single pass over the events, gathering sets of devices and days,
 * and then derives the shares and medians from them. It takes the first start and first completion
 * it meets, so the events must come oldest first, as the store's ReadEvents gives them. ReportHtml
 * turns the finished figures into lists of bars, and BarChart draws each list as SVG. A figure of
 * -1 stands for "none" between the two halves.
 */
#include "app/service/Report.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <set>

namespace service {

namespace {

// Seconds in a day; dividing a time by it gives the UTC day number since 1970, so 86399 is day 0
// and 86400 day 1.
constexpr long long DAY = 86400;

// Takes a copy because it sorts. For 10, 3, 9, 4 the middle pair is 4 and 9, giving 6.5; an empty
// list gives -1, which ReportHtml leaves off its chart.
double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Works for element text and for quoted attributes, as both kinds of quote are replaced. It goes
// through the input once, so the & of an entity it has just written is not escaped again: a<b
// becomes a&lt;b.
std::string Escape(const std::string& s) {
    std::string out;
    for (const char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The inner {} takes the precision from the second argument, so 33.333 with 1 decimal gives
// "33.3".
std::string Number(double v, int decimals) {
    return decimals == 0 ? fmt::format("{:.0f}", v) : fmt::format("{:.{}f}", v, decimals);
}

struct Bar {
    std::string label;
    double value;
    std::string shown;  // the figure as printed
};

// A horizontal bar chart: one row a bar, its label on the left and its figure at its end.
std::string BarChart(const std::string& id, const std::string& title, const std::vector<Bar>& bars,
                     const std::string& colour) {
    // All in SVG units. The total width is 190 + 420 + 90 = 700, the last 90 leaving room for the
    // figure after the longest bar.
    const int rowHeight = 26, labelWidth = 190, barWidth = 420, top = 34;
    // Counts at least one row, so an empty chart has room for its "no events yet" line: 34 + 26 +
    // 10 = 70, against 122 for three bars.
    const int height = top + rowHeight * static_cast<int>(std::max<std::size_t>(bars.size(), 1)) + 10;
    // Starts at 0, so with no value above it the widths below are set to 0 without dividing.
    double max = 0;
    for (const auto& b : bars) max = std::max(max, b.value);
    std::string svg = fmt::format(
        R"(<svg id="{}" class="chart" role="img" aria-label="{}" viewBox="0 0 {} {}" width="{}" height="{}">)"
        R"(<text class="title" x="0" y="20">{}</text>)",
        id, Escape(title), labelWidth + barWidth + 90, height, labelWidth + barWidth + 90, height, Escape(title));
    if (bars.empty()) svg += fmt::format(R"(<text class="none" x="0" y="{}">no events yet</text>)", top + 16);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const Bar& b = bars[i];
        const int y = top + static_cast<int>(i) * rowHeight;
        // Scaled to the largest value: 5 where the largest is 20 gives 105 of the 420 units, and
        // the figure then starts at 190 + 105 + 6 = 301. The rectangle is drawn at least 1 wide,
        // so a zero still shows.
        const double w = max > 0 ? b.value / max * barWidth : 0;
        svg += fmt::format(
            R"(<g class="bar" data-label="{0}" data-value="{1}"><text class="label" x="{2}" y="{3}" text-anchor="end">{0}</text>)"
            R"(<rect x="{4}" y="{5}" width="{6:.1f}" height="{7}" rx="3" fill="{8}"/>)"
            R"(<text class="figure" x="{9:.1f}" y="{3}">{1}</text></g>)",
            Escape(b.label), Escape(b.shown), labelWidth - 8, y + 17, labelWidth, y + 4, std::max(w, 1.0),
            rowHeight - 8, colour, labelWidth + w + 6);
    }
    return svg + "</svg>";
}

}  // namespace

Funnel BuildFunnel(const std::vector<EventRow>& events) {
    Funnel f;
    f.events = static_cast<long long>(events.size());
    std::set<std::string> devices;
    std::map<int, std::set<std::string>> started, completed;
    // Keyed by device and level, as one device plays many levels and a completion must find its
    // own start.
    std::map<std::pair<std::string, int>, long long> startedAt;  // first start of a level by a device
    std::map<int, std::vector<double>> seconds;
    std::map<int, long long> hints;
    std::map<std::string, Funnel::AdPlace> places;
    std::map<std::string, std::set<std::string>> placePlayers;
    std::map<std::string, std::set<long long>> days;
    long long last = 0;
    for (const auto& e : events) {
        devices.insert(e.deviceId);
        days[e.deviceId].insert(e.sentAt / DAY);
        last = std::max(last, e.sentAt);
        const int level = static_cast<int>(e.level);
        if (e.name == "level_started") {
            started[level].insert(e.deviceId);
            // try_emplace keeps the earlier time, so a restart does not move it: starts at 100 and
            // 160 with a completion at 220 count as 120 seconds.
            startedAt.try_emplace({e.deviceId, level}, e.sentAt);
        } else if (e.name == "level_completed") {
            // insert tells whether the device is new to this level's set, so later completions by
            // the same device add no second time.
            if (completed[level].insert(e.deviceId).second) {
                const auto it = startedAt.find({e.deviceId, level});
                // A completion without an earlier start, or dated before it by the device's clock,
                // counts as completed but gives no time.
                if (it != startedAt.end() && e.sentAt >= it->second)
                    seconds[level].push_back(static_cast<double>(e.sentAt - it->second));
            }
        } else if (e.name == "hint_used") {
            ++hints[level];
        } else if (e.name == "interstitial_tag" || e.name == "rewarded_tag") {
            // One entry per place for both kinds of ad; the device set beside it keeps repeated
            // impressions from raising the number of players.
            auto& p = places[e.value];
            p.place = e.value;
            ++(e.name == "interstitial_tag" ? p.interstitials : p.rewarded);
            placePlayers[e.value].insert(e.deviceId);
        }
    }
    f.players = static_cast<long long>(devices.size());
    // Goes over the levels that some device started, in rising order. A level known just from
    // completions or hints gets no entry.
    for (const auto& [level, who] : started) {
        Funnel::Level l;
        l.level = level;
        l.players = static_cast<long long>(who.size());
        l.completed = completed.count(level) ? static_cast<long long>(completed[level].size()) : 0;
        const auto next = started.find(level + 1);
        const double onward = next == started.end() ? 0 : static_cast<double>(next->second.size());
        // Compares the two counts of starters: 10 on level 3 and 7 on level 4 give 0.3. If nobody
        // started the next number the share is 0, not 1, so the last level does not look
        // abandoned. More starters on the next level would give a negative share, held at 0.
        l.dropOff =
            l.players > 0 && next != started.end() ? std::max(0.0, 1.0 - onward / static_cast<double>(l.players)) : 0;
        // The index operator makes an empty list for a level without times, and Median turns that
        // into -1.
        l.medianSeconds = Median(seconds[level]);
        // Counts hint events, not devices, so one player's four hints among two players give 2.0.
        l.hintsPerPlayer = l.players > 0 ? static_cast<double>(hints[level]) / static_cast<double>(l.players) : 0;
        f.levels.push_back(l);
    }
    for (auto& [name, p] : places) {
        p.players = static_cast<long long>(placePlayers[name].size());
        p.takeRate = f.players > 0 ? static_cast<double>(p.players) / static_cast<double>(f.players) : 0;
        f.places.push_back(p);
    }
    // Return on day 1 and day 7, among the devices whose first day is far enough back.
    long long one = 0, oneOf = 0, seven = 0, sevenOf = 0;
    for (const auto& [device, seen] : days) {
        // The set is ordered, so its first element is the device's earliest day.
        const long long first = *seen.begin();
        // With the last event on day 107, a device first seen on day 100 counts for both figures,
        // one from day 101 for day 1 alone. It has returned if it was seen on exactly day 101 or
        // day 107; activity on day 106 does not count for day 7.
        if (first + 1 <= last / DAY) {
            ++oneOf;
            one += seen.count(first + 1) ? 1 : 0;
        }
        if (first + 7 <= last / DAY) {
            ++sevenOf;
            seven += seen.count(first + 7) ? 1 : 0;
        }
    }
    // With no device old enough the figure keeps its -1, which the page shows as "n/a".
    if (oneOf) f.dayOneReturn = static_cast<double>(one) / static_cast<double>(oneOf);
    if (sevenOf) f.daySevenReturn = static_cast<double>(seven) / static_cast<double>(sevenOf);
    return f;
}

std::string ReportHtml(const Funnel& f, const std::string& storeName) {
    std::vector<Bar> players, drop, medians, hintBars, interstitials, rewarded, take, retention;
    for (const auto& l : f.levels) {
        const std::string name = fmt::format("level {}", l.level);
        players.push_back({name, static_cast<double>(l.players), Number(static_cast<double>(l.players), 0)});
        drop.push_back({name, l.dropOff * 100, Number(l.dropOff * 100, 1) + "%"});
        // A level without a median gets no bar here, though it keeps its row in the other level
        // charts.
        if (l.medianSeconds >= 0) medians.push_back({name, l.medianSeconds, Number(l.medianSeconds, 1) + " s"});
        hintBars.push_back({name, l.hintsPerPlayer, Number(l.hintsPerPlayer, 2)});
    }
    for (const auto& p : f.places) {
        // A place appears in a chart of impressions if it has some of that kind, while the take
        // rate below lists it regardless.
        if (p.interstitials)
            interstitials.push_back(
                {p.place, static_cast<double>(p.interstitials), Number(static_cast<double>(p.interstitials), 0)});
        if (p.rewarded)
            rewarded.push_back({p.place, static_cast<double>(p.rewarded), Number(static_cast<double>(p.rewarded), 0)});
        take.push_back({p.place, p.takeRate * 100, Number(p.takeRate * 100, 1) + "%"});
    }
    // -1 becomes "n/a" as the printed figure, while the bar's value is held at 0 so its width
    // cannot be negative.
    auto share = [](double v) { return v < 0 ? std::string("n/a") : Number(v * 100, 1) + "%"; };
    retention.push_back({"day 1", std::max(0.0, f.dayOneReturn * 100), share(f.dayOneReturn)});
    retention.push_back({"day 7", std::max(0.0, f.daySevenReturn * 100), share(f.daySevenReturn)});

    // Appended as it stands, not passed through fmt::format, so the braces of the CSS need no
    // doubling.
    std::string html = R"(<!doctype html>
<html lang="en"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width,initial-scale=1">
<title>Tumbletile: players and levels</title>
<style>
body{font:15px/1.4 system-ui,sans-serif;margin:24px;color:#222;background:#f6f5f2}
h1{font-size:22px;margin:0 0 4px}p.meta{color:#666;margin:0 0 20px}
section{background:#fff;border-radius:10px;padding:14px 18px;margin:0 0 16px;box-shadow:0 1px 3px #0002;max-width:720px}
svg.chart{max-width:100%;height:auto;display:block}svg text{font:13px system-ui,sans-serif;fill:#333}
svg text.title{font-weight:600;font-size:15px}svg text.figure{font-variant-numeric:tabular-nums}
p.note{color:#666;font-size:13px;margin:6px 0 0}
</style></head><body>
)";
    html += fmt::format(R"(<h1>Players and levels</h1><p class="meta">{} players, {} events, from {}</p>)", f.players,
                        f.events, Escape(storeName));
    html += "<section>" + BarChart("players", "Players reaching each level", players, "#3b82c4") + "</section>\n";
    html += "<section>" + BarChart("dropoff", "Drop-off before the next level", drop, "#d9534f") +
            "<p class=\"note\">share of a level's players who never started the next one</p></section>\n";
    html += "<section>" + BarChart("seconds", "Median seconds to complete", medians, "#5cb85c") + "</section>\n";
    html += "<section>" + BarChart("hints", "Hints per player", hintBars, "#f0ad4e") + "</section>\n";
    html += "<section>" + BarChart("interstitials", "Interstitial impressions per place", interstitials, "#8e6cc4") +
            "</section>\n";
    html += "<section>" + BarChart("rewarded", "Rewarded impressions per place", rewarded, "#2aa198") + "</section>\n";
    html += "<section>" + BarChart("takerate", "Take rate per place", take, "#6c757d") +
            "<p class=\"note\">share of all players who watched at least one ad there</p></section>\n";
    html +=
        "<section>" + BarChart("retention", "Return on day 1 and day 7", retention, "#b58900") +
        "<p class=\"note\">among the players first seen at least that many days before the last event</p></section>\n";
    return html + "</body></html>\n";
}

}  // namespace service
