/*
 * Restarts the grace on each change: 0.4 s later still draws, 0.5 s later does not.
 */
#include "engine/render/DrawPacer.hpp"

namespace engine {

bool DrawPacer::Decide(bool changed, double now) {
    if (changed || invalid_) {
        lastChange_ = now;
        invalid_ = false;
    }
    const bool draw = now - lastChange_ < GRACE_SECONDS;
    if (draw) ++drawn_;
    return draw;
}

}  // namespace engine
