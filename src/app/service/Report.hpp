#pragma once
#include <map>
#include <string>
#include <vector>

#include "app/service/EventBatch.hpp"

namespace service {

// The operator's figures, worked out from the stored events.
struct Funnel {
    struct Level {
        int level = 0;
        long long players = 0;      // devices that started it
        long long completed = 0;    // devices that completed it
        double dropOff = 0;         // share of its players who did not start the next level
        double medianSeconds = -1;  // from start to completion, over the devices that completed it; -1: none
        double hintsPerPlayer = 0;
    };
    struct AdPlace {
        std::string place;
        long long interstitials = 0;  // "interstitial_tag" events
        long long rewarded = 0;       // "rewarded_tag" events
        long long players = 0;        // devices with an impression there
        double takeRate = 0;          // players / all players
    };
    std::vector<Level> levels;
    std::vector<AdPlace> places;
    long long players = 0;
    long long events = 0;
    double dayOneReturn = -1;  // share of the devices seen first at least a day before the last event; -1: none
    double daySevenReturn = -1;
};

Funnel BuildFunnel(const std::vector<EventRow>& events);

// One self-contained HTML page with the funnel's charts, drawn as SVG; every bar carries its
// figure in data-value (and in its label), so a reader can check the page against a store.
std::string ReportHtml(const Funnel& funnel, const std::string& storeName);

}  // namespace service
