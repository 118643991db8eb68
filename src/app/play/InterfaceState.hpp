#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/Scene.hpp"

namespace app {

// What tools and tests read of the interface: {"scene","screen","inTransition",
// "screenQueue","popup","popupQueue","allowMove","fadeActive","popupInTransition",
// "coinCopies"}; screen "None" and popup null when there is none.
nlohmann::json InterfaceState(const engine::Scene& scene);

}  // namespace app
