#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Random.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/routine/Routines.hpp"
#include "engine/tween/Tweens.hpp"

namespace engine {

// The engine instance: the loaded scene, the frame clock, routines, tweens, the
// settings store and the random numbers. One lives at a time; Engine::Get() reaches it.
class Engine {
public:
    struct Options {
        std::filesystem::path prefsFile;  // empty: settings live in memory only
        std::uint64_t seed = 1;
    };

    explicit Engine(Options options);
    Engine() : Engine(Options{}) {}
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static Engine* TryGet();

    Scene& GetScene() { return *scene_; }
    Routines& GetRoutines() { return routines_; }
    Tweens& GetTweens() { return *tweens_; }
    Prefs& GetPrefs() { return prefs_; }
    Random& GetRandom() { return random_; }
    const Time& GetTime() const { return time_; }
    void SetTimeScale(float scale) { time_.timeScale = scale; }

    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Scenes are built by name from registered builders.
    void RegisterScene(std::string name, std::function<void(Scene&)> build);
    bool LoadScene(const std::string& name);

    // One frame: starts, updates, routines, tweens, deferred destroys, the settings write.
    void Step(float unscaledDt);

private:
    Routines routines_;
    Prefs prefs_;
    Random random_;
    Time time_;
    int targetFrameRate_ = -1;
    std::map<std::string, std::function<void(Scene&)>> sceneBuilders_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Tweens> tweens_;
    Engine* previous_;
};

}  // namespace engine
