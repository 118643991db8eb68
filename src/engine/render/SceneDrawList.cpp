#include "engine/render/SceneDrawList.hpp"

#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/FrontLayer.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"

namespace engine {

namespace {

// parent * translate(p) * rotate(q) * scale(s) for an affine parent, written out in floats:
// the glm expression costs three full matrix products and, in a size-optimised WebAssembly
// build, a call for every vector operation inside them.
void Compose(const glm::mat4& parent, const Vec3& p, const Quat& q, const Vec3& s, glm::mat4& out) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xz = q.x * q.z, xy = q.x * q.y, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // The local matrix's columns: rotation columns times the scale, then the position.
    const float l[4][3] = {
        {(1.0f - 2.0f * (yy + zz)) * s.x, 2.0f * (xy + wz) * s.x, 2.0f * (xz - wy) * s.x},
        {2.0f * (xy - wz) * s.y, (1.0f - 2.0f * (xx + zz)) * s.y, 2.0f * (yz + wx) * s.y},
        {2.0f * (xz + wy) * s.z, 2.0f * (yz - wx) * s.z, (1.0f - 2.0f * (xx + yy)) * s.z},
        {p.x, p.y, p.z},
    };
    const float* a = &parent[0][0];
    float* o = &out[0][0];
    for (int c = 0; c < 4; ++c) {
        const float* lc = l[c];
        for (int r = 0; r < 4; ++r) o[c * 4 + r] = a[r] * lc[0] + a[4 + r] * lc[1] + a[8 + r] * lc[2];
        if (c == 3)
            for (int r = 0; r < 4; ++r) o[12 + r] += a[12 + r];
    }
}

// A small stateless hash, so particle n of play k always flies the same way.
float Hash01(std::uint32_t a, std::uint32_t b) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<float>(h & 0xFFFFFF) / 16777216.0f;
}

glm::vec3 Hue(float h) {
    const glm::vec3 k = glm::abs(glm::fract(glm::vec3(h) + glm::vec3(0.0f, 2.0f / 3.0f, 1.0f / 3.0f)) * 6.0f - 3.0f);
    return glm::clamp(k - 1.0f, 0.0f, 1.0f) * 0.65f + 0.35f;
}

}  // namespace

SceneDrawList::SceneDrawList(const MeshLibrary& library) : library_(library) {
    shadow_ = library.Find("shadow");
    particle_ = library.Find("particle");
    eye_ = library.Find("face_eye");
    mouth_ = library.Find("face_mouth");
    for (const auto& e : library.Entries()) isSponge_.push_back(e.name.rfind("sponge", 0) == 0);
    names_.reserve(32);
    placements_.reserve(4096);
}

std::uint32_t SceneDrawList::Place(const GameObject& object, std::uint32_t parent) {
    const ObjectId id = object.Id();
    if (id.index >= placements_.size()) placements_.resize(std::max<std::size_t>(id.index + 1, placements_.size() * 2));
    Placement& p = placements_[id.index];
    const Placement* above = parent == NO_PARENT ? nullptr : &placements_[parent];
    const std::uint64_t parentStamp = above ? above->stamp : 0;
    // Bit for bit: no float compares through calls, and any change at all recomputes.
    if (p.stamp != 0 && p.object == id && p.parentStamp == parentStamp &&
        std::memcmp(&p.position, &object.LocalPosition(), sizeof(Vec3)) == 0 &&
        std::memcmp(&p.rotation, &object.LocalRotation(), sizeof(Quat)) == 0 &&
        std::memcmp(&p.scale, &object.LocalScale(), sizeof(Vec3)) == 0)
        return id.index;  // neither it nor a parent moved
    p.object = id;
    p.stamp = ++lastStamp_;
    p.parentStamp = parentStamp;
    p.position = object.LocalPosition();
    p.rotation = object.LocalRotation();
    p.scale = object.LocalScale();
    static const glm::mat4 identity(1.0f);
    Compose(above ? above->world : identity, p.position, p.rotation, p.scale, p.world);
    return id.index;
}

int SceneDrawList::MeshId(const std::string& name) {
    for (const auto& [n, id] : names_)
        if (n == name) return id;
    const int id = library_.Find(name);
    if (id < 0) {
        ++unknownMeshes_;
        Log::Warningf("no mesh named \"{}\": drawing nothing for it", name);
    }
    names_.emplace_back(name, id);
    return id;
}

void SceneDrawList::Collect(const Scene& scene, double time, RenderQueue& queue) {
    front_ = nullptr;
    animating_ = false;
    for (const GameObject* root : scene.Roots()) Visit(*root, NO_PARENT, time, queue);
}

void SceneDrawList::Collect(const Scene& scene, double time, RenderQueue& world, RenderQueue& front) {
    front_ = &front;
    animating_ = false;
    for (const GameObject* root : scene.Roots()) Visit(*root, NO_PARENT, time, world);
    front_ = nullptr;
}

void SceneDrawList::Visit(const GameObject& object, std::uint32_t parent, double time, RenderQueue& target) {
    if (!object.ActiveSelf() || object.IsDestroyPending()) return;
    // Placed only when it draws or has children that may: a leaf that draws nothing (an idle
    // effect, most of the interface) costs no matrix.
    std::uint32_t placement = NO_PARENT;
    RenderQueue* queuePtr = &target;
    if (front_ && &target != front_)
        for (const auto& component : object.Components())
            if (component->ExactType() == FrontLayer::ExactTypeOf()) queuePtr = front_;
    RenderQueue& queue = *queuePtr;
    for (const auto& component : object.Components()) {
        if (!component->Enabled()) continue;
        // Exact class tags, not dynamic_cast: most objects (the interface) have neither.
        const void* type = component->ExactType();
        if (type == MeshRenderer::ExactTypeOf()) {
            const auto* r = static_cast<const MeshRenderer*>(component.get());
            if (!r->visible || !r->material) continue;
            if (r->resolvedBy_ != &library_) {
                r->resolvedMesh_ = MeshId(r->Mesh());
                r->resolvedBy_ = &library_;
            }
            const int mesh = r->resolvedMesh_;
            if (mesh < 0) continue;
            const Material& m = *r->material;
            const float alpha = m.SlotAlpha();
            if (alpha <= 0.01f) continue;  // a cleared tile
            if (placement == NO_PARENT) placement = Place(object, parent);
            const glm::mat4& model = placements_[placement].world;
            MeshInstance& inst = queue.Add(mesh, alpha < 0.99f);
            inst.model = model;
            const auto& colors = m.SlotColors();
            for (int i = 0; i < 4; ++i) inst.colors[i] = colors[static_cast<std::size_t>(i)];
            if (isSponge_[static_cast<std::size_t>(mesh)] != 0)
                AddFace(object, model, object.GetComponent<Animator>(), time, queue);
        } else if (type == ParticleSystem::ExactTypeOf()) {
            const auto* p = static_cast<const ParticleSystem*>(component.get());
            if (p->IsPlaying()) AddParticles(object, *p, time, queue);
        }
    }
    if (object.Children().empty()) return;
    if (placement == NO_PARENT) placement = Place(object, parent);
    for (const GameObject* child : object.Children()) Visit(*child, placement, time, queue);
}

void SceneDrawList::AddFace(const GameObject& object, const glm::mat4& model, const Animator* animator, double time,
                            RenderQueue& queue) {
    // Shadow: a soft disc on the floor under the block, wider when it lies down.
    const glm::vec3 centre = object.Position();
    const glm::vec3 longAxis = glm::vec3(model * glm::vec4(0, 0, 1, 0));
    const float lying = 1.0f - std::abs(glm::normalize(longAxis).y);
    MeshInstance shadow;
    shadow.model =
        glm::scale(glm::translate(glm::mat4(1), {centre.x, 0.02f, centre.z}),
                   {1.7f + 1.0f * lying * std::abs(longAxis.x), 1, 1.7f + 1.0f * lying * std::abs(longAxis.z)});
    for (auto& c : shadow.colors) c = {0.12f, 0.08f, 0.25f, 0.42f};
    queue.Add(shadow_, shadow, true);

    // A fresh trigger squeezes the eyes shut and opens the mouth for a moment; idle faces
    // blink.
    float since = animator ? static_cast<float>(time - animator->StateStartedAt()) : 10.0f;
    const bool idle = !animator || animator->State() == "Idle";
    float squeeze = 0.0f, mouthOpen = 0.0f;
    if (!idle && since < 0.45f) {
        const float t = since / 0.45f;
        squeeze = std::sin(t * 3.14159f);
        mouthOpen = squeeze;
        animating_ = true;
    } else if (animator && since < BLINKING_SECONDS) {
        animating_ = true;
        const float blink = std::fmod(static_cast<float>(time) + static_cast<float>(object.Id().index) * 0.7f, 3.2f);
        if (blink < 0.12f) squeeze = std::sin(blink / 0.12f * 3.14159f);
    }
    const Color ink{0.16f, 0.1f, 0.12f, 1.0f};
    const SpongeFace face = FaceOf(model);
    const float eyesUp = 0.12f + 0.3f * face.tall, mouthUp = -0.14f + 0.26f * face.tall;
    for (float side : {-1.0f, 1.0f}) {
        MeshInstance eye;
        eye.model = glm::scale(glm::translate(face.frame, {0.2f * side, -0.49f, -eyesUp}),
                               {1.0f, 1.0f, 1.0f - 0.85f * squeeze});
        for (auto& c : eye.colors) c = ink;
        queue.Add(eye_, eye);
    }
    MeshInstance mouth;
    mouth.model = glm::scale(glm::translate(face.frame, {0.0f, -0.49f, -mouthUp}),
                             {1.0f - 0.3f * mouthOpen, 1.0f, 1.0f + 2.2f * mouthOpen});
    for (auto& c : mouth.colors) c = {0.55f, 0.16f, 0.2f, 1.0f};
    queue.Add(mouth_, mouth);
}

SceneDrawList::SpongeFace SceneDrawList::FaceOf(const glm::mat4& model) {
    const float scale = glm::length(glm::vec3(model[0]));
    // The block's half extents along each world axis, from its rotated half sizes.
    const glm::vec3 half{0.5f, 0.5f, 1.0f};
    glm::vec3 extent(0.0f);
    for (int axis = 0; axis < 3; ++axis) extent += glm::abs(glm::vec3(model[axis])) * half[axis];
    const glm::vec3 centre(model[3]);
    SpongeFace face;
    // Standing-block axes: x right, y away from the viewer, z down; the origin half a cube
    // behind the side facing the viewer, so the features sit on that side.
    face.frame = glm::mat4(glm::vec4(scale, 0, 0, 0), glm::vec4(0, 0, scale, 0), glm::vec4(0, -scale, 0, 0),
                           glm::vec4(centre.x, centre.y, centre.z - extent.z + 0.5f * scale, 1.0f));
    face.tall = glm::clamp(2.0f * extent.y / std::max(scale, 1e-6f) - 1.0f, 0.0f, 1.0f);
    return face;
}

void SceneDrawList::AddParticles(const GameObject& object, const ParticleSystem& effect, double time,
                                 RenderQueue& queue) {
    const float t = static_cast<float>(time - effect.StartedAt());
    const bool confetti = effect.effect == "confetti";
    const float life = confetti ? std::max(effect.duration, 2.2f) : std::max(effect.duration, 0.1f);
    if (t < 0.0f || t > life || particle_ < 0) return;
    animating_ = true;
    const int count = confetti ? 60 : (effect.effect == "paint_burst" ? 10 : 6);
    const glm::vec3 origin = object.Position();
    const std::uint32_t seed = object.Id().index * 977u + effect.PlayCount() * 131u;
    const float k = t / life;
    for (int i = 0; i < count; ++i) {
        const auto n = static_cast<std::uint32_t>(i);
        const float a = Hash01(seed, n * 3) * 6.2831853f;
        const float up = Hash01(seed, n * 3 + 1);
        const float sp = Hash01(seed, n * 3 + 2);
        glm::vec3 pos;
        float size;
        Color color = effect.startColor;
        if (confetti) {
            // Falls from above the effect's object (the middle of the view), drifting and tumbling.
            const glm::vec3 start =
                origin + glm::vec3{(sp - 0.5f) * 9.0f, 5.0f + up * 5.0f, (Hash01(seed, n + 999) - 0.5f) * 7.0f};
            pos = start +
                  glm::vec3(std::sin(a + t * 3.0f) * 0.6f, -t * (2.2f + up * 1.6f), std::cos(a + t * 2.0f) * 0.4f);
            size = 1.0f - std::max(0.0f, k - 0.8f) * 5.0f;
            color = Color(Hue(Hash01(seed, n + 555)), 1.0f);
        } else {
            // Pops up and out of the painted tile and falls back, shrinking.
            const glm::vec3 v{std::cos(a) * (0.8f + sp * 1.6f), 2.2f + up * 2.0f, std::sin(a) * (0.8f + sp * 1.6f)};
            pos = origin + glm::vec3(0, 0.05f, 0) + v * t + glm::vec3(0, -6.0f * t * t, 0);
            size = (1.0f - k) * (0.7f + 0.6f * up);
            const float shade = 0.85f + 0.3f * sp;
            color = Color(glm::min(glm::vec3(color) * shade, glm::vec3(1.0f)), 1.0f);
        }
        if (size <= 0.0f) continue;
        MeshInstance inst;
        // Confetti are thin paper flakes; bursts are little cubes.
        const glm::vec3 shape = confetti ? glm::vec3(1.0f, 0.18f, 0.65f) : glm::vec3(1.0f);
        inst.model = glm::scale(
            glm::rotate(glm::translate(glm::mat4(1), pos), a + t * 5.0f, glm::normalize(glm::vec3(up, 1.0f, sp))),
            shape * size);
        for (auto& c : inst.colors) c = color;
        queue.Add(particle_, inst);
    }
}

}  // namespace engine
