// Text: a glyph-pool miss beside FreeType alone rendering the same character at the same scale, a
// cached typed character, a text-sprite miss, and a frame with 400 glyphs beside a plain copy of
// the frame. The ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "support/text_stand_ins.h"
#include "interfaces/graph.h"
#include "interfaces/guids.h"
#include "platform/codepage.h"
#include "platform/modules.h"
#include "platform/text.h"
#include "vesperkit/sprites/compositor.h"
#include "vesperkit/text/sprite_text.h"
#include "vesperkit/text/text_sprite_cache.h"
#include "vesperkit/text/text_surface_pool.h"

namespace {

test_support::HostSurfaceFactory factory;

IGraph3* graph() {
    static IGraph3* g = [] {
        platform::ModuleHandle m = platform::load_module(std::string(VK_LIB_DIR) + "/libLattix.so");
        auto create = reinterpret_cast<CreateInterfaceFn>(platform::find_export(m, "CreateInterface"));
        auto* graph = static_cast<IGraph3*>(create(&IID_IGraph3));
        graph->Init();
        return graph;
    }();
    return g;
}

constexpr char kLead = char(0xD7), kTrail = char(0xD6);  // 字

// FreeType through the text layer: the character at four times the size into a mask, as the pool
// does first on a miss.
void BM_FreeTypeCharacter(benchmark::State& state) {
    const int size = int(state.range(0)), s = 4 * size;
    platform::text::LogicalFont logical;
    logical.height = -s;
    logical.face = vesperkit::text::kFaceHei;
    platform::text::Font* font = platform::text::create_font(logical);
    std::vector<uint8_t> mask(size_t(s) * s);
    const char bytes[2] = {kLead, kTrail};
    for (auto _ : state) {
        std::memset(mask.data(), 0, mask.size());
        platform::text::text_out(font, 0, 0, bytes, 2, {mask.data(), s, s, s, 1});
        benchmark::DoNotOptimize(mask.data());
    }
    platform::text::delete_font(font);
}
BENCHMARK(BM_FreeTypeCharacter)->Arg(16)->Arg(32)->Arg(64);

// A pool miss: each iteration asks for a colour not seen yet, so the glyph is rendered, but the
// font stays (colours do not rebuild it).
void BM_PoolMiss(benchmark::State& state) {
    const int size = int(state.range(0)), edge = int(state.range(1)), bold = int(state.range(2));
    auto* pool = new CTextSurfacePool(&factory, vesperkit::text::make_platform_mask_source());
    vesperkit::text::GlyphKey k;
    k.lead = int8_t(kLead), k.character = int8_t(kTrail), k.size = size, k.weight = bold ? 1700 : 400;
    k.edge_left = k.edge_top = k.edge_right = k.edge_bottom = edge;
    int n = 0;
    for (auto _ : state) {
        k.r = n & 0xFF, k.g = (n >> 8) & 0xFF, k.b = (n >> 16) & 0xFF;
        ++n;
        ISurface* s = pool->Get(k);
        s->Release();
        if ((n & 1023) == 0) {  // keep the map small; a new pool keeps the font rebuild out
            state.PauseTiming();
            pool->Release();
            pool = new CTextSurfacePool(&factory, vesperkit::text::make_platform_mask_source());
            pool->Get(k)->Release();
            state.ResumeTiming();
        }
    }
    pool->Release();
}
BENCHMARK(BM_PoolMiss)
    ->ArgNames({"size", "edge", "bold"})
    ->Args({16, 0, 0})->Args({16, 2, 0})->Args({16, 0, 1})->Args({16, 2, 1})
    ->Args({32, 0, 0})->Args({32, 2, 0})->Args({32, 0, 1})->Args({32, 2, 1})
    ->Args({64, 0, 0})->Args({64, 2, 1});


// A cached typed character: a 40-character line whose glyphs are all in the pool, drawn into a
// sprite (style set and restored, one glyph object and one pen step per character).
void BM_CachedTextDrawPerCharacter(benchmark::State& state) {
    auto* pool = new CTextSurfacePool(&factory, vesperkit::text::make_platform_mask_source());
    test_support::TextStyle style;
    CSpriteTable table;
    table.set_services(&factory, graph());
    vesperkit::text::SpriteText t{table, pool, &style};
    std::string line;
    for (int i = 0; i < 20; ++i) line += "\xD7\xD6";  // 20 double-byte characters
    line += "abcdefghijklmnopqrst";                     // and 20 single-byte ones
    int32_t members[13] = {255, 255, 255, 24, 400, 0, 2, 2, 2, 2, 0, 0, 0};
    const auto look = vesperkit::text::text_draw_property(members);
    vesperkit::text::draw_text(t, 1, line.c_str(), look);  // warm the pool
    vesperkit::text::clear(t, 1);
    int lines = 0;
    for (auto _ : state) {
        vesperkit::text::draw_text(t, 1, line.c_str(), look);
        if (++lines == 64) {
            state.PauseTiming();
            vesperkit::text::clear(t, 1);
            lines = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * 40);
    table.clear();
    pool->Release();
}
BENCHMARK(BM_CachedTextDrawPerCharacter);

// A text-sprite miss at size 32 with bold 1.5 and edge 3.
void BM_TextSpriteMiss(benchmark::State& state) {
    vesperkit::text::CTextSpriteCache cache(&factory, graph(), vesperkit::text::make_platform_mask_source());
    vesperkit::text::CharSpriteProperty look;
    look.size = 32;
    look.bold_weight = 1.5f;
    look.edge_weight = 3.0f;
    int n = 0;
    for (auto _ : state) {
        look.color = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), 255};
        ++n;
        cache.Get(look, "\xD7\xD6")->Release();
    }
}
BENCHMARK(BM_TextSpriteMiss);

constexpr int kWidth = 1280, kHeight = 720;

// A 1280 × 720 frame: a screen-sized opaque sprite and ten lines of 40 characters with edges.
void BM_FrameWith400Glyphs(benchmark::State& state) {
    auto* pool = new CTextSurfacePool(&factory, vesperkit::text::make_platform_mask_source());
    test_support::TextStyle style;
    CSpriteTable table;
    table.set_services(&factory, graph());
    ISurface* background = factory.Create(kWidth, kHeight, 32);
    graph()->FillRect(background, 0, 0, kWidth, kHeight, 30, 60, 90);
    table.find_or_create(1)->set_surface(background);
    vesperkit::text::SpriteText t{table, pool, &style};
    int32_t members[13] = {255, 255, 255, 24, 400, 0, 2, 2, 2, 2, 0, 0, 0};
    const auto look = vesperkit::text::text_draw_property(members);
    vesperkit::text::set_position(t, 2, 40, 40);
    std::string line;
    for (int i = 0; i < 40; ++i) line += std::string{char(0xB0 + i % 16), char(0xA1 + i)};
    for (int row = 0; row < 10; ++row) {
        vesperkit::text::draw_text(t, 2, line.c_str(), look);
        vesperkit::text::new_line(t, 2, 24);
    }
    table.find(2)->set_z(1);
    ISurface* target = factory.Create(kWidth, kHeight, 32);
    vesperkit::sprites::CompositionContext c;
    c.graph = graph();
    c.target = target;
    for (auto _ : state) benchmark::DoNotOptimize(vesperkit::sprites::compose(table, c));
    state.counters["glyphs"] = double(vesperkit::text::glyph_count(*table.find(2)));
    target->Release();
    table.clear();
    pool->Release();
}
BENCHMARK(BM_FrameWith400Glyphs)->Unit(benchmark::kMicrosecond);

void BM_PlainFrameCopy(benchmark::State& state) {
    std::vector<uint8_t> a(size_t(kWidth) * kHeight * 4, 1), b(a.size());
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::DoNotOptimize(b.data());
    }
}
BENCHMARK(BM_PlainFrameCopy)->Unit(benchmark::kMicrosecond);

// Collects the CPU time per iteration of every run (the machine is shared, so wall time carries
// other processes' load) and prints the comparisons.
class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            double per = r.GetAdjustedCPUTime();
            switch (r.time_unit) {
            case benchmark::kNanosecond: per *= 1e-9; break;
            case benchmark::kMicrosecond: per *= 1e-6; break;
            case benchmark::kMillisecond: per *= 1e-3; break;
            default: break;
            }
            seconds_[r.benchmark_name()] = per;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto at = [&](const std::string& n) { return seconds_.count(n) ? seconds_[n] : 0.0; };
        std::printf("\nPool miss beside FreeType rendering the same character at 4x (target <= 3x):\n");
        for (int size : {16, 32, 64}) {
            const double ft = at("BM_FreeTypeCharacter/" + std::to_string(size));
            for (const char* look : {"edge:0/bold:0", "edge:2/bold:0", "edge:0/bold:1", "edge:2/bold:1"}) {
                const std::string n = "BM_PoolMiss/size:" + std::to_string(size) + "/" + look;
                if (!seconds_.count(n) || ft <= 0) continue;
                std::printf("  size %2d %-14s %8.2f us  FreeType %8.2f us  ratio %.2f\n", size, look, at(n) * 1e6,
                            ft * 1e6, at(n) / ft);
            }
        }
        const double per_char = at("BM_CachedTextDrawPerCharacter") / 40;
        std::printf("Cached SP_TextDraw per character: %.3f us (target <= 1 us)\n", per_char * 1e6);
        const double ft32 = at("BM_FreeTypeCharacter/32");
        if (ft32 > 0)
            std::printf("Text-sprite miss, size 32, bold 1.5, edge 3: %.2f us; FreeType alone %.2f us; ratio %.2f\n",
                        at("BM_TextSpriteMiss") * 1e6, ft32 * 1e6, at("BM_TextSpriteMiss") / ft32);
        const double copy = at("BM_PlainFrameCopy");
        if (copy > 0)
            std::printf("Frame with 400 glyphs: %.1f us; plain copy of the frame %.1f us; ratio %.2f\n",
                        at("BM_FrameWith400Glyphs") * 1e6, copy * 1e6, at("BM_FrameWith400Glyphs") / copy);
    }

private:
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    platform::set_ansi_code_page(platform::kCodePageGbk);  // the texts below are GBK
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
