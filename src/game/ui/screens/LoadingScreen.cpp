/*
 * Runs a small state machine, one step per routine call, that mirrors the publisher kit's progress
 * in a fill image and then loads the main scene. Each call returns false to be called again and
 * true to finish. Readiness and the time limit both lead to the same load step.
 */
#include "game/ui/screens/LoadingScreen.hpp"

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Image.hpp"
#include "game/publisher/PublisherKit.hpp"

namespace game {

void LoadingScreen::SetFill() const {
    if (engine::Image* image = loading.Get()) image->SetFillAmount(PublisherKit::initializedProgress());
}

bool LoadingScreen::Held() const {
    // Calling an empty std::function throws, so an unset hook counts as not holding.
    return held && held();
}

void LoadingScreen::Start() {
    auto& routines = engine::Engine::Get().GetRoutines();
    // A leftover routine would otherwise run beside the new one and load the scene twice.
    routines.Stop(loadingRoutine);
    enum class Step { First, Waiting, Load };
    loadingRoutine = routines.Start(*this, [this, step = Step::First, waited = 0.0f](float dt) mutable {
        switch (step) {
            case Step::First:
                SetFill();
                if (PublisherKit::isInitialized() && !Held())
                    step = Step::Load;  // still one frame before the load
                else
                    step = Step::Waiting;
                return false;
            case Step::Waiting:
                // The first call's dt is not counted: with 0.5 s frames and a limit of 8, the
                // sixteenth waiting call gives up and the next one loads.
                waited += dt;
                SetFill();
                if (PublisherKit::isInitialized() && !Held()) {
                    step = Step::Load;
                } else if (waited >= maxWaitSeconds) {
                    // The cast drops fractions, so 2.5 logs as "2 s".
                    const std::string after = std::to_string(static_cast<int>(maxWaitSeconds)) + " s";
                    if (!PublisherKit::isInitialized())
                        engine::Log::Warning("The publisher kit is not ready after " + after +
                                             "; the game starts without it (no ads until it is)");
                    if (Held())
                        engine::Log::Warning("The levels have not arrived after " + after +
                                             "; the game starts without them");
                    step = Step::Load;
                }
                return false;
            case Step::Load:
                // Loading replaces this scene, this screen with it: nothing of it is touched after.
                engine::Engine::Get().LoadScene(std::string(MAIN_SCENE));
                return true;
        }
        return true;
    });
}

}  // namespace game
