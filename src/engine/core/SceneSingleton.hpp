#pragma once
#include <string_view>
#include <typeindex>

#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace engine {

// Base of every manager: the first instance of T made in the scene registers itself as
// T::Instance() when its component is created; a second one is refused with an error.
// Instance() is null before registration and once the registered object is destroyed.
template <class T, class Base = Component>
class SceneSingleton : public Base {
public:
    static T* Instance() {
        Engine* engine = Engine::TryGet();
        if (!engine) return nullptr;
        return static_cast<T*>(engine->GetScene().Singleton(std::type_index(typeid(T))));
    }

protected:
    void Awake() override {
        if (!this->GetScene().RegisterSingleton(std::type_index(typeid(T)), *this))
            Log::Error(std::string("One or more instance of ") + std::string(T::TYPE_NAME));
    }
};

}  // namespace engine

namespace engine {
// class ChunkManager : public engine::Manager<ChunkManager> { ... };
template <class T>
using Manager = ComponentOf<T, SceneSingleton<T>>;
}  // namespace engine
