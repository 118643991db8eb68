#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GlyphCache;

// The font packs made at build time (baked/fonts): the display font for Latin and
// Cyrillic, then Arabic, then the three CJK packs. Han characters look different in each
// language, so the pack of the language in force (a two-letter code) comes first of the
// three. Files are read when a character first needs them; absent ones are skipped.
void AddFontPacks(GlyphCache& cache, const std::string& fontsFolder, std::string_view language);

// The languages written in Latin script: the baked glyphs and the accents pack cover them.
bool WritesInLatinScript(std::string_view language);

// The packs a player of the language needs, in the order the cache tries them: for a
// Latin-script language the accents alone (latin.ttf); for the others the display pack
// (Cyrillic, and Latin beyond the baked glyphs), then the language's own script.
std::vector<std::string> FontPacksFor(std::string_view language);

}  // namespace engine
