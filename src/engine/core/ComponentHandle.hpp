#pragma once
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

// A reference to a component that survives frames: it resolves to null once the
// component's object is destroyed, so nothing dangles after a deferred destroy.
template <class T>
class ComponentHandle {
public:
    ComponentHandle() = default;
    ComponentHandle(T* component)  // NOLINT: a handle is made from a component freely
        : scene_(component ? &component->GetScene() : nullptr),
          id_(component ? component->OwnerId() : NO_OBJECT),
          ptr_(component) {}

    T* Get() const { return (scene_ && scene_->IsAlive(id_)) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return id_; }
    void Reset() { *this = ComponentHandle(); }

    // After a template copy: follow the owner to its copy.
    void Remap(const ObjectRemap& remap) {
        const ObjectId* to = remap.find(id_);
        if (!to || !scene_) return;
        GameObject* copy = scene_->Find(*to);
        ptr_ = copy ? copy->template GetComponent<T>() : nullptr;
        id_ = copy ? copy->Id() : NO_OBJECT;
    }

private:
    Scene* scene_ = nullptr;
    ObjectId id_{};
    T* ptr_ = nullptr;
};

}  // namespace engine
