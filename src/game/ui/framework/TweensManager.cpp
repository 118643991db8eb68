/*
 * Sets eases and callbacks on tweens and starts delayed actions; the static entry point works even
 * without a live manager.
 */
#include "game/ui/framework/TweensManager.hpp"

#include "game/ui/framework/CurvesManager.hpp"

namespace game {

void TweensManager::SetEaseAndAction(engine::TweenRef tween, const TweenEaseConfig& easeConfig,
                                     std::function<void()> onCompleteAction, std::function<void()> onStartAction) {
    if (!tween) return;
    if (easeConfig.useCurve) {
        auto* curves = CurvesManager::Instance();
        // An unknown curve, or no CurvesManager, leaves the tween's ease as it was.
        if (auto curve = curves ? curves->GetCurveById(easeConfig.curveId) : nullptr) tween.SetEase(std::move(curve));
    } else {
        tween.SetEase(easeConfig.easeType);
    }
    // Empty actions are skipped, so a callback set earlier survives, such as the punch that
    // ScreenItemTransition::Play adds before it calls ApplyEase.
    if (onCompleteAction) tween.SetOnComplete(std::move(onCompleteAction));
    if (onStartAction) tween.SetOnStart(std::move(onStartAction));
}

void TweensManager::ApplyEase(engine::TweenRef tween, const TweenEaseConfig& easeConfig) {
    if (TweensManager* live = Instance()) {
        live->SetEaseAndAction(tween, easeConfig);
    } else if (tween && !easeConfig.useCurve) {
        // Plain eases need no manager; a named curve is skipped on this path.
        tween.SetEase(easeConfig.easeType);
    }
}

void TweensManager::TimerWithAction(float time, std::function<void()> action) {
    engine::Engine::Get().GetRoutines().WaitSeconds(*this, time, std::move(action));
}

}  // namespace game
