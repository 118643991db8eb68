#include "engine/render/MeshLibrary.hpp"

#include "engine/render/SkinMeshes.hpp"

namespace engine {

namespace {
MeshData Shifted(MeshData m, const glm::vec3& by) {
    for (auto& v : m.vertices) v.position += by;
    return m;
}
}  // namespace

MeshLibrary MeshLibrary::Standard() {
    MeshLibrary lib;
    // Floor tiles: their top face is the floor (y = 0); small gaps show the grid.
    lib.Add("tile", Shifted(meshes::RoundedBox({0.94f, 0.5f, 0.94f}, 0.06f, 1), {0, -0.25f, 0}));
    // An empty cell shows the sky: its mesh has no faces. (A slab below the floor showed as
    // a pale strip behind the back row of every board.)
    lib.Add("wall", {});
    // The sponge block: 1 x 1 x 2 along its local z, centred on its root.
    lib.Add("sponge", meshes::RoundedBox({0.96f, 0.96f, 1.96f}, 0.24f, 4));
    for (const auto& skin : meshes::SpongeSkinMakers()) lib.AddOnDemand(std::string(skin.name), skin.make);
    lib.Add("shadow", meshes::FloorQuad({1.0f, 1.0f}), true);
    // Confetti is a few pixels across and hundreds fly at once: a plain box (12 triangles, a
    // rounded one has 108) looks the same and keeps a busy frame's triangles (and a software
    // driver's memory for them) down.
    lib.Add("particle", meshes::Box({0.16f, 0.16f, 0.16f}));
    lib.Add("face_eye", meshes::RoundedBox({0.13f, 0.05f, 0.2f}, 0.025f, 2));
    lib.Add("face_mouth", meshes::RoundedBox({0.3f, 0.05f, 0.08f}, 0.025f, 2));
    // The reward chest: a body standing on y = 0, a lid hinged on its back top edge (the
    // lid's origin is the hinge, it reaches forward along -z), a lock on the front, and
    // the plane it stands on.
    lib.Add("chest_body", Shifted(meshes::RoundedBox({1.2f, 0.72f, 0.84f}, 0.08f, 2), {0, 0.36f, 0}));
    lib.Add("chest_band", Shifted(meshes::Box({1.26f, 0.76f, 0.16f}), {0, 0.38f, 0}));
    lib.Add("chest_lid", Shifted(meshes::RoundedBox({1.26f, 0.32f, 0.9f}, 0.12f, 3), {0, 0.16f, -0.45f}));
    lib.Add("chest_lock", meshes::RoundedBox({0.22f, 0.26f, 0.1f}, 0.04f, 2));
    lib.Add("chest_plane", Shifted(meshes::RoundedBox({2.0f, 0.04f, 1.7f}, 0.02f, 1), {0, -0.02f, 0}));
    return lib;
}

int MeshLibrary::Add(std::string name, MeshData data, bool blob) {
    const int id = static_cast<int>(entries_.size());
    byName_[name] = id;
    entries_.push_back({std::move(name), std::move(data), blob});
    return id;
}

int MeshLibrary::AddOnDemand(std::string name, Maker make) {
    const int id = Add(std::move(name), {});
    entries_.back().make = make;
    return id;
}

const MeshData& MeshLibrary::Build(int id) {
    Entry& e = entries_[static_cast<std::size_t>(id)];
    if (e.make) {
        e.data = e.make();
        e.make = nullptr;
    }
    return e.data;
}

int MeshLibrary::Find(std::string_view name) const {
    // Called when a name is first seen (the draw list remembers the answer).
    if (auto it = byName_.find(std::string(name)); it != byName_.end()) return it->second;
    if (name.substr(0, 6) == "sponge") return Find("sponge");
    return -1;
}

}  // namespace engine
