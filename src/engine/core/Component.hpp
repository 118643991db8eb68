#pragma once
#include <memory>
#include <unordered_map>

#include "engine/core/ObjectId.hpp"

namespace engine {

class GameObject;
class Scene;

// Maps template objects to their copies while a subtree is copied.
using ObjectRemap = std::unordered_map<ObjectId, ObjectId>;

// A behaviour or a piece of data attached to a scene object.
//
// Hook order for a component: Awake once, the first time its object is active in the
// hierarchy (at once when it is added to an active object); OnEnable each time it becomes
// active and enabled; Start once, before its first Update; Update every frame while active
// and enabled; OnDisable when it stops being so; OnDestroy when its object is destroyed
// (at the end of the frame), after OnDisable.
class Component {
public:
    virtual ~Component() = default;

    GameObject& Owner() const { return *owner_; }
    ObjectId OwnerId() const;
    Scene& GetScene() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    virtual std::unique_ptr<Component> Clone() const = 0;
    // One address per concrete class (see ComponentOf): a lookup of an exact class
    // without dynamic_cast, for hot paths such as the interface layout.
    virtual const void* ExactType() const { return nullptr; }

protected:
    Component() = default;
    Component(const Component& other) : enabled_(other.enabled_), receivesUpdate_(other.receivesUpdate_) {}
    // Components with an Update hook call this in their constructor; the others cost
    // nothing per frame.
    void ReceiveUpdates() { receivesUpdate_ = true; }
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float /*dt*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Called on a fresh copy so references into the copied subtree point at the copies.
    virtual void RemapReferences(const ObjectRemap& /*remap*/) {}

private:
    friend class GameObject;
    friend class Scene;
    friend class Routines;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable has run and OnDisable has not
    bool receivesUpdate_ = false;
    int updateIndex_ = -1;  // place in the scene's update list, -1 = none
    int routineCount_ = 0;
};

// Gives a component its copy for template copying: class Foo : public ComponentOf<Foo> {...}
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    const void* ExactType() const override { return &TYPE_TAG; }
    static const void* ExactTypeOf() { return &TYPE_TAG; }

private:
    static inline const char TYPE_TAG = 0;
};

// Remaps one stored reference after a copy; references outside the copy are kept.
inline void Remap(const ObjectRemap& remap, ObjectId& id) {
    auto it = remap.find(id);
    if (it != remap.end()) id = it->second;
}

}  // namespace engine
