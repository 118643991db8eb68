#pragma once
#include <cstdint>

namespace app::soak {

// The game as the soak runs it: the real "Main" scene on the settings file in the data
// folder, at simulated time, playing each level's stored solution and buying a skin
// whenever the coins reach the price. Reports on stdout (see ChildReport) and never
// returns unless it is stuck.
int RunSoakChild(int price, std::uint64_t seed);

}  // namespace app::soak
