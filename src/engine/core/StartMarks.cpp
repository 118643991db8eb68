/*
 * Keeps a process-wide table of named times and turns it into text. Mark claims a slot by raising
 * an atomic counter and then fills it; Text and Json read the slots below that counter, and Clear
 * only sets it back to zero, leaving old entries to be overwritten.
 */
#include "engine/core/StartMarks.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>

namespace engine {
namespace {

struct StartMark {
    const char* name;
    double at;
};

struct StartTable {
    StartMark marks[StartMarks::CAPACITY];
    std::atomic<int> count{0};  // the window's thread and a preparing one mark side by side
};

StartTable& MarkTable() {
    static StartTable table;
    return table;
}

}  // namespace

double StartMarks::Now() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void StartMarks::Mark(const char* name) {
    StartTable& t = MarkTable();
    // fetch_add returns a different slot to each of two threads marking at once.
    const int slot = t.count.fetch_add(1);
    if (slot >= StartMarks::CAPACITY) {
        // Pulls the counter back after a dropped mark, so it does not keep climbing.
        t.count = StartMarks::CAPACITY;
        return;
    }
    t.marks[slot] = {name, Now()};
}

std::string StartMarks::Text(double origin) {
    const StartTable& t = MarkTable();
    const int count = std::min(t.count.load(), StartMarks::CAPACITY);
    std::string text;
    char part[96];
    if (origin < 0) origin = count > 0 ? t.marks[0].at : 0;
    double previous = origin;
    for (int i = 0; i < count; ++i) {
        // With origin 2, marks a at 5 and b at 8.5 read "a +3.0, b +3.5; total 6.5 ms".
        std::snprintf(part, sizeof part, "%s%s +%.1f", text.empty() ? "" : ", ", t.marks[i].name,
                      t.marks[i].at - previous);
        text += part;
        previous = t.marks[i].at;
    }
    if (count > 0) {
        std::snprintf(part, sizeof part, "; total %.1f ms", previous - origin);
        text += part;
    }
    return text;
}

std::string StartMarks::Json() {
    const StartTable& t = MarkTable();
    const int count = std::min(t.count.load(), StartMarks::CAPACITY);
    std::string json = "[";
    char part[96];
    for (int i = 0; i < count; ++i) {
        std::snprintf(part, sizeof part, "%s[\"%s\",%.2f]", i ? "," : "", t.marks[i].name, t.marks[i].at);
        json += part;
    }
    return json + "]";
}

void StartMarks::Clear() {
    MarkTable().count = 0;
}

}  // namespace engine
