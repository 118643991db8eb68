/*
 * Runs one chest at a time: ShowChest replaces the previous copy, scales the new one up from
 * nothing and lets it idle, and PlayOpen switches it to the opening clip. The openedPlayed flag
 * decides which clip wins when the two overlap.
 */
#include "game/progression/ChestController.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Animation.hpp"

namespace game {

void ChestController::ShowChest() {
    auto& scene = GetScene();
    auto& tweens = engine::Engine::Get().GetTweens();
    openedPlayed = false;
    if (engine::GameObject* old = scene.Find(chestCopy_)) {
        // The plane's tint tween belongs to the old copy as well; left running, it would write
        // planeMat together with the new one.
        tweens.Cancel(*old);
        scene.Destroy(*old);
    }
    chestCopy_ = {};
    chestAnim.Reset();
    engine::GameObject* source = scene.Find(chesAnimLink);
    if (!source) return;
    engine::GameObject& copy = scene.Instantiate(*source, source->Parent());
    copy.SetLocalPosition({0.0f, 0.0f, 0.0f});
    copy.SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    copy.SetLocalScale({0.0f, 0.0f, 0.0f});
    copy.SetActive(true);
    chestCopy_ = copy.Id();
    chestAnim = copy.GetComponentInChildren<engine::Animation>();
    // A handle and not a plain pointer, since the controller may be gone when the scaling ends a
    // second later. A lid opened within that second keeps its clip, because openedPlayed then
    // blocks the idle.
    engine::ComponentHandle<ChestController> self(this);
    tweens.Scale(copy, {1.0f, 1.0f, 1.0f}, 1.0f).SetEase(engine::Ease::OutBack).SetOnComplete([self] {
        if (ChestController* c = self.Get(); c && !c->openedPlayed) c->PlayIdle();
    });
    if (planeMat) {
        engine::MaterialPtr mat = planeMat;
        // The renderer shades by the top colour, so the tint is written there as well.
        auto tint = [mat](const engine::Color& c) {
            mat->SetColor("_TintColor", c);
            mat->SetColor("_TopColor", c);
        };
        // Written at once so the plane does not keep its last colour until the tween first writes.
        tint(startColor);
        tweens.Color(&copy, startColor, endColor, 0.5f, tint).SetEase(engine::Ease::InSine);
    }
}

void ChestController::PlayIdle() {
    if (engine::Animation* anim = chestAnim.Get()) {
        anim->speed = 1.0f;
        anim->Play(IDLE_CLIP);
    }
}

void ChestController::PlayOpen() {
    engine::Animation* anim = chestAnim.Get();
    if (!anim || !GetScene().IsAlive(chestCopy_)) return;
    anim->Stop(IDLE_CLIP);
    openedPlayed = true;
    anim->speed = 1.0f;
    anim->Play(OPENING_CLIP);
}

std::string_view ChestController::Clip() const {
    if (!Owner().ActiveInHierarchy() || !GetScene().IsAlive(chestCopy_)) return {};
    const engine::Animation* anim = chestAnim.Get();
    if (openedPlayed) return OPENING_CLIP;
    if (anim && anim->IsPlaying(IDLE_CLIP)) return IDLE_CLIP;
    return {};
}

void ChestController::RemapReferences(const engine::ObjectRemap& remap) {
    engine::Remap(remap, chesAnimLink);
    chestAnim.Remap(remap);
}

}  // namespace game
