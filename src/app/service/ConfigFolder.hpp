#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace service {

// The folder of published configuration documents, one "<app key>.json" each.
class ConfigFolder {
public:
    explicit ConfigFolder(std::filesystem::path dir) : dir_(std::move(dir)) {}

    struct Document {
        std::string text;
        std::string etag;  // quoted, as the header carries it
    };
    // The document published for the app key; nothing when there is none (or the key is not
    // a plain name).
    std::optional<Document> Find(const std::string& appKey) const;

    // Checks text with the game's own reader and, when the game would take it, puts it in the
    // folder in one step (readers see the old document or the new one). Empty on success,
    // else the fault in one line.
    std::string Publish(const std::string& appKey, const std::string& text) const;

    static bool IsAppKey(const std::string& key);
    static std::string ETag(const std::string& text);

private:
    std::filesystem::path dir_;
};

}  // namespace service
