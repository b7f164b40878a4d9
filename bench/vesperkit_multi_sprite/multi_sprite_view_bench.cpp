// The multi-sprite view over 1,000 records (pictures, and every tenth a two-character text) of
// which one moved since the last update, beside the reference: a full rebuild of the same view,
// which deletes every engine sprite and makes it again. Both run against a screen that only keeps
// a table of its sprites, so the figures are the view's own work and the calls it makes.
#include <benchmark/benchmark.h>

#include "vesperkit/adv/counting_screen.h"
#include "vesperkit/adv/multi_sprite_view.h"

namespace {

using namespace vesperkit::adv;

constexpr int kRecords = 1000;

CMultiSpriteModelManager make_model() {
    CMultiSpriteModelManager model;
    for (int i = 1; i <= kRecords; ++i) {
        const bool text = i % 10 == 0;
        MultiSpriteRecord& r = *model.record(text ? kTextType : i % 5, i);
        r.x = i % 800, r.y = i % 600;
        if (text)
            r.text = "ab";
        else
            r.cg = 1000 + i;
    }
    return model;
}

// Shown once; then each iteration moves one record and updates, after a rebuild when asked.
void run_updates(benchmark::State& state, bool rebuild_first) {
    CMultiSpriteModelManager model = make_model();
    test_support::CountingScreen screen;
    CMultiSpriteViewManager view;
    view.update(model.model(), screen);
    MultiSpriteRecord& moved = *model.record(1, 501);
    screen.calls = 0;
    for (auto _ : state) {
        moved.x ^= 1;
        if (rebuild_first) view.rebuild(screen);
        benchmark::DoNotOptimize(view.update(model.model(), screen));
    }
    state.counters["engine_calls_per_update"] =
        benchmark::Counter(double(screen.calls), benchmark::Counter::kAvgIterations);
}

void DifferencesOnly(benchmark::State& state) { run_updates(state, false); }
void FullRebuildReference(benchmark::State& state) { run_updates(state, true); }

}  // namespace

BENCHMARK(DifferencesOnly);
BENCHMARK(FullRebuildReference);
