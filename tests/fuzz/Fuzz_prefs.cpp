// The settings store: whatever the file holds, load -> save -> reload gives the same values.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzFolder.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/Prefs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::LogCapture quiet;  // the log lines of bad files are expected here
    const auto file = fuzz::FreshFolder() / "settings.json";
    fuzz::Plant(file, std::string_view(reinterpret_cast<const char*>(data), size));
    engine::Prefs first(file);
    if (first.Detached()) __builtin_trap();  // a regular file is always read
    first.SetInt("fuzz-written", 1);
    first.Save();
    if (first.Dirty()) __builtin_trap();
    const engine::Prefs again(file);
    if (again.ToJson() != first.ToJson()) __builtin_trap();
    return 0;
}
