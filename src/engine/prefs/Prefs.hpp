#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The persisted key-value settings store of ints and strings, kept as one JSON file.
//
// Every write reaches the disk: writes within a frame are coalesced into one atomic file
// write at the end of the frame (EndFrame), and Save() writes at once. A kill therefore
// loses at most the current frame's writes and never leaves a torn file. A file that was
// read and does not parse (or is over the size cap) is logged once, kept aside as
// "<file>.corrupt" (".corrupt.2", ... when that name is taken) and the store starts from
// defaults. A file that cannot be read at all (no permission, a folder, a pipe, an I/O
// error) is left as it is: the store plays on in memory and never writes over it.
// The file is reached through the installed file store (engine::Files()).
class Prefs {
public:
    Prefs() = default;  // in memory only: nothing is read or written
    explicit Prefs(std::filesystem::path file);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;
    // The key is there and holds a string, not a number.
    bool HoldsString(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    void Save();      // write now, when anything changed
    void EndFrame();  // the frame's coalesced write

    const std::filesystem::path& File() const { return file_; }
    bool Dirty() const { return dirty_; }
    // The file could not be read: nothing is ever written to it.
    bool Detached() const { return detached_; }
    int DiskWrites() const { return diskWrites_; }
    std::string ToJson() const;

private:
    using Value = std::variant<int, std::string>;
    void Load();

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    bool failing_ = false;
    bool detached_ = false;
    int diskWrites_ = 0;
};

}  // namespace engine
