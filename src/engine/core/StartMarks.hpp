#pragma once
// Where the time before the first frame goes: named moments of the start-up, taken on the
// steady clock (on a page that clock is the page's own, counted from navigation), kept in
// a fixed table so taking one never allocates, and read out once the first frame is shown.
#include <string>
#include <string_view>

namespace engine {

class StartMarks {
public:
    static constexpr int CAPACITY = 48;

    // Records `name` (a string that outlives the program: a literal) at the current time.
    // Marks past the table's size are dropped.
    static void Mark(const char* name);
    // Milliseconds on the steady clock.
    static double Now();
    // "name +12.3" for each mark, the time since the mark before it (the first since `origin`),
    // then "total" since `origin` (a negative origin: the first mark); empty when nothing
    // was marked.
    static std::string Text(double origin);
    // [["name", at], ...] with the absolute times in milliseconds.
    static std::string Json();
    static void Clear();
};

}  // namespace engine
