// Every software transition kind drawing 1280x720 frames, each iteration at the next of 16 rates
// spread over 0-1, beside two references measured in the same run: a plain copy of three frames'
// bytes (what a cross-fade must at least move: two scenes read, one written) and pixman's
// cross-fade of the same size (the old scene copied, the new one laid over it through a solid
// mask). The summary gives frames per second for each kind against the target of 60 on one core,
// from processor time, since the machine may be shared.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/surface.h"
#include "interfaces/guids.h"
#include "platform/modules.h"
#include "vesperkit/transitions/transitions.h"

namespace {

// rate_of maps iteration i to (i % 16) / 15, so the rates run 0, 1/15, …, 1 and repeat; for
// example, i = 17 gives 1/15, about 0.067.
constexpr int kWidth = 1280, kHeight = 720, kRates = 16;

// Loads VK_LIB_DIR/lib<module>.so and asks its CreateInterface export for iid. It returns nullptr
// when the module does not load or has no such export.
template <class Interface>
Interface* service(const char* module, const GUID& iid) {
    platform::ModuleHandle handle = platform::load_module(std::string(VK_LIB_DIR) + "/lib" + module + ".so");
    auto create = handle ? reinterpret_cast<CreateInterfaceFn>(platform::find_export(handle, "CreateInterface")) : nullptr;
    return create ? static_cast<Interface*>(create(&iid)) : nullptr;
}

// Members initialise in declaration order, so graph is bound before toolkit is built with it. The
// three surfaces are 1280x720 at 32 bits.
struct Scenes {
    IGraph3* graph = service<IGraph3>("Lattix", IID_IGraph3);
    ISurfaceFactory* factory = service<ISurfaceFactory>("Facetry", IID_ISurfaceFactory);
    host::Surface* next = host::Surface::create(kWidth, kHeight, 32, false);
    host::Surface* prev = host::Surface::create(kWidth, kHeight, 32, false);
    host::Surface* screen = host::Surface::create(kWidth, kHeight, 32, false);
    CTransitionToolkit toolkit{graph};
    vesperkit::util::RuntimeRandom random;
    // Fills the two scenes with different opaque patterns so a blend sees differing pixels
    // everywhere. At x = 300, y = 10, next gets 44, 10, 38, 255 and prev gets 30, 220, 54, 255
    // (each channel taken mod 256).
    Scenes() {
        toolkit.Init();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                uint8_t* n = next->GetPixelAddress(x, y);
                uint8_t* o = prev->GetPixelAddress(x, y);
                n[0] = uint8_t(x), n[1] = uint8_t(y), n[2] = uint8_t(x ^ y), n[3] = 255;
                o[0] = uint8_t(y * 3), o[1] = uint8_t(x * 5), o[2] = uint8_t(x + y), o[3] = 255;
            }
    }
};
// A function-local static built on first use, which happens before a timing loop starts, so the
// pattern fill is never timed. Every kind and the pixman reference share the same surfaces.
Scenes& scenes() {
    static Scenes s;
    return s;
}

float rate_of(int64_t i) { return float(i % kRates) / float(kRates - 1); }

std::map<std::string, double> seconds_per_frame;

// Creates the transition for kind number range(0). If creation fails or Begin refuses, the run is
// marked as an error, and the reporter then leaves it out.
void BM_Kind(benchmark::State& state) {
    Scenes& s = scenes();
    auto t = vesperkit::transitions::create_software_transition(int(state.range(0)), &s.toolkit, s.factory, s.random);
    if (!t || !t->Begin(kWidth, kHeight)) {
        state.SkipWithError("the kind did not begin");
        return;
    }
    int64_t i = 0;
    for (auto _ : state) {
        // ClobberMemory makes the writes into screen count as observed, so the drawing cannot be
        // dropped.
        benchmark::DoNotOptimize(t->Update(s.screen, s.next, s.prev, rate_of(i++)));
        benchmark::ClobberMemory();
    }
    t->End();
}

// Each iteration moves 3 × 3,686,400 bytes. The last copy writes back into a, so every buffer
// stays live across iterations.
void BM_ThreeFrameCopy(benchmark::State& state) {
    const size_t bytes = size_t(kWidth) * kHeight * 4;
    std::vector<uint8_t> a(bytes, 1), b(bytes, 2), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), a.data(), bytes);
        std::memcpy(to.data(), b.data(), bytes);
        std::memcpy(a.data(), to.data(), bytes);
        benchmark::DoNotOptimize(to.data());
    }
}

// pixman_image_create_bits wraps the scenes' own pixels with their pitch as the stride, so nothing
// is copied up front.
void BM_PixmanCrossFade(benchmark::State& state) {
    Scenes& s = scenes();
    auto image = [](host::Surface* surface) {
        return pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight,
                                        reinterpret_cast<uint32_t*>(surface->GetPixelAddress(0, 0)), surface->GetPitch());
    };
    pixman_image_t *screen = image(s.screen), *next = image(s.next), *prev = image(s.prev);
    int64_t i = 0;
    for (auto _ : state) {
        // Scales the rate to 0..255, then multiplies by 257 to fill pixman's 16-bit channel: rate
        // 1/15 gives 17 and then 4369, and rate 1 gives 65535.
        const uint16_t a = uint16_t(int(rate_of(i++) * 255.0f) * 257);
        const pixman_color_t opacity{a, a, a, a};
        pixman_image_t* mask = pixman_image_create_solid_fill(&opacity);
        // SRC copies the old scene whole, and OVER lays the new one on it through the solid mask.
        // The mask is created and unreferenced inside the loop, so its cost is timed.
        pixman_image_composite32(PIXMAN_OP_SRC, prev, nullptr, screen, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        pixman_image_composite32(PIXMAN_OP_OVER, next, mask, screen, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        pixman_image_unref(mask);
        benchmark::ClobberMemory();
    }
    // Unreferencing only drops the wrappers; the pixel memory stays with the Scenes surfaces.
    for (pixman_image_t* p : {screen, next, prev}) pixman_image_unref(p);
}

// One number for every kind (the numbers that share a kind draw alike).
const int kKinds[] = {1,  6,  7,  8,  9,  12, 13, 14, 17, 20, 21, 24, 25, 28, 31,
                      34, 35, 36, 37, 39, 40, 41, 43, 45, 46, 47, 48, 49, 50, 51};

// Records processor seconds per iteration under each run name. cpu_accumulated_time is in seconds
// whatever display unit is set. Runs with errors or no iterations are skipped.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.iterations > 0 && !run.error_occurred)
                seconds_per_frame[run.benchmark_name()] = run.cpu_accumulated_time / double(run.iterations);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Registering in main gives names of the form "BM_Kind/<number>", which the summary looks up
    // later.
    for (int number : kKinds) benchmark::RegisterBenchmark("BM_Kind", BM_Kind)->Arg(number)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ThreeFrameCopy", BM_ThreeFrameCopy)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PixmanCrossFade", BM_PixmanCrossFade)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // operator[] yields 0 for a run that was filtered out, and the guards below then skip the
    // ratios that depend on it.
    const double copy = seconds_per_frame["BM_ThreeFrameCopy"], pixman = seconds_per_frame["BM_PixmanCrossFade"];
    std::printf("\n1280x720, mean over 16 rates (target: 60 frames per second or more on one core):\n");
    // Starts at 1e9 fps so the first measured kind replaces it; taking the minimum of 1/s keeps
    // the slowest kind.
    double slowest = 1e9;
    for (int number : kKinds) {
        const double s = seconds_per_frame["BM_Kind/" + std::to_string(number)];
        if (s <= 0) continue;
        slowest = std::min(slowest, 1 / s);
        std::printf("  number %2d  %7.3f ms  %6.0f fps  %5.1f x three-frame copy\n", number, s * 1e3, 1 / s,
                    copy > 0 ? s / copy : 0.0);
    }
    // The run for number 1 is the one divided by pixman's cross-fade time.
    const double fade = seconds_per_frame["BM_Kind/1"];
    std::printf("  slowest kind %.0f fps\n  three-frame copy %.3f ms   pixman cross-fade %.3f ms\n", slowest, copy * 1e3,
                pixman * 1e3);
    if (fade > 0 && pixman > 0)
        std::printf("  cross-fade / pixman = %.2f (target: 1.00 or less)\n", fade / pixman);
    benchmark::Shutdown();
    return 0;
}
