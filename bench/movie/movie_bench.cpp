// A 1280 × 720 movie decoded, converted and drawn into a sprite by the movie player, beside FFmpeg
// decoding and converting the same file to 24-bit rows alone. Every picture of the movie is decoded
// and converted in both. Counters:
//   frames_per_second      pictures a second of wall time
//   frames_per_cpu_second  pictures a second of the process's processor time, all threads summed:
//                          at or above 30, one core keeps up with a 30 frames a second movie
//   realtime_on_one_core   frames_per_cpu_second / 30
//   x_ffmpeg, x_ffmpeg_cpu the player's wall and processor time per movie over FFmpeg alone's on
//                          the same file right after it, the median over the iterations (the
//                          target: at most 1.2 in both)
// and the copy of one picture into the sprite alone, reference row beside the fast one.
//
// How the two are made comparable: each benchmark plays the movie once untimed before it measures,
// so that what a process pays only once (binding FFmpeg's symbols, its decoder tables, the heap's
// growth) falls on neither side, rather than on whichever runs first. The player's benchmark runs
// FFmpeg alone on the same file right after each of its own plays and divides the two, so that
// both meet the same load from the rest of the machine; timed in benchmarks of their own, seconds
// apart on a shared machine, the two met different loads and the ratio swung by half from run to
// run. The median of those pairs is printed, so that a burst of load on the machine during one
// play does not decide the figure; a player slower in every play still shows in it. Every play
// still decodes, converts and frees everything, on both sides.
// The CPU column is the benchmark thread's alone (for the player it also holds FFmpeg's runs); the
// counters above are the figures.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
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

// Wall and processor time of one piece of work, in seconds.
struct Cost {
    double wall = 0;
    double cpu = 0;
    Cost& operator+=(const Cost& other) {
        wall += other.wall;
        cpu += other.cpu;
        return *this;
    }
};

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 != 0) return *middle;
    return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

template <class Work>
Cost measure(Work&& work) {
    const auto wall_start = std::chrono::steady_clock::now();
    const double cpu_start = process_cpu_seconds();
    work();
    const double cpu = process_cpu_seconds() - cpu_start;
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count(), cpu};
}

// FFmpeg alone: the file opened, every picture decoded with the player's decoder settings (as many
// threads as FFmpeg finds useful) and converted to 24-bit rows with its scaler flags, everything
// freed again. Returns the pictures converted.
int64_t ffmpeg_alone(std::vector<uint8_t>& rows) {
    int64_t frames = 0;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, movie_path().c_str(), nullptr, nullptr) < 0) return 0;
    avformat_find_stream_info(format, nullptr);
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (index < 0) {
        avformat_close_input(&format);
        return 0;
    }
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
    return frames;
}

std::vector<uint8_t> ffmpeg_rows() { return std::vector<uint8_t>(static_cast<size_t>((kWidth * 3 + 3) & ~3) * kHeight); }

// The movie player as a game holds it: the host library loaded for the volume groups, one player
// for the library's life (each Load replaces the movie before), one sprite to draw into, and a clock
// always ahead of every picture, so the stream runs as fast as it decodes, as on a machine too slow
// for the movie.
class PlayerRig {
public:
    PlayerRig() {
        platform::load_module(std::string(VK_LIB_DIR) + "/libHostcore.so");
        platform::set_clock(&clock_);
        plugin_.SetInterface(IID_IAddInvalidateRect, static_cast<IAddInvalidateRect*>(&sprite_));
        plugin_.SetInterface(IID_IChangeNumToISurface2, static_cast<IChangeNumToISurface2*>(&sprite_));
    }
    ~PlayerRig() {
        plugin_.release_movie();
        platform::set_clock(nullptr);
    }

    // Plays the movie to its end; returns the pictures that reached the sprite, -1 when it did not
    // play. The script thread draws whatever picture is newest once a frame, as a game's frame loop
    // would (here at 100 frames a second, so it leaves the core to the stream between frames); every
    // picture is decoded and converted on the streaming thread. It looks for the end every
    // millisecond, so that the end is not seen up to a whole frame late.
    int play() {
        if (!plugin_.load(movie_path().c_str()) || !plugin_.run()) return -1;
        for (int tick = 0; !plugin_.is_end(); ++tick) {
            if (tick % 10 == 0) plugin_.draw(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        plugin_.draw(1);
        return plugin_.frame_count();
    }

private:
    host::ReferenceHost host_;
    test_support::RunawayClock clock_;
    OneSprite sprite_;
    cinevane::CDrawPlugin plugin_;
};

// The player's figures, and its time per movie over FFmpeg alone's on the same file, the two played
// one after the other in every iteration. The iteration's time is the player's alone.
void BM_PlayerIntoSprite(benchmark::State& state) {
    if (movie_path().empty()) return state.SkipWithError("could not write the movie");
    PlayerRig rig;
    std::vector<uint8_t> rows = ffmpeg_rows();
    if (rig.play() < 0 || ffmpeg_alone(rows) != kFrames) return state.SkipWithError("the movie did not play");
    Cost player;
    std::vector<double> x_wall, x_cpu;
    int64_t drawn = 0;
    for (auto _ : state) {
        int delivered = 0;
        const Cost one = measure([&] { delivered = rig.play(); });
        if (delivered < 0) return state.SkipWithError("the movie did not play");
        drawn += delivered;
        player += one;
        const Cost alone = measure([&] { ffmpeg_alone(rows); });
        x_wall.push_back(one.wall / alone.wall);
        x_cpu.push_back(one.cpu / alone.cpu);
        state.SetIterationTime(one.wall);
    }
    set_counters(state, static_cast<int64_t>(state.iterations()) * kFrames, player.cpu);
    state.counters["drawn_per_run"] = static_cast<double>(drawn) / static_cast<double>(state.iterations());
    state.counters["x_ffmpeg"] = median(x_wall);
    state.counters["x_ffmpeg_cpu"] = median(x_cpu);
}

void BM_FfmpegAlone(benchmark::State& state) {
    if (movie_path().empty()) return state.SkipWithError("could not write the movie");
    std::vector<uint8_t> rows = ffmpeg_rows();
    if (ffmpeg_alone(rows) != kFrames) return state.SkipWithError("FFmpeg did not decode the movie");
    int64_t frames = 0;
    Cost total;
    for (auto _ : state) total += measure([&] { frames += ffmpeg_alone(rows); });
    set_counters(state, frames, total.cpu);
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
BENCHMARK(BM_PlayerIntoSprite)->Unit(benchmark::kMillisecond)->Iterations(12)->UseManualTime();
BENCHMARK(BM_FfmpegAlone)->Unit(benchmark::kMillisecond)->Iterations(12)->UseRealTime();

}  // namespace
