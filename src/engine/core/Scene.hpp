#pragma once
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/SlotPool.hpp"

namespace engine {

class Engine;

// Owns every object of the loaded scene and runs the per-frame hooks of their components.
class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    Engine& GetEngine() const { return engine_; }

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Copies a template subtree (objects, transforms, components). The copy keeps the
    // template's local transform and is attached to parent (or the scene root).
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Destroys the object and its children at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(ObjectId id);

    GameObject* Find(ObjectId id) const;
    bool IsAlive(ObjectId id) const { return Find(id) != nullptr; }
    GameObject* FindRoot(std::string_view name) const;
    // The top-level objects, in creation order (the renderer walks the scene from them).
    const std::vector<GameObject*>& Roots() const { return roots_; }
    std::size_t ObjectCount() const { return slots_.LiveCount(); }

    // Single-instance registry behind SceneSingleton<T>.
    Component* Singleton(std::type_index type) const;
    bool RegisterSingleton(std::type_index type, Component& instance);

    // Frame phases, in this order each frame (Engine::Step).
    void RunStarts();
    void RunUpdates(float dt);
    void FlushDestroyed();

    // Keeps the object's whole tree (from its topmost ancestor) when another scene is
    // loaded: the kit's overlays outlive every scene.
    void KeepAcrossLoads(GameObject& object);

    // Scene change: destroys every tree that is not kept, at once, and renames the scene.
    // Kept objects keep their ids, components, routines and singleton registrations.
    void Unload(std::string nextName);
    // Destroys everything at once, kept trees too, and renames the scene.
    void Reset(std::string name);

private:
    friend class GameObject;
    friend class Component;
    void OnHierarchyActivated(GameObject& object);
    void OnHierarchyDeactivated(GameObject& object);
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    void CopyInto(const GameObject& source, GameObject& copy, ObjectRemap& remap);
    void DestroyNow(GameObject& object);
    void FreeSubtree(GameObject& object);

    Engine& engine_;
    std::string name_;
    SlotPool<std::unique_ptr<GameObject>> slots_;  // an object's ObjectId is its slot
    std::vector<GameObject*> roots_;
    std::vector<Component*> updateList_;  // creation order; null = removed
    std::size_t updateHoles_ = 0;
    std::vector<Component*> startQueue_;
    std::vector<ObjectId> destroyQueue_;
    std::vector<ObjectId> destroyBatch_;     // FlushDestroyed's, kept for its room
    std::vector<GameObject*> destroyOrder_;  // DestroyNow's subtrees, kept for their room
    // Destroyed objects' storage for the next objects made: a new board takes the old one's.
    static constexpr std::size_t MAX_SPARE_OBJECTS = 4096;
    std::vector<std::unique_ptr<GameObject>> spareObjects_;
    std::unordered_map<std::type_index, ObjectId> singletons_;
    std::unordered_map<std::type_index, Component*> singletonPtrs_;
    // Instantiate's working lists, kept between calls so building a board of copies does not
    // make them anew for every tile; a copy made while one is being made uses its own.
    ObjectRemap remapScratch_;
    std::vector<GameObject*> stackScratch_;
    bool instantiating_ = false;
};

}  // namespace engine
