#pragma once
// The desktop window's size: fitted to the screen's work area when it opens, and the size
// the player last gave it, kept in a small file of the data folder.
#include <filesystem>

namespace engine {

// A window or screen size in screen coordinates.
struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

// Smaller than this a window shows nothing usable; a remembered size never goes below it.
inline constexpr WindowSize MIN_WINDOW{240, 320};

// The size a window opens at in `workArea` (the screen without its panels): the remembered
// one when there is one, else a 9:16 portrait 85 % of the area's height (narrower when the
// area is too narrow for it). Never larger than the area.
WindowSize OpeningWindowSize(WindowSize remembered, WindowSize workArea);

// The size stored in `file` ({"width": w, "height": h}), or {0, 0} when there is none or it
// does not read (one log line names the file and the fault).
WindowSize LoadWindowSize(const std::filesystem::path& file);
// Stores `size` in `file`; false (and one log line) when it cannot.
bool SaveWindowSize(const std::filesystem::path& file, WindowSize size);

}  // namespace engine
