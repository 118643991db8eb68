#pragma once
#include <functional>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/ComponentHandle.hpp"
#include "engine/routine/Routines.hpp"

namespace engine {
class Image;
}

namespace game {

// The start-up scene's only screen: its fill follows the publisher kit's start, then it
// loads the game scene. A kit that never reports ready holds it for at most
// MAX_WAIT_SECONDS; the game then starts anyway and ads stay off until the kit is ready.
// `held` holds it too while it says so (a page whose levels are still on their way), within
// the same limit; the game then starts with what it has.
class LoadingScreen : public engine::ComponentOf<LoadingScreen> {
public:
    static constexpr std::string_view MAIN_SCENE = "Main";
    static constexpr float MAX_WAIT_SECONDS = 8.0f;

    engine::ComponentHandle<engine::Image> loading;
    engine::RoutineHandle loadingRoutine;
    float maxWaitSeconds = MAX_WAIT_SECONDS;
    std::function<bool()> held;

protected:
    void Start() override;

private:
    void SetFill() const;
    bool Held() const;
};

}  // namespace game
