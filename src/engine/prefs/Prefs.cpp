/*
 * Loads the settings into a map once, at construction, then answers reads from memory and marks
 * the store dirty when a write really changes something. Save turns the whole map into JSON and
 * clears the mark once the file is written; EndFrame is the same call made at a frame's end. A
 * load that can neither read the file nor move a damaged one aside detaches the store, and from
 * then on Save writes nothing.
 */
#include "engine/prefs/Prefs.hpp"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/io/CheckedNumber.hpp"
#include "engine/io/FileStore.hpp"

namespace engine {

using nlohmann::json;

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) {
    Load();
}

void Prefs::Load() {
    IFileStore& files = Files();
    FileRead read = files.Read(file_, MAX_DATA_FILE_BYTES);
    // No file yet is a normal start: the map stays empty, the store stays attached, and the first
    // changed value creates the file on saving.
    if (read.fault == ReadFault::Missing) return;
    if (read.fault == ReadFault::NotAFile || read.fault == ReadFault::Unreadable) {
        // Nothing is known about what is in it: the player's progress may well be there.
        detached_ = true;
        Log::Errorf("{}: cannot read the settings file ({}); playing on in memory, nothing is written over it",
                    file_.string(), read.error);
        return;
    }
    std::string error = read.error;
    json doc;
    if (read.text) {
        // With exceptions turned off, bad JSON comes back as a discarded value, so it joins the
        // other damage handled below instead of throwing out of the constructor.
        doc = json::parse(*read.text, nullptr, false);
        if (doc.is_discarded())
            error = "not valid JSON";
        else if (!doc.is_object())
            error = "not a JSON object";
    }
    if (!error.empty()) {
        // The move has to succeed before play goes on from defaults, since the next Save would
        // otherwise replace the damaged file and lose its contents.
        const auto aside = files.MoveAside(file_, ".corrupt", AsideMode::KeepOlder);
        if (!aside) {
            detached_ = true;
            Log::Errorf("{}: settings file is damaged ({}) and cannot be moved aside; playing on in memory",
                        file_.string(), error);
            return;
        }
        Log::Warningf("{}: settings file is damaged ({}); kept as {}, starting from defaults", file_.string(), error,
                      aside->filename().string());
        return;
    }
    // Fills the map directly rather than through the setters, so loading leaves the store not
    // dirty. A number such as 3000000000 or 1.5 doesn't fit an int and is logged; values that are
    // neither strings nor numbers are skipped silently.
    for (auto& [key, v] : doc.items()) {
        if (v.is_string()) {
            values_[key] = v.get<std::string>();
        } else if (auto n = WholeFromJson(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())) {
            values_[key] = static_cast<int>(*n);
        } else if (v.is_number()) {
            Log::Warningf("{}: \"{}\" is {}, not a whole number in range; left out", file_.string(), key, v.dump());
        }
    }
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // A key holding a string gives the default too; no conversion is tried, so "5" is not read as
    // 5.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

bool Prefs::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

bool Prefs::HoldsString(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<std::string>(it->second);
}

void Prefs::SetInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Setting the value already held costs no disk write. A string under this key never
        // matches, so it is replaced by the int and counts as a change.
        if (const int* v = std::get_if<int>(&it->second); v && *v == value) return;
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    dirty_ = true;
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (const std::string* v = std::get_if<std::string>(&it->second); v && *v == value) return;
        it->second = std::string(value);
    } else {
        values_.emplace(std::string(key), std::string(value));
    }
    dirty_ = true;
}

void Prefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void Prefs::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

std::string Prefs::ToJson() const {
    // Starts as an object, not null, so that an emptied store saves as {} and Load accepts it
    // again.
    json doc = json::object();
    for (auto& [key, v] : values_) {
        if (const int* i = std::get_if<int>(&v))
            doc[key] = *i;
        else
            doc[key] = std::get<std::string>(v);
    }
    return doc.dump(1);
}

void Prefs::Save() {
    if (!dirty_ || file_.empty() || detached_) {
        // A store with no file or a detached one drops the mark, as there is nowhere to write the
        // change; the values stay readable in memory.
        dirty_ = false;
        return;
    }
    std::string error;
    if (Files().WriteFileAtomic(file_, ToJson(), &error)) {
        dirty_ = false;
        failing_ = false;
        ++diskWrites_;
    } else if (!failing_) {
        // Kept dirty: the next frame tries again; said once until it works.
        failing_ = true;
        Log::Errorf("{}: cannot save settings ({})", file_.string(), error);
    }
}

void Prefs::EndFrame() {
    Save();
}

}  // namespace engine
