// The font atlas's image: rendered glyph by glyph on one thread (what every start paid before
// the image was cached), and read back from its cache file (what a start pays now).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/ui/font_atlas.h"
#include "engine/ui/font_atlas_cache.h"

using namespace engine;

namespace {

void BM_FontAtlasRenderOneThread(benchmark::State& state) {
  FontAtlas& atlas = FontAtlas::shared();
  std::vector<uint8_t> image(static_cast<size_t>(atlas.width()) * static_cast<size_t>(atlas.height()));
  for (auto _ : state) {
    for (FontFace face : {FontFace::Regular, FontFace::Bold}) {
      const Font& f = atlas.font(face);
      for (const GlyphInfo& g : f.glyphs()) f.renderGlyph(g, image.data(), atlas.width());
    }
    benchmark::DoNotOptimize(image.data());
  }
}
BENCHMARK(BM_FontAtlasRenderOneThread)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FontAtlasReadCache(benchmark::State& state) {
  FontAtlas& atlas = FontAtlas::shared();
  const std::string file = "/tmp/redoubt-bench-font-atlas.cache";
  const std::vector<uint8_t> image(static_cast<size_t>(atlas.width()) * static_cast<size_t>(atlas.height()), 7);
  writeAtlasCache(file, atlas.cacheKey(), atlas.width(), atlas.height(), image);
  std::vector<uint8_t> back;
  for (auto _ : state) {
    const uint64_t key = atlas.cacheKey();  // a start works the key out too
    if (!readAtlasCache(file, key, atlas.width(), atlas.height(), back)) state.SkipWithError("not read back");
  }
  std::remove(file.c_str());
}
BENCHMARK(BM_FontAtlasReadCache)->Unit(benchmark::kMillisecond);

}  // namespace
