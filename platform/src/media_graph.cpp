// The media pipeline's graph: the renderer, the opened file and the streaming thread that paces
// pictures by the clock in force.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "movie_decoder.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/faults.h"
#include "platform/media.h"

namespace platform {
namespace {

std::atomic<IAudioSink*> installed_sink{nullptr};

class FfmpegGraph;

// Every graph of the process, so that a player on a stepped clock can wait until all of them have
// delivered what is due. Lock order: the registry, then a graph's own mutex.
struct Registry {
    std::mutex mutex;
    std::condition_variable progress;  // a stream began to wait or ended
    std::vector<FfmpegGraph*> graphs;
};

Registry& registry() {
    static Registry the_registry;
    return the_registry;
}

// How long the streaming thread waits between looks at the clock. The clock may be a stepped one
// that only a test moves, so the thread cannot sleep until the due time; it looks again this often.
constexpr std::chrono::milliseconds kClockPoll{2};

std::string utf8_path(const std::u16string& path) {
    std::string utf8 = from_wide(path, kCodePageUtf8);
    std::replace(utf8.begin(), utf8.end(), '\\', '/');
    return utf8;
}

class FfmpegGraph : public MediaGraph {
public:
    FfmpegGraph() {
        std::lock_guard<std::mutex> lock(registry().mutex);
        registry().graphs.push_back(this);
    }
    ~FfmpegGraph() override {
        stop();
        std::lock_guard<std::mutex> lock(registry().mutex);
        std::erase(registry().graphs, this);
    }

    // Has the stream delivered everything due at the clock's present time: not streaming, or waiting
    // for a picture that is not yet due?
    bool settled() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!streaming_) return true;
        if (waiting_due_ms_ < 0) return false;
        return static_cast<uint32_t>(clock_->tick_ms() - start_) < waiting_due_ms_;
    }

    bool offers(MediaGraphPart part) override {
        return !should_fail(part == MediaGraphPart::kControl ? "platform.MediaGraph.control" : "platform.MediaGraph.audio");
    }

    // One renderer a graph; its name only labels it, as a filter's name does.
    bool add_renderer(VideoRenderer* renderer, const std::string&) override {
        if (!renderer || renderer_ || should_fail("platform.MediaGraph.add_renderer")) return false;
        renderer_ = renderer;
        return true;
    }

    void remove_renderer(VideoRenderer* renderer) override {
        if (!renderer || renderer != renderer_) return;
        stop();
        renderer_ = nullptr;
        decoder_.reset();  // the file was connected to this renderer
    }

    MediaStatus render_file(const std::u16string& path) override {
        if (!renderer_) return MediaStatus::kNoRenderer;
        if (decoder_) return MediaStatus::kAlreadyRendered;
        std::unique_ptr<media::MovieDecoder> decoder;
        MediaStatus status = media::MovieDecoder::open(utf8_path(path), decoder);
        if (status != MediaStatus::kOk) return status;
        VideoMediaType type;
        type.width = decoder->width();
        type.height = decoder->height();  // positive: the rows come bottom-up
        if (!renderer_->check_media_type(type) || !renderer_->set_media_type(type)) return MediaStatus::kTypeRefused;
        decoder_ = std::move(decoder);
        return MediaStatus::kOk;
    }

    bool run() override {
        if (!decoder_ || !renderer_ || should_fail("platform.MediaGraph.run")) return false;
        if (thread_.joinable()) return true;
        // The start is read here, not on the new thread: the clock may move before that thread runs.
        Clock& clock = platform::clock();
        const uint32_t start = clock.tick_ms() - static_cast<uint32_t>(resume_ms_);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_requested_ = false;
            streaming_ = true;
            waiting_due_ms_ = -1;
            clock_ = &clock;
            start_ = start;
        }
        thread_ = std::thread([this, &clock, start] { stream(clock, start); });
        return true;
    }

    void stop() override {
        if (!thread_.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_requested_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    void set_volume(int hundredths_db) override {
        std::lock_guard<std::mutex> lock(sink_mutex_);
        volume_ = hundredths_db;
        if (sink_) sink_->SetAttenuation(hundredths_db);
    }

private:
    // Waits until `due_ms` after the start on the clock; false when asked to stop first.
    bool wait_until(Clock& clock, uint32_t start, int64_t due_ms) {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            const int64_t elapsed = static_cast<uint32_t>(clock.tick_ms() - start);
            if (stop_requested_ || elapsed >= due_ms) {
                waiting_due_ms_ = -1;
                return !stop_requested_;
            }
            if (waiting_due_ms_ != due_ms) {
                waiting_due_ms_ = due_ms;
                registry().progress.notify_all();
            }
            wake_.wait_for(lock, std::min<std::chrono::milliseconds>(kClockPoll, std::chrono::milliseconds(due_ms - elapsed)));
        }
    }

    void open_sink() {
        IAudioSink* sink = audio_sink();
        const media::DecodedAudio& audio = decoder_->audio();
        if (!sink || audio.channels == 0 || !sink->Open(audio.sample_rate, audio.channels)) return;
        std::lock_guard<std::mutex> lock(sink_mutex_);
        sink->SetAttenuation(volume_);
        sink_ = sink;
    }

    void close_sink() {
        std::lock_guard<std::mutex> lock(sink_mutex_);
        if (sink_) sink_->Close();
        sink_ = nullptr;
    }

    // Picture times count from `start` on `clock`: the run, shifted back by where a resumed stream
    // had got to.
    void stream(Clock& clock, uint32_t start) {
        open_sink();
        std::vector<int16_t> sound;
        for (;;) {
            auto event = media::MovieDecoder::Event::kPicture;
            if (!picture_pending_) event = decoder_->next(picture_time_ms_, sound);
            picture_pending_ = false;
            if (event == media::MovieDecoder::Event::kEnd) {
                renderer_->end_of_stream();
                break;
            }
            if (event == media::MovieDecoder::Event::kSound) {
                std::lock_guard<std::mutex> lock(sink_mutex_);
                if (sink_) sink_->Write(sound.data(), static_cast<int>(sound.size()) / decoder_->audio().channels);
                continue;
            }
            if (!wait_until(clock, start, picture_time_ms_)) {
                // Stopped while waiting: this picture is shown first when the stream resumes.
                picture_pending_ = true;
                resume_ms_ = picture_time_ms_;
                break;
            }
            renderer_->render_sample(
                [this](uint8_t* frame, size_t size) { return decoder_->convert_picture(frame, size); });
            resume_ms_ = picture_time_ms_;
        }
        close_sink();
        std::lock_guard<std::mutex> lock(mutex_);
        streaming_ = false;
        registry().progress.notify_all();
    }

    VideoRenderer* renderer_ = nullptr;
    std::unique_ptr<media::MovieDecoder> decoder_;
    // Touched by the streaming thread only while it runs: where the stream has got to, and a picture
    // decoded but not yet shown when it was stopped.
    int64_t resume_ms_ = 0;
    int64_t picture_time_ms_ = 0;
    bool picture_pending_ = false;

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_requested_ = false;
    // What settled() looks at: whether the thread runs, and the picture time it waits for (-1: it
    // is working) on the clock and from the start the run took.
    bool streaming_ = false;
    int64_t waiting_due_ms_ = -1;
    Clock* clock_ = nullptr;
    uint32_t start_ = 0;

    std::mutex sink_mutex_;  // the sink and volume are shared with the script thread
    IAudioSink* sink_ = nullptr;
    int volume_ = 0;
};

}  // namespace

std::unique_ptr<MediaGraph> create_media_graph() {
    if (should_fail("platform.MediaGraph")) return nullptr;
    media::quiet_ffmpeg_log();
    return std::make_unique<FfmpegGraph>();
}

bool wait_for_streams(uint32_t timeout_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    Registry& r = registry();
    std::unique_lock<std::mutex> lock(r.mutex);
    for (;;) {
        if (std::all_of(r.graphs.begin(), r.graphs.end(), [](FfmpegGraph* g) { return g->settled(); })) return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        // A stream that reaches its picture's time on its own clock poll does not notify; looking
        // again as often as it polls keeps the wait short.
        r.progress.wait_until(lock, std::min(deadline, now + kClockPoll));
    }
}

void set_audio_sink(IAudioSink* sink) { installed_sink.store(sink); }
IAudioSink* audio_sink() { return installed_sink.load(); }

}  // namespace platform
