// Run-time glyphs: the cost of one distance field from each kind of font pack
// (quadratic outlines for Cyrillic and Arabic, cubic ones for CJK), which sets how many
// fit the per-frame budget; and the cost of drawing labels from them once they are made.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/platform/PlatformFileStore.hpp"
#include "engine/ui/FontPacks.hpp"
#include "engine/ui/GlyphCache.hpp"
#include "engine/ui/TextLayout.hpp"
#include "support/AllocationCounter.hpp"

namespace {

// The packs are read through the file store, as the game reads them.
const bool FILES_IN_USE = (engine::platform::UsePlatformFileStore(), true);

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

// Drawing Arabic labels frame after frame once their glyphs are made: a title, a button
// with a number beside its word, and a two-line message. Each label keeps its layout (1), as
// the interface's labels do, or is split and shaped anew every time (0).
void BM_DrawArabicLabels(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::UiAtlas atlas;  // nothing baked: every glyph comes from the packs
    engine::GlyphCache cache;
    engine::AddFontPacks(cache, TUMBLE_BENCH_FONTS, "ar");
    atlas.SetGlyphCache(&cache);
    const std::string labels[] = {
        "\xD8\xA7\xD9\x84\xD9\x85\xD8\xB3\xD8\xAA\xD9\x88\xD9\x89 12",  // LEVEL 12
        "\xD8\xA3\xD8\xB9\xD8\xAC\xD8\xA8\xD9\x86\xD9\x8A +50",         // LIKE +50
        "\xD9\x85\xD8\xB3\xD8\xAA\xD9\x88\xD9\x89 \xD8\xA7\xD9\x84\xD9\x85\xD9\x83\xD8\xA7\xD9\x81\xD8\xA3\xD8\xA9"
        "\n\xD9\x85\xD9\x83\xD8\xAA\xD9\x85\xD9\x84!",  // BONUS LEVEL / COMPLETE!
    };
    engine::TextStyle style;
    style.shrinkToFit = true;
    engine::TextLayoutCache layouts[3];
    const bool keep = state.range(0) != 0;
    engine::SpriteBatch batch;
    batch.Reserve(1024);
    auto frame = [&] {
        batch.Clear();
        for (int i = 0; i < 3; ++i)
            engine::DrawText(atlas, labels[i], {0, 0, 600, 160}, style, batch, keep ? &layouts[i] : nullptr);
    };
    for (int i = 0; i < 3; ++i) {
        frame();
        while (cache.Pump(1000, 1e9) > 0) {
        }
    }
    const testing_support::AllocationCounter allocations;
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(batch.Vertices().data());
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(std::max<long>(state.iterations(), 1));
    state.counters["quads"] = static_cast<double>(batch.Vertices().size() / 4);
    state.counters["layouts"] = layouts[0].Layouts() + layouts[1].Layouts() + layouts[2].Layouts();
}
BENCHMARK(BM_DrawArabicLabels)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
