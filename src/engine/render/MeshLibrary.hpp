#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/MeshData.hpp"

namespace engine {

// The meshes the game refers to by name, built in code. The id of a mesh is its index.
// A mesh added on demand is built the first time Build asks for it (the skins: a player
// sees one or two of them in a session, and building them all would delay the start).
class MeshLibrary {
public:
    using Maker = MeshData (*)();
    struct Entry {
        std::string name;
        MeshData data;
        bool blob = false;     // drawn as a soft round shadow
        Maker make = nullptr;  // set until an on-demand mesh is built
    };

    // The game's meshes: "tile", "wall", "sponge" (every "sponge…" skin), the shadow,
    // particle and face parts.
    static MeshLibrary Standard();

    int Add(std::string name, MeshData data, bool blob = false);
    int AddOnDemand(std::string name, Maker make);
    bool IsBuilt(int id) const { return entries_[static_cast<std::size_t>(id)].make == nullptr; }
    // The mesh, built now if it was not yet.
    const MeshData& Build(int id);
    // Exact name first; a name beginning with "sponge" falls back to the sponge block.
    int Find(std::string_view name) const;
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, int> byName_;
};

}  // namespace engine
