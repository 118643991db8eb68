// Making run-time glyphs: the cost of one distance field from each kind of font pack
// (quadratic outlines for Cyrillic and Arabic, cubic ones for CJK), which sets how many
// fit the per-frame budget.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.hpp"
#include "engine/ui/GlyphCache.hpp"

namespace {

void MakeGlyphs(benchmark::State& state, const char* pack, std::u32string text) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    const std::string path = std::string(TUMBLE_BENCH_FONTS) + "/" + pack;
    for (auto _ : state) {
        engine::GlyphCache cache;
        cache.AddFontFile(path);
        for (char32_t cp : text) {
            const auto face = cache.Lookup(cp);
            if (face.font >= 0) cache.Request(face.font, face.glyph);
        }
        while (cache.Pump(1000, 1e9) > 0) {
        }
        benchmark::DoNotOptimize(cache.Image());
    }
    state.counters["glyphs"] = static_cast<double>(text.size());
    state.SetItemsProcessed(state.iterations() * static_cast<long>(text.size()));
}

void BM_GlyphsCyrillic(benchmark::State& s) {
    MakeGlyphs(s, "display.ttf", U"АБВГДЕЖЗИКЛМНОПРСТУФХЦЧШЩЭЮЯ");
}
void BM_GlyphsArabic(benchmark::State& s) {
    MakeGlyphs(s, "arabic.ttf", U"ابتثجحخدذرزسشصضطظعغفقكلمنهوي");
}
void BM_GlyphsJapanese(benchmark::State& s) {
    MakeGlyphs(s, "cjk-ja.otf", U"当社と広告パートナーはこのゲームを無料で提供するための表示端末識");
}
BENCHMARK(BM_GlyphsCyrillic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlyphsArabic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlyphsJapanese)->Unit(benchmark::kMillisecond);

}  // namespace
