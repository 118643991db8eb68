#include "engine/prefs/Prefs.hpp"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/io/FileStore.hpp"

namespace engine {

using nlohmann::json;

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) {
    Load();
}

void Prefs::Load() {
    IFileStore& files = Files();
    if (!files.Exists(file_)) return;
    std::string error;
    auto text = files.ReadFile(file_, &error);
    json doc;
    if (text) {
        doc = json::parse(*text, nullptr, false);
        if (doc.is_discarded())
            error = "not valid JSON";
        else if (!doc.is_object())
            error = "not a JSON object";
    }
    if (!error.empty()) {
        const bool kept = files.MoveAside(file_, ".corrupt");
        Log::Warningf("{}: settings file is damaged ({}); {}starting from defaults", file_.string(), error,
                      kept ? "kept aside as .corrupt, " : "");
        return;
    }
    for (auto& [key, v] : doc.items()) {
        if (v.is_string()) {
            values_[key] = v.get<std::string>();
        } else if (v.is_number_integer()) {
            const auto n = v.get<long long>();
            if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
                values_[key] = static_cast<int>(n);
        }
    }
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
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

void Prefs::SetInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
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
    if (!dirty_ || file_.empty()) {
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
