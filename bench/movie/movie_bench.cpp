// A 1280 × 720 movie decoded, converted and drawn into a sprite by the movie player, beside FFmpeg
// decoding and converting the same file to 24-bit rows alone. Every picture of the movie is decoded
// and converted in both. Counters:
//   frames_per_second      pictures a second of wall time, the two compared (the player's target:
//                          at least 1 / 1.2 of FFmpeg's)
//   frames_per_cpu_second  pictures a second of the process's processor time, all threads summed:
//                          at or above 30, one core keeps up with a 30 frames a second movie
//   realtime_on_one_core   frames_per_cpu_second / 30
// and the copy of one picture into the sprite alone, reference row beside the fast one.
#include <benchmark/benchmark.h>

#include <time.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "cinevane/draw_plugin.h"
#include "host/reference_host.h"
#include "host/surface.h"
#include "interfaces/guids.h"
#include "platform/clock.h"
#include "cinevane/frame_copy.h"
#include "cinevane/picture_rows.h"
#include "platform/modules.h"
#include "support/movie_file.h"
#include "support/runaway_clock.h"
#include "support/temp_dir.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720, kFrames = 60, kFps = 25;
constexpr double kRealTimeFps = 30;

// Processor time of the whole process (every thread), in seconds.
double process_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void set_counters(benchmark::State& state, int64_t frames, double cpu_seconds) {
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    const double per_cpu_second = cpu_seconds > 0 ? static_cast<double>(frames) / cpu_seconds : 0;
    state.counters["frames_per_cpu_second"] = per_cpu_second;
    state.counters["realtime_on_one_core"] = per_cpu_second / kRealTimeFps;
}

const std::string& movie_path() {
    static test_support::TempDir dir;
    static const std::string path = [] {
        test_support::MovieRecipe recipe;
        recipe.container = "avi";
        recipe.codec = "mpeg4";
        recipe.width = kWidth;
        recipe.height = kHeight;
        recipe.frames = kFrames;
        recipe.fps = kFps;
        recipe.picture = [](int frame, int x, int y) {
            return test_support::Bgr{static_cast<uint8_t>(x + frame * 3), static_cast<uint8_t>(y + frame),
                                     static_cast<uint8_t>((x ^ y) >> 2)};
        };
        std::string p = dir / "bench.avi";
        return test_support::write_movie(p, recipe) ? p : std::string();
    }();
    return path;
}

class OneSprite : public IChangeNumToISurface2, public IAddInvalidateRect {
public:
    OneSprite() : surface_(host::Surface::create(kWidth, kHeight, 32, false)) {}
    ~OneSprite() { surface_->Release(); }
    int AddRef() override { return 1; }
    int Release() override { return 1; }
    ISurface* Change(int) override { return surface_; }
    ISurface* ChangeStored(int) override { return surface_; }
    void Add(int, int, int, int, int) override {}

private:
    host::Surface* surface_;
};

void BM_PlayerIntoSprite(benchmark::State& state) {
    if (movie_path().empty()) return state.SkipWithError("could not write the movie");
    // The player takes the volume groups from the host library, as in a game.
    host::ReferenceHost host;
    platform::load_module(std::string(VK_LIB_DIR) + "/libHostcore.so");
    // Always ahead of every picture: the stream runs as fast as it decodes, as on a machine too slow
    // for the movie.
    test_support::RunawayClock clock;
    platform::set_clock(&clock);
    OneSprite sprite;
    int64_t drawn = 0;
    const double cpu_start = process_cpu_seconds();
    // One player for every run, as a game has one for the library's life: each Load replaces the
    // movie before.
    cinevane::CDrawPlugin plugin;
    plugin.SetInterface(IID_IAddInvalidateRect, static_cast<IAddInvalidateRect*>(&sprite));
    plugin.SetInterface(IID_IChangeNumToISurface2, static_cast<IChangeNumToISurface2*>(&sprite));
    for (auto _ : state) {
        if (!plugin.load(movie_path().c_str()) || !plugin.run()) return state.SkipWithError("the movie did not play");
        // The script thread draws whatever picture is newest once a frame, as a game's frame loop
        // would (here at 100 frames a second, so it leaves the core to the stream between frames);
        // every picture is decoded and converted on the streaming thread. It looks for the end every
        // millisecond, so that the end is not seen up to a whole frame late.
        for (int tick = 0; !plugin.is_end(); ++tick) {
            if (tick % 10 == 0) plugin.draw(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        plugin.draw(1);
        drawn += plugin.frame_count();
    }
    plugin.release_movie();
    const double cpu_seconds = process_cpu_seconds() - cpu_start;
    platform::set_clock(nullptr);
    set_counters(state, static_cast<int64_t>(state.iterations()) * kFrames, cpu_seconds);
    state.counters["drawn_per_run"] = static_cast<double>(drawn) / static_cast<double>(state.iterations());
}

void BM_FfmpegAlone(benchmark::State& state) {
    if (movie_path().empty()) return state.SkipWithError("could not write the movie");
    int64_t frames = 0;
    std::vector<uint8_t> rows(static_cast<size_t>((kWidth * 3 + 3) & ~3) * kHeight);
    const double cpu_start = process_cpu_seconds();
    for (auto _ : state) {
        AVFormatContext* format = nullptr;
        avformat_open_input(&format, movie_path().c_str(), nullptr, nullptr);
        avformat_find_stream_info(format, nullptr);
        const AVCodec* codec = nullptr;
        const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        AVCodecContext* decoder = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(decoder, format->streams[index]->codecpar);
        decoder->thread_count = 0;
        avcodec_open2(decoder, codec, nullptr);
        SwsContext* scaler = nullptr;
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        uint8_t* planes[4] = {rows.data(), nullptr, nullptr, nullptr};
        int strides[4] = {(kWidth * 3 + 3) & ~3, 0, 0, 0};
        auto drain = [&] {
            while (avcodec_receive_frame(decoder, frame) == 0) {
                scaler = sws_getCachedContext(scaler, frame->width, frame->height, AVPixelFormat(frame->format), kWidth,
                                              kHeight, AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
                sws_scale(scaler, frame->data, frame->linesize, 0, kHeight, planes, strides);
                ++frames;
            }
        };
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == index) avcodec_send_packet(decoder, packet);
            av_packet_unref(packet);
            drain();
        }
        avcodec_send_packet(decoder, nullptr);
        drain();
        av_frame_free(&frame);
        av_packet_free(&packet);
        sws_freeContext(scaler);
        avcodec_free_context(&decoder);
        avformat_close_input(&format);
    }
    set_counters(state, frames, process_cpu_seconds() - cpu_start);
}

// The player's copy of one 1280 × 720 picture into the sprite alone, through the reference row and
// through the widest fast row this processor has: the second should take a fraction of the first.
void BM_PictureCopy(benchmark::State& state) {
    const auto path = static_cast<cinevane::PicturePath>(state.range(0));
    cinevane::ScopedPicturePath limit(path);
    const int64_t stride = (kWidth * 3 + 3) & ~3;
    std::vector<uint8_t> picture(static_cast<size_t>(stride) * kHeight);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i * 7);
    host::Surface* surface = host::Surface::create(kWidth, kHeight, 32, false);
    for (auto _ : state) {
        cinevane::copy_picture(picture.data(), stride, kWidth, kHeight, *surface);
        benchmark::DoNotOptimize(surface->GetPixelAddress(0, 0));
        benchmark::ClobberMemory();
    }
    surface->Release();
    state.SetLabel(path == cinevane::PicturePath::kReference ? "reference" : "fast");
    state.counters["pictures_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_PictureCopy)
    ->Arg(static_cast<int>(cinevane::PicturePath::kReference))
    ->Arg(static_cast<int>(cinevane::PicturePath::kAvx2))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayerIntoSprite)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_FfmpegAlone)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
