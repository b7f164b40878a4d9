// What the live window adds to a 1280x720 frame: uploading the main surface and presenting it with
// SDL's offscreen driver, beside the engine's own frame (Update: composition, presentation into
// the host's window image, snapshot) measured in the same run. The target: 2 ms extra at most.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "host/reference_host.h"
#include "live/live_window.h"
#include "platform/clock.h"
#include "platform/modules.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// Mean wall-clock and CPU seconds a frame: on a busy machine the wall clock also counts the time
// other processes had the CPU.
std::map<std::string, double> seconds_per_frame, cpu_seconds_per_frame;

// The engine on the reference host, on a stepped clock so that the frame's sleeps cost nothing: a
// full-screen sprite under 24 translucent ones of 200x150.
struct EngineFrame {
    platform::SteppedClock clock;
    std::unique_ptr<host::ReferenceHost> host;
    int (*update)() = nullptr;

    EngineFrame() {
        platform::set_clock(&clock);
        host = std::make_unique<host::ReferenceHost>(host::HostConfig{kWidth, kHeight, 32, ""});
        host->load_service_modules(VK_LIB_DIR);
        platform::ModuleHandle engine = host->load_plugin(VK_LIB_DIR, "Vesperkit");
        auto init = reinterpret_cast<int (*)(IHostcore*, int)>(platform::find_export(engine, "Init"));
        auto create = reinterpret_cast<int (*)(int, int, int, int, int, int, int)>(platform::find_export(engine, "SP_Create"));
        auto set_pos = reinterpret_cast<int (*)(int, int, int)>(platform::find_export(engine, "SP_SetPos"));
        auto set_z = reinterpret_cast<int (*)(int, int)>(platform::find_export(engine, "SP_SetZ"));
        update = reinterpret_cast<int (*)()>(platform::find_export(engine, "Update"));
        if (!init || !create || !set_pos || !set_z || !update || init(host->hostcore(), 64) != 1) std::abort();
        create(1, kWidth, kHeight, 40, 60, 90, 255);
        for (int i = 0; i < 24; ++i) {
            create(10 + i, 200, 150, (i * 40) % 256, (i * 90) % 256, (i * 17) % 256, 128);
            set_pos(10 + i, (i * 173) % (kWidth - 100), (i * 97) % (kHeight - 75));
            set_z(10 + i, 1 + i);
        }
    }
};

EngineFrame& engine() {
    static EngineFrame frame;
    return frame;
}

void BM_EngineFrame(benchmark::State& state) {
    EngineFrame& frame = engine();
    for (auto _ : state) benchmark::DoNotOptimize(frame.update());
}

// The window image of the engine's last frame shown in a 1280x720 window.
void BM_PresentLive(benchmark::State& state) {
    EngineFrame& frame = engine();
    frame.update();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    std::string error;
    auto window = vesper_play::live::LiveWindow::open("bench", kWidth, kHeight,
                                                      vesper_play::live::ScaleFilter::kNearest, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    host::MainSurface& surface = frame.host->main_surface;
    for (auto _ : state) window->show(surface.window_image().data(), surface.GetPitch());
    window.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresentLive)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's mean time per frame for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.iterations > 0) {
                seconds_per_frame[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
                cpu_seconds_per_frame[run.benchmark_name()] = run.cpu_accumulated_time / double(run.iterations);
            }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double frame = seconds_per_frame["BM_EngineFrame"], present = seconds_per_frame["BM_PresentLive"];
    if (frame > 0 && present > 0)
        std::printf("\nframe 1280x720 (a full-screen sprite under 24 translucent ones):\n"
                    "  wall: engine frame %.3f ms   shown live (offscreen driver) +%.3f ms (target: +2 ms or less)\n"
                    "  CPU:  engine frame %.3f ms   shown live +%.3f ms\n",
                    frame * 1e3, present * 1e3, cpu_seconds_per_frame["BM_EngineFrame"] * 1e3,
                    cpu_seconds_per_frame["BM_PresentLive"] * 1e3);
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}
