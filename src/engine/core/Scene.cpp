/*
 * Runs the life of scene objects and their components: creation, copying, activation, start,
 * update and destruction. Objects live in generation-checked slots, so an ObjectId stops resolving
 * once its object is freed. Activation puts components in the start queue and update list, which
 * RunStarts and RunUpdates walk. Destroy only queues an id; FlushDestroyed later runs the hooks
 * and frees the subtree. Freed objects and component blocks are kept for reuse.
 */
#include "engine/core/Scene.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace engine {

ObjectId Component::OwnerId() const {
    return owner_ ? owner_->Id() : NO_OBJECT;
}
Scene& Component::GetScene() const {
    return owner_->GetScene();
}

// live_ is set by ActivateComponent and cleared by DeactivateComponent, so it answers without
// walking the parents.
bool Component::IsActiveAndEnabled() const {
    return live_;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an active owner only the flag is kept; ActivateComponent reads it when the object
    // becomes active.
    if (!owner_ || !owner_->ActiveInHierarchy()) return;
    if (enabled)
        owner_->GetScene().ActivateComponent(*this);
    else
        owner_->GetScene().DeactivateComponent(*this);
}

namespace {

// Freed component blocks by size, in steps of 16 bytes up to 1 KB.
constexpr std::size_t BLOCK_STEP = 16, LARGEST_BLOCK = 1024, MOST_SPARE_BLOCKS = 4096;
constexpr std::size_t BLOCK_SIZES = LARGEST_BLOCK / BLOCK_STEP;

// One free list per block size. A spare block's first bytes hold the pointer to the next one, so
// the lists need no memory of their own.
struct SpareBlocks {
    void* heads[BLOCK_SIZES] = {};
    std::size_t counts[BLOCK_SIZES] = {};
    bool closed = false;  // the thread is ending: blocks come and go as usual
    ~SpareBlocks() {
        closed = true;
        for (void*& head : heads)
            while (head) {
                void* next = *static_cast<void**>(head);
                ::operator delete(head);
                head = next;
            }
    }
};
thread_local SpareBlocks spareBlocks;

}  // namespace

void* TakeComponentBlock(std::size_t size) {
    if (size == 0 || size > LARGEST_BLOCK || spareBlocks.closed) return ::operator new(size);
    // Sizes 1 to 16 give kind 0; a size of 40 gives (40 - 1) / 16 = 2, a 48-byte block.
    const std::size_t kind = (size - 1) / BLOCK_STEP;
    void*& head = spareBlocks.heads[kind];
    if (!head) return ::operator new((kind + 1) * BLOCK_STEP);  // the whole step: any block of it fits
    void* block = head;
    head = *static_cast<void**>(block);
    --spareBlocks.counts[kind];
    return block;
}

// The size must fall in the same step as the one the block was taken with, or a later take would
// get a block too small for it.
void GiveComponentBlock(void* block, std::size_t size) noexcept {
    const std::size_t kind = size == 0 ? 0 : (size - 1) / BLOCK_STEP;
    if (size == 0 || size > LARGEST_BLOCK || spareBlocks.closed || spareBlocks.counts[kind] >= MOST_SPARE_BLOCKS) {
        ::operator delete(block);
        return;
    }
    *static_cast<void**>(block) = spareBlocks.heads[kind];
    spareBlocks.heads[kind] = block;
    ++spareBlocks.counts[kind];
}

// Linear probing: from the hashed slot it steps on to the key or the first free entry. The mask
// needs a power-of-two table, and the search ends because operator[] keeps free entries. The table
// must not be empty.
std::size_t ObjectRemap::SlotOf(ObjectId from) const {
    const std::size_t mask = entries_.size() - 1;
    std::size_t i = std::hash<ObjectId>{}(from)&mask;
    while (!entries_[i].from.IsNone() && !(entries_[i].from == from)) i = (i + 1) & mask;
    return i;
}

void ObjectRemap::Grow() {
    std::vector<Entry> old;
    old.swap(entries_);
    // Starts at 64 and doubles, which keeps the size a power of two. Slots depend on the size, so
    // each entry is placed again.
    entries_.assign(std::max<std::size_t>(64, old.size() * 2), Entry{});
    used_.clear();
    for (const Entry& e : old)
        if (!e.from.IsNone()) {
            const std::size_t i = SlotOf(e.from);
            entries_[i] = e;
            used_.push_back(i);
        }
}

void ObjectRemap::clear() {
    // Only the used slots are reset, so clearing a large table after a small copy stays cheap.
    for (std::size_t i : used_) entries_[i] = Entry{};
    used_.clear();
}

ObjectId& ObjectRemap::operator[](ObjectId from) {
    // With 64 entries, the 33rd key makes 66 > 64 and the table grows to 128. Growing moves the
    // entries, so a returned reference must not be held across another insertion.
    if ((used_.size() + 1) * 2 > entries_.size()) Grow();  // at most half full
    const std::size_t i = SlotOf(from);
    if (entries_[i].from.IsNone()) {
        entries_[i].from = from;
        used_.push_back(i);
    }
    return entries_[i].to;
}

const ObjectId* ObjectRemap::find(ObjectId from) const {
    if (entries_.empty() || from.IsNone()) return nullptr;
    const Entry& e = entries_[SlotOf(from)];
    return e.from.IsNone() ? nullptr : &e.to;
}

Scene::Scene(Engine& engine) : engine_(engine) {}

Scene::~Scene() {
    // Destroys the objects here, while the lists and maps their hooks may use still exist.
    Reset("");
}

// Runs no hooks: the new object has no components yet, and Attach or Instantiate activates them
// later.
GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    const SlotId slot = slots_.Acquire();
    std::unique_ptr<GameObject>& owned = slots_[slot.index];
    const ObjectId id{slot.index, slot.generation};
    if (spareObjects_.empty()) {
        owned.reset(new GameObject(*this, id, std::move(name)));
    } else {
        owned = std::move(spareObjects_.back());
        spareObjects_.pop_back();
        owned->Reuse(id, std::move(name));
    }
    GameObject& object = *owned;
    object.parent_ = parent;
    if (parent)
        parent->children_.push_back(&object);
    else
        roots_.push_back(&object);
    return object;
}

GameObject& Scene::Instantiate(const GameObject& original, GameObject* parent) {
    ObjectRemap ownRemap;
    std::vector<GameObject*> ownStack;
    // Only the outermost copy uses the scratch containers. An Instantiate called while one is
    // still copying gets its own, so it can't clear the map in use.
    const bool shared = !instantiating_;
    ObjectRemap& remap = shared ? remapScratch_ : ownRemap;
    std::vector<GameObject*>& stack = shared ? stackScratch_ : ownStack;
    instantiating_ = true;
    remap.clear();
    stack.clear();
    GameObject& copy = CreateObject(original.Name(), parent);
    CopyInto(original, copy, remap);
    stack.push_back(&copy);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // References are remapped only after the whole tree is copied, because a component may
        // refer to an object copied later than itself.
        for (auto& c : o->components_) c->RemapReferences(remap);
        for (auto* child : o->children_) stack.push_back(child);
    }
    // Released before activation, so copies made by the hooks can use the scratch containers
    // again.
    if (shared) instantiating_ = false;
    // Activation runs the copy's Awake and OnEnable, which may make copies of their own.
    if (copy.ActiveInHierarchy()) OnHierarchyActivated(copy);
    return copy;
}

void Scene::CopyInto(const GameObject& source, GameObject& copy, ObjectRemap& remap) {
    remap[source.Id()] = copy.Id();
    copy.localPosition_ = source.localPosition_;
    copy.localRotation_ = source.localRotation_;
    copy.localScale_ = source.localScale_;
    copy.activeSelf_ = source.activeSelf_;
    copy.components_.reserve(source.components_.size());
    for (auto& c : source.components_) {
        auto clone = c->Clone();
        // Added directly rather than through Attach, so no Awake runs before the references are
        // remapped.
        clone->owner_ = &copy;
        copy.components_.push_back(std::move(clone));
    }
    copy.children_.reserve(source.children_.size());
    for (auto* child : source.children_) {
        GameObject& childCopy = CreateObject(child->Name(), &copy);
        CopyInto(*child, childCopy, remap);
    }
}

// The object still resolves and stays in the hierarchy until FlushDestroyed; the pending flag
// keeps it from being queued twice.
void Scene::Destroy(GameObject& object) {
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    destroyQueue_.push_back(object.Id());
}

void Scene::Destroy(ObjectId id) {
    if (GameObject* o = Find(id)) Destroy(*o);
}

GameObject* Scene::Find(ObjectId id) const {
    const std::unique_ptr<GameObject>* owned = slots_.Get(id.index, id.generation);
    return owned ? owned->get() : nullptr;
}

GameObject* Scene::FindRoot(std::string_view name) const {
    for (auto* r : roots_)
        if (r->Name() == name) return r;
    return nullptr;
}

Component* Scene::Singleton(std::type_index type) const {
    auto it = singletons_.find(type);
    // The owner's id is checked first, as the stored pointer dangles once the owner is freed.
    if (it == singletons_.end() || !IsAlive(it->second)) return nullptr;
    return singletonPtrs_.at(type);
}

bool Scene::RegisterSingleton(std::type_index type, Component& instance) {
    // The first registration stands; a later one for the same type changes nothing and returns
    // false.
    if (singletons_.count(type)) return false;
    singletons_[type] = instance.OwnerId();
    singletonPtrs_[type] = &instance;
    return true;
}

void Scene::OnHierarchyActivated(GameObject& object) {
    // Loops by index because hooks may add components or children. A component that Attach has
    // already activated is met again here, and ActivateComponent leaves it alone.
    for (std::size_t i = 0; i < object.components_.size(); ++i) ActivateComponent(*object.components_[i]);
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        GameObject* child = object.children_[i];
        if (child->activeSelf_) OnHierarchyActivated(*child);
    }
}

void Scene::OnHierarchyDeactivated(GameObject& object) {
    for (auto& c : object.components_) DeactivateComponent(*c);
    for (auto* child : object.children_)
        if (child->activeSelf_) OnHierarchyDeactivated(*child);
}

void Scene::ActivateComponent(Component& c) {
    // Awake runs once, even for a disabled component.
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Checked after Awake, which may have disabled the component, deactivated its object or
    // already brought it live.
    if (!c.enabled_ || c.live_ || !c.owner_->ActiveInHierarchy()) return;
    c.live_ = true;
    // The index outlives deactivation, so a component enabled again keeps its old place in the
    // list.
    if (c.receivesUpdate_ && c.updateIndex_ < 0) {
        c.updateIndex_ = static_cast<int>(updateList_.size());
        updateList_.push_back(&c);
    }
    if (!c.started_) startQueue_.push_back(&c);
    c.OnEnable();
}

void Scene::DeactivateComponent(Component& c) {
    if (!c.live_) return;
    // Cleared before OnDisable, so a nested deactivation returns at once. The update list entry
    // stays, and RunUpdates skips it.
    c.live_ = false;
    c.OnDisable();
    if (c.routineCount_ > 0) engine_.GetRoutines().StopOwnedBy(c);
}

void Scene::RunStarts() {
    // Components enabled during a Start hook start in the same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        // A component disabled and enabled again before its start is queued twice; started_ lets
        // only the first entry run.
        if (c->live_ && !c->started_) {
            c->started_ = true;
            c->Start();
        }
    }
    startQueue_.clear();
}

void Scene::RunUpdates(float dt) {
    // The count is fixed up front, so components added during the pass get their first Update in a
    // later one.
    const std::size_t count = updateList_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = updateList_[i];
        if (c && c->live_ && c->started_) c->Update(dt);
    }
    // Holes are closed only after the loop, since this moves entries and renumbers them. With 65
    // holes, a list of 129 is packed (130 > 129), one of 200 is not.
    if (updateHoles_ > 64 && updateHoles_ * 2 > updateList_.size()) {
        std::erase(updateList_, nullptr);
        for (std::size_t i = 0; i < updateList_.size(); ++i) updateList_[i]->updateIndex_ = static_cast<int>(i);
        updateHoles_ = 0;
    }
}

void Scene::FlushDestroyed() {
    while (!destroyQueue_.empty()) {
        destroyBatch_.clear();
        // Hooks may queue more objects while the batch runs; the outer loop takes those next. An
        // id already freed along with its parent no longer resolves and is skipped.
        destroyBatch_.swap(destroyQueue_);
        for (ObjectId id : destroyBatch_)
            if (GameObject* o = Find(id)) DestroyNow(*o);
    }
}

void Scene::DestroyNow(GameObject& object) {
    // OnDisable runs first, then every OnDestroy, parents before children, while the subtree is
    // still whole. Only then is it detached and freed.
    if (object.ActiveInHierarchy()) OnHierarchyDeactivated(object);
    // OnDestroy hooks may destroy more objects (DestroyNow again): each call keeps its own
    // part of the shared list.
    const std::size_t from = destroyOrder_.size();
    destroyOrder_.push_back(&object);
    // The list is also the work queue: children appended here are visited by the same loop, level
    // by level. The size is read again on each turn.
    for (std::size_t i = from; i < destroyOrder_.size(); ++i)
        for (auto* child : destroyOrder_[i]->children_) destroyOrder_.push_back(child);
    for (std::size_t i = from; i < destroyOrder_.size(); ++i)
        for (auto& c : destroyOrder_[i]->components_) c->OnDestroy();
    destroyOrder_.resize(from);
    if (object.parent_)
        object.parent_->DetachChild(&object);
    else
        std::erase(roots_, &object);
    FreeSubtree(object);
}

void Scene::FreeSubtree(GameObject& object) {
    for (auto* child : object.children_) FreeSubtree(*child);
    for (auto& c : object.components_) {
        if (c->updateIndex_ >= 0) {
            // Left as a hole, not erased, so a running update loop and the other components'
            // indices stay valid.
            updateList_[static_cast<std::size_t>(c->updateIndex_)] = nullptr;
            ++updateHoles_;
        }
        if (!c->started_ && !startQueue_.empty()) std::erase(startQueue_, c.get());
        if (c->routineCount_ > 0) engine_.GetRoutines().StopOwnedBy(*c);
    }
    // The object goes once its id resolves no more; its storage waits for the next object.
    std::unique_ptr<GameObject> owned = std::move(slots_[object.Id().index]);
    slots_.Release(object.Id().index);
    owned->components_.clear();
    owned->children_.clear();
    // Beyond the limit, the object is deleted when owned goes out of scope.
    if (spareObjects_.size() < MAX_SPARE_OBJECTS) spareObjects_.push_back(std::move(owned));
}

void Scene::KeepAcrossLoads(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    // Unload looks only at roots, so keeping a child keeps its whole tree.
    root->keptAcrossLoads_ = true;
}

void Scene::Unload(std::string nextName) {
    for (std::size_t i = roots_.size(); i-- > 0;) {
        // Hooks may remove other roots, so the index is checked again against the shrunken list.
        if (i >= roots_.size()) continue;
        GameObject* root = roots_[i];
        if (!root->keptAcrossLoads_) DestroyNow(*root);
    }
    // Kept objects already waiting for destruction stay queued.
    std::erase_if(destroyQueue_, [this](ObjectId id) { return !IsAlive(id); });
    for (auto it = singletons_.begin(); it != singletons_.end();) {
        if (IsAlive(it->second)) {
            ++it;
            continue;
        }
        // Both maps lose the entry together, as Singleton expects a pointer for each id it finds.
        singletonPtrs_.erase(it->first);
        it = singletons_.erase(it);
    }
    name_ = std::move(nextName);
}

void Scene::Reset(std::string name) {
    // Takes kept objects too. The last root is read afresh each time, as hooks may change the
    // list.
    while (!roots_.empty()) {
        GameObject* root = roots_.back();
        DestroyNow(*root);
    }
    destroyQueue_.clear();
    startQueue_.clear();
    updateList_.clear();
    updateHoles_ = 0;
    singletons_.clear();
    singletonPtrs_.clear();
    name_ = std::move(name);
}

}  // namespace engine
