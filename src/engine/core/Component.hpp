#pragma once
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/ObjectId.hpp"

namespace engine {

class GameObject;
class Scene;

// Maps template objects to their copies while a subtree is copied: open addressing in one
// table that is emptied without being freed, so copying a subtree allocates nothing once the
// map has seen one as large.
class ObjectRemap {
public:
    void clear();
    ObjectId& operator[](ObjectId from);
    // The copy of `from`; null when it was not copied.
    const ObjectId* find(ObjectId from) const;
    std::size_t size() const { return used_.size(); }

private:
    struct Entry {
        ObjectId from = NO_OBJECT;
        ObjectId to = NO_OBJECT;
    };
    std::size_t SlotOf(ObjectId from) const;
    void Grow();
    std::vector<Entry> entries_;
    std::vector<std::size_t> used_;  // the filled entries, emptied by clear
};

// Component memory: freed blocks are kept by size (on each thread, a list through the blocks
// themselves) for the next components of that size, so a new board's tiles take the old
// board's memory. `size` is the component's own; large ones come and go as usual.
void* TakeComponentBlock(std::size_t size);
void GiveComponentBlock(void* block, std::size_t size) noexcept;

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
// Its memory comes from the blocks freed by earlier components of the class.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    const void* ExactType() const override { return &TYPE_TAG; }
    static const void* ExactTypeOf() { return &TYPE_TAG; }

    static void* operator new(std::size_t size) {
        if constexpr (alignof(Derived) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
            return ::operator new(size, std::align_val_t(alignof(Derived)));
        else
            return TakeComponentBlock(size);
    }
    static void operator delete(void* block, std::size_t size) noexcept {
        if constexpr (alignof(Derived) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
            ::operator delete(block, std::align_val_t(alignof(Derived)));
        else
            GiveComponentBlock(block, size);
    }

private:
    static inline const char TYPE_TAG = 0;
};

// Remaps one stored reference after a copy; references outside the copy are kept.
inline void Remap(const ObjectRemap& remap, ObjectId& id) {
    if (const ObjectId* to = remap.find(id)) id = *to;
}

}  // namespace engine
