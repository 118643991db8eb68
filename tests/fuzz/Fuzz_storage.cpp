// The kit storage: whatever the file holds, load -> save -> reload gives the same document.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzFolder.hpp"
#include "engine/core/Log.hpp"
#include "game/publisher/Storage.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::LogCapture quiet;  // the log lines of bad files are expected here
    const auto file = fuzz::FreshFolder() / "publisher_storage.json";
    fuzz::Plant(file, std::string_view(reinterpret_cast<const char*>(data), size));
    game::Storage first = game::Storage::Load(file);
    if (first.detached()) __builtin_trap();
    first.save();
    const game::Storage again = game::Storage::Load(file);
    if (again.idfv != first.idfv || again.consetWasGranted != first.consetWasGranted ||
        again.rateAppPopupWasShowed != first.rateAppPopupWasShowed ||
        again.adsGroupPeriodEnds != first.adsGroupPeriodEnds ||
        again.adsGroupPeriodImpressions != first.adsGroupPeriodImpressions)
        __builtin_trap();
    return 0;
}
