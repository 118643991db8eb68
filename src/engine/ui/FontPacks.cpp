#include "engine/ui/FontPacks.hpp"

#include <filesystem>

#include "engine/ui/GlyphCache.hpp"

namespace engine {

void AddFontPacks(GlyphCache& cache, const std::string& folder, std::string_view language) {
    const char* cjk[3] = {"cjk-ja.otf", "cjk-zh.otf", "cjk-ko.otf"};
    if (language == "zh") std::swap(cjk[0], cjk[1]);
    if (language == "ko") std::swap(cjk[0], cjk[2]);
    for (const char* name : {"display.ttf", "arabic.ttf", cjk[0], cjk[1], cjk[2]}) {
        const std::string path = folder + "/" + name;
        std::error_code error;
        if (std::filesystem::exists(path, error)) cache.AddFontFile(path);
    }
}

bool WritesInLatinScript(std::string_view language) {
    for (std::string_view latin : {"en", "de", "fr", "es", "it", "pt"})
        if (language == latin) return true;
    return false;
}

std::vector<std::string> FontPacksFor(std::string_view language) {
    // A Latin-script player needs only the accents; the others the display font's Cyrillic
    // and punctuation too, and the pack of their own script.
    if (WritesInLatinScript(language)) return {"latin.ttf"};
    std::vector<std::string> packs{"display.ttf"};
    if (language == "ar") packs.emplace_back("arabic.ttf");
    if (language == "ja" || language == "zh" || language == "ko")
        packs.push_back("cjk-" + std::string(language) + ".otf");
    return packs;
}

}  // namespace engine
