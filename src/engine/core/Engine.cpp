/*
 * Ties the scene, tweens, routines and settings into one object and makes the newest engine
 * reachable through a file-level pointer. Step advances the clock first, then runs the scene,
 * routines and tweens, and frees destroyed objects after them. LoadScene keeps the same Scene
 * object and swaps its content by unloading it and running the registered builder.
 */
#include "engine/core/Engine.hpp"

#include <cassert>

#include "engine/core/Log.hpp"

namespace engine {

namespace {
Engine* current = nullptr;
}

Engine::Engine(Options options)
    : prefs_(options.prefsFile.empty() ? Prefs() : Prefs(options.prefsFile)),
      random_(options.seed),
      scene_(std::make_unique<Scene>(*this)),
      tweens_(std::make_unique<Tweens>(*scene_)),
      previous_(current) {
    current = this;
}

Engine::~Engine() {
    // Objects go first, while routines, tweens and Engine::Get() still work for their OnDisable
    // and OnDestroy hooks; settings those hooks change are still saved.
    scene_->Reset("");
    prefs_.Save();
    tweens_.reset();
    scene_.reset();
    current = previous_;
}

Engine& Engine::Get() {
    assert(current && "no engine is running");
    return *current;
}

Engine* Engine::TryGet() {
    return current;
}

void Engine::RegisterScene(std::string name, std::function<void(Scene&)> build) {
    sceneBuilders_[std::move(name)] = std::move(build);
}

bool Engine::LoadScene(const std::string& name) {
    auto it = sceneBuilders_.find(name);
    if (it == sceneBuilders_.end()) {
        Log::Errorf("Scene '{}' is not registered", name);
        return false;
    }
    // Trees kept across loads (the kit's overlays) stay with their tweens and routines.
    scene_->Unload(name);
    tweens_->DropOrphans();
    it->second(*scene_);
    return true;
}

void Engine::Step(float unscaledDt) {
    time_.unscaledDeltaTime = unscaledDt;
    // With a step of 0.02 and a scale of 0.5, game time moves by 0.01.
    time_.deltaTime = unscaledDt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.realtimeSinceStartup += unscaledDt;
    scene_->RunStarts();
    scene_->RunUpdates(time_.deltaTime);
    routines_.StepAll(time_.deltaTime);
    tweens_->Advance(time_.deltaTime, time_.unscaledDeltaTime);
    scene_->FlushDestroyed();
    prefs_.EndFrame();
    ++time_.frameCount;
}

}  // namespace engine
