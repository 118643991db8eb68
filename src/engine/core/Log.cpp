/*
 * Routes each log message either to the innermost live LogCapture or to stderr. Captures form a
 * chain through their previous_ pointers, so they can be nested, and the counting methods search
 * only the lines their own capture received.
 */
#include "engine/core/Log.hpp"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
LogCapture* activeCapture = nullptr;
LogLevel minimumLevel = LogLevel::Info;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    // This comes before the level check, so a capture also receives messages below the minimum
    // level, and nothing it takes reaches stderr.
    if (activeCapture) {
        activeCapture->lines_.push_back({level, std::string(message)});
        return;
    }
    if (level < minimumLevel) return;
    // A string_view need not end in a null character, so the length is passed explicitly.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

void Log::SetMinimumLevel(LogLevel level) {
    minimumLevel = level;
}
LogLevel Log::MinimumLevel() {
    return minimumLevel;
}

LogCapture::LogCapture() : previous_(activeCapture) {
    activeCapture = this;
}
LogCapture::~LogCapture() {
    // Restoring the outer capture is correct only if captures end in the reverse order of their
    // creation, as scoped locals do.
    activeCapture = previous_;
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

}  // namespace engine
