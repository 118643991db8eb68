#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/MeshData.hpp"

namespace engine {

// The meshes the game refers to by name, built in code. The id of a mesh is its index.
class MeshLibrary {
public:
    struct Entry {
        std::string name;
        MeshData data;
        bool blob = false;  // drawn as a soft round shadow
    };

    // The game's meshes: "tile", "wall", "sponge" (every "sponge…" skin), the shadow,
    // particle and face parts.
    static MeshLibrary Standard();

    int Add(std::string name, MeshData data, bool blob = false);
    // Exact name first; a name beginning with "sponge" falls back to the sponge block.
    int Find(std::string_view name) const;
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, int> byName_;
};

}  // namespace engine
