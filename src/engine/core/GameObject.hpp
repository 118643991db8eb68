#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/ObjectId.hpp"

namespace engine {

class Scene;

// A named scene object with a transform, children and components. The scene owns it;
// hold an ObjectId (or a ComponentHandle) across frames, never the pointer.
class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    ObjectId Id() const { return id_; }
    Scene& GetScene() const { return *scene_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool IsDestroyPending() const { return destroyPending_; }
    // Kept when another scene is loaded (Scene::KeepAcrossLoads).
    bool KeptAcrossLoads() const { return keptAcrossLoads_; }

    // Transform. Local values are relative to the parent; world values to the scene.
    const Vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p) { localPosition_ = p; }
    const Quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q) { localRotation_ = q; }
    Vec3 LocalEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { localRotation_ = QuatFromEuler(degrees); }
    const Vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s) { localScale_ = s; }

    Vec3 Position() const { return TransformPoint(Vec3(0.0f)); }
    void SetPosition(const Vec3& world);
    Quat Rotation() const;
    void SetRotation(const Quat& world);
    Vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
    Vec3 LossyScale() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    glm::mat4 LocalToWorldMatrix() const;

    GameObject* Parent() const { return parent_; }
    // worldPositionStays keeps the world placement; otherwise the local values are kept.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    const std::vector<GameObject*>& Children() const { return children_; }
    GameObject* FindChild(std::string_view name) const;
    // A descendant by the names on the way down: "Panel/Ok".
    GameObject* FindPath(std::string_view path) const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    // The component of exactly class T (not of a class derived from it); no dynamic_cast.
    template <class T>
    T* GetComponentExact() const {
        const void* tag = T::ExactTypeOf();
        for (auto& c : components_)
            if (c->ExactType() == tag) return static_cast<T*>(c.get());
        return nullptr;
    }

    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : children_)
            if (auto* t = child->GetComponentInChildren<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Tweens remember the epoch of their target; cancelling bumps it (see Tweens).
    std::uint32_t TweenEpoch() const { return tweenEpoch_; }
    void BumpTweenEpoch() { ++tweenEpoch_; }

private:
    friend class Scene;
    GameObject(Scene& scene, ObjectId id, std::string name);
    // A freed object's storage made a fresh object under a new id (its lists keep their room).
    void Reuse(ObjectId id, std::string name);
    void Attach(std::unique_ptr<Component> component);
    void DetachChild(GameObject* child);

    Scene* scene_;
    ObjectId id_;
    std::string name_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    bool keptAcrossLoads_ = false;
    std::uint32_t tweenEpoch_ = 0;
};

}  // namespace engine
