/*
 * Keeps a scene object's place in the hierarchy, its transform and its active flag. The object
 * stores local transform values, so world values are worked out by walking the parent chain on
 * each call. SetActive, SetParent and Attach work out activity through the whole chain and pass
 * changes to the Scene, which runs the component hooks.
 */
#include "engine/core/GameObject.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Scene.hpp"

namespace engine {

GameObject::GameObject(Scene& scene, ObjectId id, std::string name) : scene_(&scene), id_(id), name_(std::move(name)) {}

GameObject::~GameObject() = default;

// scene_ stays, since spare objects are reused by the scene that made them. The tween epoch counts
// on instead of returning to 0, which an old tween might have remembered.
void GameObject::Reuse(ObjectId id, std::string name) {
    id_ = id;
    name_ = std::move(name);
    parent_ = nullptr;
    children_.clear();
    components_.clear();
    localPosition_ = Vec3(0.0f);
    localRotation_ = Quat(1.0f, 0.0f, 0.0f, 0.0f);
    localScale_ = Vec3(1.0f);
    activeSelf_ = true;
    destroyPending_ = false;
    keptAcrossLoads_ = false;
    ++tweenEpoch_;  // no tween of the object it was ever applies
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive parent only the flag changes, as nothing in the subtree becomes active or
    // stops being so.
    const bool parentActive = !parent_ || parent_->ActiveInHierarchy();
    activeSelf_ = active;
    if (!parentActive) return;
    if (active)
        scene_->OnHierarchyActivated(*this);
    else
        scene_->OnHierarchyDeactivated(*this);
}

Quat GameObject::Rotation() const {
    Quat q = localRotation_;
    // Ancestors multiply from the left, so the root's rotation is applied last.
    for (const GameObject* o = parent_; o; o = o->parent_) q = o->localRotation_ * q;
    return q;
}

Vec3 GameObject::LossyScale() const {
    Vec3 s = localScale_;
    for (const GameObject* o = parent_; o; o = o->parent_) s *= o->localScale_;
    return s;
}

Vec3 GameObject::TransformPoint(const Vec3& local) const {
    Vec3 p = local;
    // Each level scales, rotates, then moves: with position 5, scale 2 and no rotation, a local x
    // of 1 becomes 1 * 2 + 5 = 7.
    for (const GameObject* o = this; o; o = o->parent_)
        p = o->localPosition_ + o->localRotation_ * (o->localScale_ * p);
    return p;
}

Vec3 GameObject::InverseTransformPoint(const Vec3& world) const {
    // The ancestors are undone first, from the root down, then this level in reverse order: x = 7
    // gives (7 - 5) / 2 = 1.
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = glm::inverse(localRotation_) * (p - localPosition_);
    return p / localScale_;
}

glm::mat4 GameObject::LocalToWorldMatrix() const {
    glm::mat4 m(1.0f);
    for (const GameObject* o = this; o; o = o->parent_) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), o->localPosition_) * glm::mat4_cast(o->localRotation_) *
                          glm::scale(glm::mat4(1.0f), o->localScale_);
        m = local * m;
    }
    return m;
}

void GameObject::SetPosition(const Vec3& world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

void GameObject::SetRotation(const Quat& world) {
    localRotation_ = parent_ ? glm::inverse(parent_->Rotation()) * world : world;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    const bool wasActive = ActiveInHierarchy();
    // World values must be read before the parent changes, as they are computed through the old
    // chain.
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    const Vec3 worldScale = LossyScale();

    if (parent_)
        parent_->DetachChild(this);
    else
        std::erase(scene_->roots_, this);
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    else
        scene_->roots_.push_back(this);

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 parentScale = parent_ ? parent_->LossyScale() : Vec3(1.0f);
        // A world scale of 2 under a parent scale of 4 becomes a local 0.5.
        localScale_ = worldScale / parentScale;
    }
    const bool nowActive = ActiveInHierarchy();
    if (wasActive != nowActive) {
        if (nowActive)
            scene_->OnHierarchyActivated(*this);
        else
            scene_->OnHierarchyDeactivated(*this);
    }
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (auto* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

GameObject* GameObject::FindPath(std::string_view path) const {
    const GameObject* o = this;
    // "Panel/Ok" finds Panel, then looks for Ok among its children. An empty path gives this
    // object; a missing name ends the walk with null.
    while (o && !path.empty()) {
        const auto slash = path.find('/');
        o = o->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(o);
}

void GameObject::DetachChild(GameObject* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The owner must be set before activation, which reads it. On an inactive object, Awake waits
    // until the object is activated.
    c.owner_ = this;
    components_.push_back(std::move(component));
    if (ActiveInHierarchy()) scene_->ActivateComponent(c);
}

}  // namespace engine
