#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The levels of one kind (ordinary or picture) in one file, made at build time by
// `tumble-levels pack`: an index (file, name, size of each definition) read at the start,
// then the definitions one after another, handed out only when a board is built.
//
//   tumbletile-levels 1\n
//   COUNT\n
//   FILE\tNAME\tBYTES\n      (COUNT lines, in flow order)
//   definitions, back to back
class LevelPack {
public:
    struct Entry {
        std::string file;  // the level file it was made from ("007.json")
        std::string name;  // the level's name; a picture level's picture name
        std::size_t offset = 0, size = 0;
    };
    struct Source {
        std::string file, name, json;
    };

    static constexpr std::string_view MAGIC = "tumbletile-levels 1\n";
    static constexpr std::size_t MAX_LEVELS = 100000;
    static constexpr std::uintmax_t MAX_PACK_BYTES = 64u << 20;

    // Reads a pack's bytes; null with `error` (one line) when they are not a whole pack.
    static std::shared_ptr<const LevelPack> Parse(std::string bytes, std::string& error);
    // The pack of `levels`, in their order; false with `error` when a file or name cannot be
    // written in the index (a tab or a line break) or there are too many levels.
    static bool Write(const std::vector<Source>& levels, std::string& out, std::string& error);

    std::size_t Size() const { return entries_.size(); }
    const Entry& At(std::size_t i) const { return entries_[i]; }
    // A level's definition, as its file held it.
    std::string_view Json(std::size_t i) const {
        return std::string_view(bytes_).substr(entries_[i].offset, entries_[i].size);
    }

private:
    std::string bytes_;
    std::vector<Entry> entries_;
};

}  // namespace game
