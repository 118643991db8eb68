#include "engine/render/SceneDrawList.hpp"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/FrontLayer.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"

namespace engine {

namespace {

Color Slot(const Material& m, std::string_view name) {
    if (m.HasColor(name)) return m.GetColor(name);
    return m.GetColor("_Color");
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
    for (const GameObject* root : scene.Roots()) Visit(*root, time, queue);
}

void SceneDrawList::Collect(const Scene& scene, double time, RenderQueue& world, RenderQueue& front) {
    front_ = &front;
    for (const GameObject* root : scene.Roots()) Visit(*root, time, world);
    front_ = nullptr;
}

void SceneDrawList::Visit(const GameObject& object, double time, RenderQueue& target) {
    if (!object.ActiveSelf() || object.IsDestroyPending()) return;
    RenderQueue* queuePtr = &target;
    if (front_)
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
            const int mesh = MeshId(r->mesh);
            if (mesh < 0) continue;
            MeshInstance inst;
            inst.model = object.LocalToWorldMatrix();
            const Material& m = *r->material;
            inst.colors[0] = Slot(m, "_TopColor");
            inst.colors[1] = Slot(m, "_FrontColor");
            inst.colors[2] = Slot(m, "_RightColor");
            inst.colors[3] = Slot(m, "_RimColor");
            const float alpha = std::max({inst.colors[0].a, inst.colors[1].a, inst.colors[2].a, inst.colors[3].a});
            if (alpha <= 0.01f) continue;  // a cleared tile
            queue.Add(mesh, inst, alpha < 0.99f);
            if (isSponge_[static_cast<std::size_t>(mesh)])
                AddFace(object, inst.model, object.GetComponent<Animator>(), time, queue);
        } else if (type == ParticleSystem::ExactTypeOf()) {
            const auto* p = static_cast<const ParticleSystem*>(component.get());
            if (p->IsPlaying()) AddParticles(object, *p, time, queue);
        }
    }
    for (const GameObject* child : object.Children()) Visit(*child, time, queue);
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

    // The face sits on the block's local -y side, near its top end (local -z). A fresh
    // trigger squeezes the eyes shut and opens the mouth for a moment; idle faces blink.
    float since = animator ? static_cast<float>(time - animator->StateStartedAt()) : 10.0f;
    const bool idle = !animator || animator->State() == "Idle";
    float squeeze = 0.0f, mouthOpen = 0.0f;
    if (!idle && since < 0.45f) {
        const float t = since / 0.45f;
        squeeze = std::sin(t * 3.14159f);
        mouthOpen = squeeze;
    } else {
        const float blink = std::fmod(static_cast<float>(time) + static_cast<float>(object.Id().index) * 0.7f, 3.2f);
        if (blink < 0.12f) squeeze = std::sin(blink / 0.12f * 3.14159f);
    }
    const Color ink{0.16f, 0.1f, 0.12f, 1.0f};
    for (float side : {-1.0f, 1.0f}) {
        MeshInstance eye;
        eye.model =
            glm::scale(glm::translate(model, {0.2f * side, -0.49f, -0.42f}), {1.0f, 1.0f, 1.0f - 0.85f * squeeze});
        for (auto& c : eye.colors) c = ink;
        queue.Add(eye_, eye);
    }
    MeshInstance mouth;
    mouth.model = glm::scale(glm::translate(model, {0.0f, -0.49f, -0.12f}),
                             {1.0f - 0.3f * mouthOpen, 1.0f, 1.0f + 2.2f * mouthOpen});
    for (auto& c : mouth.colors) c = {0.55f, 0.16f, 0.2f, 1.0f};
    queue.Add(mouth_, mouth);
}

void SceneDrawList::AddParticles(const GameObject& object, const ParticleSystem& effect, double time,
                                 RenderQueue& queue) {
    const float t = static_cast<float>(time - effect.StartedAt());
    const bool confetti = effect.effect == "confetti";
    const float life = confetti ? std::max(effect.duration, 2.2f) : std::max(effect.duration, 0.1f);
    if (t < 0.0f || t > life || particle_ < 0) return;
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
